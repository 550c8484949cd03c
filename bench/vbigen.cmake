# Cost of rendering one raw VBI field of the virtual card, per layout.
zem_bench(vbigen_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/vbigen_bench.cpp LIBS zem_vcard_vbi)
