zem_fuzz(profile_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile_fuzz.cpp LIBS zem_ini)
