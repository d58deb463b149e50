# Each flavour's package takes only projects of its own C++ ABI (run with cmake -P): a
# consumer of the CONSUMER flavour (mingw or msvc), configured with that flavour's
# toolchain, with both flavours' installed prefixes on CMAKE_PREFIX_PATH in either order,
# takes its own; with only the other flavour's it fails, and the message names both.
# Prints "skipped: ..." when the MinGW flavour has not been built.
# Inputs (-D): CONSUMER SOURCE_DIR WORK_DIR MSVC_PREFIX MINGW_BUILD LIBDIR GENERATOR
cmake_minimum_required(VERSION 3.20)

include(${SOURCE_DIR}/tests/consumer/run_step.cmake)

if(NOT EXISTS ${MINGW_BUILD}/cmake_install.cmake OR NOT EXISTS ${MINGW_BUILD}/bin/qvcore.dll)
  message("skipped: the MinGW flavour is not built (${MINGW_BUILD})")
  return()
endif()
set(mingw_prefix ${WORK_DIR}/mingw-prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run("installing the MinGW flavour" ${CMAKE_COMMAND} --install ${MINGW_BUILD}
    --prefix ${mingw_prefix})

if(CONSUMER STREQUAL "msvc")
  set(own ${MSVC_PREFIX})
  set(other ${mingw_prefix})
  set(toolchain ${SOURCE_DIR}/cmake/clang-msvc-x86_64.cmake)
else()
  set(own ${mingw_prefix})
  set(other ${MSVC_PREFIX})
  set(toolchain ${SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake)
endif()

# Configures the consumer with these prefixes; its output in configure_output.
function(configure_consumer name prefixes)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/msvc/package_flavour
            -B ${WORK_DIR}/${name} -G ${GENERATOR} -DCMAKE_TOOLCHAIN_FILE=${toolchain}
            "-DCMAKE_PREFIX_PATH=${prefixes}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(configure_status ${status} PARENT_SCOPE)
  set(configure_output "${out}" PARENT_SCOPE)
endfunction()

foreach(order "${own};${other}" "${other};${own}")
  configure_consumer(both "${order}")
  if(NOT configure_status EQUAL 0)
    message(FATAL_ERROR "with both prefixes (${order}) the consumer failed:\n"
                        "${configure_output}")
  endif()
  if(NOT configure_output MATCHES "qvcore_DIR=${own}/${LIBDIR}/cmake/qvcore\n")
    message(FATAL_ERROR "with both prefixes (${order}) the consumer took another package "
                        "than ${own}:\n${configure_output}")
  endif()
  file(REMOVE_RECURSE ${WORK_DIR}/both)
endforeach()

configure_consumer(other "${other}")
if(configure_status EQUAL 0)
  message(FATAL_ERROR "the other flavour's package was taken:\n${configure_output}")
endif()
string(REGEX REPLACE "[ \n]+" " " message "${configure_output}")
if(CONSUMER STREQUAL "msvc")
  set(both "the MinGW flavour: GNU C\\+\\+ ABI.*takes the Visual C\\+\\+ flavour")
else()
  set(both "the Visual C\\+\\+ flavour: MSVC C\\+\\+ ABI.*takes the MinGW flavour")
endif()
if(NOT message MATCHES "${both}")
  message(FATAL_ERROR "the failure does not name both flavours:\n${configure_output}")
endif()
message(STATUS "the ${CONSUMER} consumer takes its own flavour in either order and refuses "
               "the other's alone")
