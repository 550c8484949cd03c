# The whole receive path on the virtual card's own signal: slicing plus page assembly
# or guide collection per field, both layouts.
zem_bench(roundtrip_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/roundtrip_bench.cpp LIBS zem_slicer_core zem_vcard_vbi)
