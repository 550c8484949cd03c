# The virtual card's mixer file, as another process may have left it.
zem_fuzz(mixer_virtual_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mixer_virtual_fuzz.cpp
  LIBS zem_mixer)
