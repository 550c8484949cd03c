# Random keys, remote commands, graph events and clicks into the TV program's key
# handler and a control panel over fake windows.
zem_fuzz(panel_commands_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/panel_commands_fuzz.cpp
  LIBS zem_keys_testing zem_panel_model zem_clock zem_testing)
