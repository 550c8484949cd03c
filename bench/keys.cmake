# A remote command over the session bus to the TV program's tuner write (real program).
zem_bench(zem_keys_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/keys_bench.cpp
  LIBS zem_bus_dbus zem_bus_testing zem_testing zem_settings zem_channels zem_vcard_state)
if(TARGET zem_keys_bench)
  add_dependencies(zem_keys_bench Zemtuvo zemtuvo-setup zem_freq_table)
endif()
