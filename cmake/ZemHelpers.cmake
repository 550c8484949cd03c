# Common compile settings and small helpers for every target of the suite.

add_library(zem_options INTERFACE)
target_compile_options(zem_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
  -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual
  $<$<BOOL:${ZEM_WERROR}>:-Werror>)
target_include_directories(zem_options INTERFACE ${PROJECT_SOURCE_DIR})

if(ZEM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ZEM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZEM_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Undefined behaviour stops the run like a crash, so the fuzzer keeps its input.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# zem_test(NAME SOURCES... LIBS libs...): a GoogleTest executable registered with CTest.
function(zem_test name)
  cmake_parse_arguments(ZT "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ZT_SOURCES})
  target_link_libraries(${name} PRIVATE zem_options zem_test_main GTest::gtest GTest::gmock ${ZT_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The test main sets ZEM_BIN_DIR, ZEM_SOURCE_DIR and QT_QPA_PLATFORM=offscreen.
  if(ZT_LABELS)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${ZT_LABELS}")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

# zem_fuzz(NAME SOURCES... LIBS libs...): a libFuzzer target, built only with ZEM_FUZZ.
function(zem_fuzz name)
  cmake_parse_arguments(ZF "" "" "SOURCES;LIBS" ${ARGN})
  if(ZEM_FUZZ)
    add_executable(${name} ${ZF_SOURCES})
    target_link_libraries(${name} PRIVATE zem_options ${ZF_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endif()
endfunction()

# zem_bench(NAME SOURCES... LIBS libs...): a Google Benchmark executable.
function(zem_bench name)
  cmake_parse_arguments(ZB "" "" "SOURCES;LIBS" ${ARGN})
  if(ZEM_BENCH)
    add_executable(${name} ${ZB_SOURCES})
    target_link_libraries(${name} PRIVATE zem_options benchmark::benchmark ${ZB_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  endif()
endfunction()

# zem_add_subdirectories(): adds every direct subfolder that has a CMakeLists.txt,
# so each area owns its folder without editing a shared list.
macro(zem_add_subdirectories)
  file(GLOB _zem_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _zem_children)
  foreach(_zem_child IN LISTS _zem_children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_zem_child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_zem_child}/CMakeLists.txt
       AND NOT _zem_child STREQUAL "tests")
      add_subdirectory(${_zem_child})
    endif()
  endforeach()
endmacro()

# zem_include_parts(): includes every *.cmake file of the current folder (bench/, fuzz/).
macro(zem_include_parts)
  file(GLOB _zem_parts ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _zem_parts)
  foreach(_zem_part IN LISTS _zem_parts)
    include(${_zem_part})
  endforeach()
endmacro()
