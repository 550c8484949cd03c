# The station-code table read from an untrusted CNImark.dat image.
zem_fuzz(zem_station_codes_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/station_codes_fuzz.cpp LIBS zem_station_codes)
