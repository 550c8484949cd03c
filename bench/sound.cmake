# The TV program's sound path: CPU per buffer, and a paced run for latency and CPU share.
zem_bench(sound_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_bench.cpp
          LIBS zem_vcard_capture zem_vcard_sound zem_vcard_state zem_vcard_model zem_audio zem_mixer zem_testing)
