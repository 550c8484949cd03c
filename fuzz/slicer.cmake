# Fuzz targets of the VBI slicer and its decoders.
zem_fuzz(slicer_slice_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/slicer_slice_fuzz.cpp LIBS zem_slicer_core)
zem_fuzz(slicer_decode_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/slicer_decode_fuzz.cpp LIBS zem_slicer_core)
zem_fuzz(slicer_epg_file_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/slicer_epg_file_fuzz.cpp LIBS zem_slicer_core)
