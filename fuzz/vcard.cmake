# The virtual card's files: broadcast.txt of the settings folder and vcard.state of the
# runtime folder, as a user or another process may have left them.
zem_fuzz(broadcast_model_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/broadcast_model_fuzz.cpp LIBS zem_vcard_model)
zem_fuzz(card_state_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/card_state_fuzz.cpp LIBS zem_vcard_state)
