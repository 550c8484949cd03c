# Send round trip between two processes over the session bus.
zem_bench(zem_bus_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/bus_bench.cpp LIBS zem_bus_dbus zem_bus_testing)
if(TARGET zem_bus_bench)
  add_dependencies(zem_bus_bench zem_bus_peer)
endif()
