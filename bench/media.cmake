# The preview path of the TV program over the virtual card: per-picture work, a paced
# run at 25 pictures per second (dropped pictures), and graph rebuilds.
zem_bench(media_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_bench.cpp LIBS zem_capture zem_vcard_capture)
