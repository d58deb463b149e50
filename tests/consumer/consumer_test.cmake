# Drives the package tests, one step per MODE (run with cmake -P):
#   install    installs the build into a fresh prefix and checks the exact file set;
#   cmake      configures, builds and runs the consumer project with find_package;
#   pkgconfig  compiles and runs the consumer with the flags pkg-config gives.
# Inputs (-D): MODE BUILD_DIR SOURCE_DIR WORK_DIR CONFIG GENERATOR CXX_COMPILER
# TOOLCHAIN_FILE BINDIR LIBDIR INCLUDEDIR VERSION LIBRARY_FILES (paths joined by '|'), and
# PROGRAM_RUNTIME (the runtime a host program of the toolchain links; may be empty).
cmake_minimum_required(VERSION 3.20)

string(REPLACE "|" ";" LIBRARY_FILES "${LIBRARY_FILES}")
set(prefix ${WORK_DIR}/prefix)
set(project ${SOURCE_DIR}/tests/consumer/project)

include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)

# Runs the consumer program: natively as it is, a Windows program under Wine in the
# build's own prefix (the one tools/wine-session warms up).
function(run_consumer program)
  if(TOOLCHAIN_FILE)
    if(NOT DEFINED ENV{WINEPREFIX})
      set(ENV{WINEPREFIX} ${BUILD_DIR}/wineprefix)
      set(ENV{TMPDIR} ${BUILD_DIR}/tmp)
    endif()
    run("the consumer" ${SOURCE_DIR}/tools/wine-run ${program}.exe)
  else()
    run("the consumer" ${program})
  endif()
  message(STATUS "${run_output}")
endfunction()

if(MODE STREQUAL "install")
  file(REMOVE_RECURSE ${prefix})
  run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --config ${CONFIG}
      --prefix ${prefix})

  string(TOLOWER "${CONFIG}" config)
  set(package ${LIBDIR}/cmake/qvcore)
  set(expected ${LIBRARY_FILES} ${INCLUDEDIR}/qvcore/qvcore_version.h
      ${package}/qvcoreConfig.cmake ${package}/qvcoreConfigVersion.cmake
      ${package}/qvcoreTargets.cmake ${package}/qvcoreTargets-${config}.cmake
      ${LIBDIR}/pkgconfig/qvcore.pc)
  file(GLOB headers RELATIVE ${SOURCE_DIR}/include ${SOURCE_DIR}/include/qvcore/*.h)
  foreach(header IN LISTS headers)
    list(APPEND expected ${INCLUDEDIR}/${header})
  endforeach()
  file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
  list(SORT expected)
  list(SORT installed)
  set(missing ${expected})
  list(REMOVE_ITEM missing ${installed})
  set(unexpected ${installed})
  list(REMOVE_ITEM unexpected ${expected})
  if(missing OR unexpected)
    list(JOIN missing "\n  " missing)
    list(JOIN unexpected "\n  " unexpected)
    message(FATAL_ERROR "installed files differ.\nmissing:\n  ${missing}\n"
                        "unexpected:\n  ${unexpected}")
  endif()

  # The pkg-config file is finished at install time with the prefix chosen then.
  file(STRINGS ${prefix}/${LIBDIR}/pkgconfig/qvcore.pc prefix_line REGEX "^prefix=")
  if(NOT prefix_line STREQUAL "prefix=${prefix}")
    message(FATAL_ERROR "qvcore.pc names another prefix: ${prefix_line}")
  endif()

elseif(MODE STREQUAL "cmake")
  set(build ${WORK_DIR}/cmake-consumer)
  file(REMOVE_RECURSE ${build})
  set(args -S ${project} -B ${build} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=${CONFIG}
           -DCMAKE_PREFIX_PATH=${prefix} -DQV_REQUIRED_VERSION=${VERSION})
  if(TOOLCHAIN_FILE)
    # A cross toolchain confines package searches to its target root; the package of
    # another root is named as such a project would name it.
    list(APPEND args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}
         -Dqvcore_DIR=${prefix}/${LIBDIR}/cmake/qvcore)
    if(PROGRAM_RUNTIME)
      list(APPEND args -DQV_PROGRAM_RUNTIME=${PROGRAM_RUNTIME})
    endif()
  else()
    list(APPEND args -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
  endif()
  run("configuring the consumer" ${CMAKE_COMMAND} ${args})
  run("building the consumer" ${CMAKE_COMMAND} --build ${build})
  run_consumer(${build}/consumer)

elseif(MODE STREQUAL "pkgconfig")
  find_program(pkg_config NAMES pkg-config pkgconf)
  if(NOT pkg_config)
    message(STATUS "no pkg-config on this machine")
    cmake_language(EXIT 77)
  endif()
  # Only the installed package's file, none of the machine's.
  set(ENV{PKG_CONFIG_LIBDIR} ${prefix}/${LIBDIR}/pkgconfig)
  unset(ENV{PKG_CONFIG_PATH})
  run("pkg-config --modversion" ${pkg_config} --modversion qvcore)
  string(STRIP "${run_output}" version)
  if(NOT version STREQUAL VERSION)
    message(FATAL_ERROR "pkg-config gives version '${version}', the build ${VERSION}")
  endif()
  run("pkg-config --cflags --libs" ${pkg_config} --cflags --libs qvcore)
  separate_arguments(flags UNIX_COMMAND "${run_output}")
  run("pkg-config --variable=libdir" ${pkg_config} --variable=libdir qvcore)
  string(STRIP "${run_output}" libdir)

  set(program ${WORK_DIR}/pkgconfig-consumer)
  file(REMOVE ${program})
  run("compiling the consumer" ${CXX_COMPILER} -std=c++17 -Wall -Wextra -Wpedantic -Werror
      "-DQV_PACKAGE_VERSION=\"${version}\"" ${project}/main.cpp ${flags}
      -Wl,-rpath,${libdir} -o ${program})
  run_consumer(${program})

else()
  message(FATAL_ERROR "unknown MODE '${MODE}'")
endif()
