zem_fuzz(wave_reader_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/wave_reader_fuzz.cpp LIBS zem_wave)
