# Shared helpers for the rooms' CMakeLists.

# bv_unit_test(NAME <exe> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable, registered as one CTest test.
function(bv_unit_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    BV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    BV_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${T_NAME} PROPERTIES LABELS unit)
endfunction()

# bv_bench(NAME <exe> SOURCES <files...> LIBS <targets...>)
function(bv_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT BV_BENCH)
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_compile_definitions(${B_NAME} PRIVATE BV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()
