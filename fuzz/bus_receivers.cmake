# Bus messages of any number and parameters through each program's receiver.
zem_fuzz(tv_window_link_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/tv_window_link_fuzz.cpp LIBS zem_tv_app zem_keys_testing)
zem_fuzz(audora_receiver_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/audora_receiver_fuzz.cpp
  LIBS zem_audora_logic zem_audio_fake)
