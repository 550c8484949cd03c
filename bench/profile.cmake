zem_bench(profile_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile_bench.cpp LIBS zem_profile zem_testing)
