# Samples of any length and content delivered to the slicer filter's pin in every mode.
zem_fuzz(kivline_sample_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/kivline_sample_fuzz.cpp LIBS zem_kivline)
