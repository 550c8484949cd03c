# Per-sample cost of the slicer filter through its input pin, in each mode, with
# real fields of the virtual card; counts allocations while streaming.
zem_bench(kivline_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/kivline_bench.cpp
  LIBS zem_kivline zem_vcard_vbi zem_testing)
if(TARGET kivline_bench)
  # The counting operator new/delete pair is malloc/free; GCC cannot see they match.
  target_compile_options(kivline_bench PRIVATE -Wno-mismatched-new-delete)
endif()
