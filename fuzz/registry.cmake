zem_fuzz(registry_file_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/registry_file_fuzz.cpp
  LIBS zem_registry)
