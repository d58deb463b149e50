# The tests' time limits (run with cmake -P): ctest has a default limit in the build
# folder, and no test has a TIMEOUT of its own, which would win over the longer limit of
# a test preset. Inputs (-D): BUILD_DIR.
cmake_minimum_required(VERSION 3.20)

set(failures "")
set(config ${BUILD_DIR}/DartConfiguration.tcl)
set(limit "")
if(EXISTS ${config})
  file(STRINGS ${config} limit REGEX "^TimeOut: *[1-9][0-9]*$")
endif()
if(limit STREQUAL "")
  string(APPEND failures "  ${config} gives no TimeOut: without a preset no test has a limit\n")
endif()

# What ctest reads: the tests of each folder, and the properties given to the tests that
# GoogleTest discovers when they run.
file(GLOB_RECURSE test_files ${BUILD_DIR}/tests/CTestTestfile.cmake
     ${BUILD_DIR}/tests/*_include.cmake ${BUILD_DIR}/bench/CTestTestfile.cmake)
foreach(file IN LISTS test_files)
  file(STRINGS ${file} lines REGEX "(^|[^A-Z_])TIMEOUT([^A-Z_]|$)")
  foreach(line IN LISTS lines)
    string(APPEND failures "  ${file}: ${line}\n")
  endforeach()
endforeach()
if(test_files STREQUAL "")
  string(APPEND failures "  no test files under ${BUILD_DIR}\n")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "test time limits that a preset cannot reach:\n${failures}")
endif()
