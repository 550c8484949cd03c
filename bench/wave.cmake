zem_bench(wave_record_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/wave_record_bench.cpp
  LIBS zem_wave zem_audio_fake zem_testing)
