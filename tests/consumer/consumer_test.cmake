# Drives the package tests, one step per MODE (run with cmake -P):
#   install    installs the build into a fresh prefix and checks the exact file set;
#   cmake      configures, builds and runs the consumer project with find_package;
#   pkgconfig  compiles and runs the consumer with the flags pkg-config gives, in the
#              toolchain's compiler with the toolchain's own flags.
# Inputs (-D): MODE BUILD_DIR SOURCE_DIR WORK_DIR CONFIG GENERATOR CXX_COMPILER
# TOOLCHAIN_FILE BINDIR LIBDIR INCLUDEDIR VERSION LIBRARY_FILES (paths joined by '|'), and
# PROGRAM_RUNTIME (the runtime a host program of the toolchain links; may be empty).
# PREFIX, when given, names a package tree to consume (an unpacked release archive) in
# place of the one the install step makes under WORK_DIR.
cmake_minimum_required(VERSION 3.20)

string(REPLACE "|" ";" LIBRARY_FILES "${LIBRARY_FILES}")
# A file the configuration does not make is given as an empty entry.
list(REMOVE_ITEM LIBRARY_FILES "")
if(PREFIX)
  set(prefix ${PREFIX})
else()
  set(prefix ${WORK_DIR}/prefix)
endif()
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

  # The tree may be moved (and is, as a release archive): no text in it names the prefix
  # or the build.
  file(GLOB_RECURSE texts ${prefix}/*.h ${prefix}/*.cmake ${prefix}/*.pc)
  foreach(text IN LISTS texts)
    file(READ ${text} content)
    foreach(path ${prefix} ${BUILD_DIR} ${SOURCE_DIR})
      string(FIND "${content}" "${path}" at)
      if(NOT at EQUAL -1)
        message(FATAL_ERROR "${text} names ${path}")
      endif()
    endforeach()
  endforeach()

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
  # qvcore_copy_runtime put the DLL and its debug information beside the program.
  file(GLOB runtime RELATIVE ${prefix}/${BINDIR} ${prefix}/${BINDIR}/qvcore*)
  foreach(file IN LISTS runtime)
    if(NOT EXISTS ${build}/${file})
      message(FATAL_ERROR "qvcore_copy_runtime left ${file} out of ${build}")
    endif()
  endforeach()
  run_consumer(${build}/consumer)

elseif(MODE STREQUAL "pkgconfig")
  find_program(pkg_config NAMES pkg-config pkgconf)
  if(NOT pkg_config)
    message(STATUS "no pkg-config on this machine")
    cmake_language(EXIT 77)
  endif()
  # Only the package's file, none of the machine's.
  set(ENV{PKG_CONFIG_LIBDIR} ${prefix}/${LIBDIR}/pkgconfig)
  unset(ENV{PKG_CONFIG_PATH})
  run("pkg-config --modversion" ${pkg_config} --modversion qvcore)
  string(STRIP "${run_output}" version)
  if(NOT version STREQUAL VERSION)
    message(FATAL_ERROR "pkg-config gives version '${version}', the build ${VERSION}")
  endif()
  # The file finds the tree it lies in.
  function(check_pc_folder variable folder)
    run("pkg-config --variable=${variable}" ${pkg_config} --variable=${variable} qvcore)
    string(STRIP "${run_output}" given)
    file(REAL_PATH ${given} found)
    file(REAL_PATH ${prefix}/${folder} wanted)
    if(NOT found STREQUAL wanted)
      message(FATAL_ERROR "pkg-config's ${variable} is ${given}, not ${wanted}")
    endif()
    set(${variable} ${given} PARENT_SCOPE)
  endfunction()
  check_pc_folder(libdir ${LIBDIR})
  check_pc_folder(includedir ${INCLUDEDIR})
  run("pkg-config --cflags --libs" ${pkg_config} --cflags --libs qvcore)
  separate_arguments(flags UNIX_COMMAND "${run_output}")

  set(out ${WORK_DIR}/pkgconfig-consumer)
  set(program ${out}/consumer)
  file(REMOVE_RECURSE ${out})
  file(MAKE_DIRECTORY ${out})
  if(TOOLCHAIN_FILE)
    # The compiler and the flags the toolchain gives a program, as CMake reports them.
    run("probing the toolchain" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/consumer/toolchain_probe
        -B ${out}/probe -G ${GENERATOR} -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}
        -DQV_PROGRAM_RUNTIME=${PROGRAM_RUNTIME})
    include(${out}/probe/toolchain.cmake)
    set(compile ${probe_compiler} ${probe_compile_flags})
    set(link ${probe_link_flags} -o ${program}.exe)
    # Windows finds the DLL beside the program.
    file(COPY ${prefix}/${BINDIR}/qvcore.dll DESTINATION ${out})
  else()
    set(compile ${CXX_COMPILER})
    set(link -Wl,-rpath,${libdir} -o ${program})
  endif()
  run("compiling the consumer" ${compile} -std=c++17 -Wall -Wextra -Wpedantic -Werror
      "-DQV_PACKAGE_VERSION=\"${version}\"" ${project}/main.cpp ${flags} ${link})
  run_consumer(${program})

else()
  message(FATAL_ERROR "unknown MODE '${MODE}'")
endif()
