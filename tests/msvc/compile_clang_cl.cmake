# Every source a Visual Studio build of the project compiles (the library, its tests in
# Microsoft's ABI, the demo), compiled by clang-cl in cl's mode with the project's own
# cl-style flags (/W4 /WX among them) and Microsoft's runtime instead of the runtime layer
# (run with cmake -P). MinGW-w64's headers stand in for Visual C++'s and nothing is linked
# (cmake/clang-cl-x86_64.cmake says why): each compile command the build would run is run
# on its own, all of them every time. Inputs (-D): SOURCE_DIR WORK_DIR NINJA JOBS
cmake_minimum_required(VERSION 3.20)

set(build ${WORK_DIR}/build)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G Ninja -DCMAKE_MAKE_PROGRAM=${NINJA}
          -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/clang-cl-x86_64.cmake
          -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring with clang-cl failed:\n${out}")
endif()

# One ninja edge per compile command, with no order behind it: the build's own graph
# would first link what some objects wait for, and nothing links here.
file(READ ${build}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
if(count LESS 40)
  message(FATAL_ERROR "only ${count} compile commands: the configuration is incomplete")
endif()
set(stamps ${WORK_DIR}/stamps)
file(REMOVE_RECURSE ${stamps})
file(MAKE_DIRECTORY ${stamps})
string(CONCAT ninja_file "rule compile\n"
              "  command = cd $dir && $cmd && ${CMAKE_COMMAND} -E touch $out\n"
              "  description = $file\n")
set(scripts 0)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON dir GET "${commands}" ${i} directory)
  string(JSON cmd GET "${commands}" ${i} command)
  string(JSON file GET "${commands}" ${i} file)
  if(file MATCHES "\\.rc$")
    math(EXPR scripts "${scripts} + 1")
  endif()
  string(REPLACE "$" "$$" cmd "${cmd}")
  string(APPEND ninja_file "build ${stamps}/${i}: compile\n  dir = ${dir}\n  cmd = ${cmd}\n"
                           "  file = ${file}\n")
endforeach()
file(WRITE ${WORK_DIR}/compile.ninja "${ninja_file}")

execute_process(COMMAND ${NINJA} -f ${WORK_DIR}/compile.ninja -k 0 -j ${JOBS}
                WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX MATCHALL "\nFAILED: [^\n]+" failed "\n${out}")
list(LENGTH failed failures)
math(EXPR cxx "${count} - ${scripts}")
if(NOT status EQUAL 0 OR failures GREATER 0)
  message(FATAL_ERROR "clang-cl /W4 /WX: ${failures} of ${count} compile commands failed:\n"
                      "${out}")
endif()
message(STATUS "clang-cl /W4 /WX: all ${cxx} C++ sources compile (and ${scripts} resource "
               "script)")
