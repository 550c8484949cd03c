zem_fuzz(skin_container_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/skin_container_fuzz.cpp LIBS zem_skin_format)
