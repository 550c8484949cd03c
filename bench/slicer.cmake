# Per-field cost of slicing (both layouts) and of slicing plus guide collection.
zem_bench(slicer_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/slicer_bench.cpp LIBS zem_slicer_core)
