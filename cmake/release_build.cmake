# What a release build adds to the DLL (included from src/CMakeLists.txt once the
# library's targets exist; dist-mingw turns both options on, dist-msvc, RelWithDebInfo
# and so with its PDB already, the second):
#   QV_DEBUG_INFO     debug information in any configuration; the MinGW flavour's DLL is
#                     then stripped, its debug information moved to qvcore.dll.debug
#                     beside it and named by the DLL's .gnu_debuglink
#   QV_REPRODUCIBLE   no path or time of the build machine in the DLL, its import library
#                     or its debug information: the same sources, built in the same
#                     folder under the source tree (as the presets do), give the same bytes
# The flags reach every object of the DLL through qvcore_layer_options, whose usage
# requirements are read when the build is generated. QV_DEBUG_FILE and QV_DEBUG_FILE_NAME
# are left naming the DLL's debug file (generator expressions), for the install rules.
option(QV_DEBUG_INFO "Build the library with debug information in every configuration" OFF)
option(QV_REPRODUCIBLE "Keep the build machine's paths and times out of the DLL" OFF)

if(QV_DEBUG_INFO)
  if(QV_MSVC_ABI AND NOT MSVC)
    # clang in MSVC mode writes CodeView only when asked twice; given at the link too, the
    # driver has lld-link write the PDB.
    target_compile_options(qvcore_layer_options INTERFACE -g -gcodeview)
    target_link_options(qvcore PRIVATE -g)
  elseif(MSVC)
    target_compile_options(qvcore_layer_options INTERFACE /Zi)
    target_link_options(qvcore PRIVATE /DEBUG)
  else()
    target_compile_options(qvcore_layer_options INTERFACE -g)
  endif()
endif()

if(MINGW)
  # A DLL built with debug information keeps only its code; a debugger finds the rest
  # through the link. A DLL without any leaves no debug file behind.
  add_custom_command(TARGET qvcore POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -DOBJCOPY=${CMAKE_OBJCOPY}
                             -DOBJDUMP=${CMAKE_OBJDUMP} -DDLL=$<TARGET_FILE:qvcore> -P
                             ${PROJECT_SOURCE_DIR}/cmake/split_debug_info.cmake
                     VERBATIM)
  set(QV_DEBUG_FILE $<TARGET_FILE:qvcore>.debug)
  set(QV_DEBUG_FILE_NAME $<TARGET_FILE_NAME:qvcore>.debug)
elseif(QV_MSVC_ABI)
  set(QV_DEBUG_FILE $<TARGET_PDB_FILE:qvcore>)
  set(QV_DEBUG_FILE_NAME $<TARGET_PDB_FILE_NAME:qvcore>)
else()
  # The native library keeps its debug information inside.
  set(QV_DEBUG_FILE "")
  set(QV_DEBUG_FILE_NAME "")
endif()

if(QV_REPRODUCIBLE)
  # The debug information names the source tree by this fixed root, written as a Windows
  # path for the debuggers of the DLL's users, and the build folder by its place in it.
  set(QV_DEBUG_SOURCE_ROOT "C:/qvcore" CACHE STRING
      "The source tree's path in a reproducible build's debug information")
  file(RELATIVE_PATH build_in_source ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  set(build_outside OFF)
  if(build_in_source MATCHES "^\\.\\./")
    set(build_outside ON)
    set(build_in_source build)
  endif()
  set(debug_build_root ${QV_DEBUG_SOURCE_ROOT}/${build_in_source})

  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A build folder inside the source tree follows the source tree's map.
    target_compile_options(qvcore_layer_options INTERFACE
                           -ffile-prefix-map=${PROJECT_SOURCE_DIR}=${QV_DEBUG_SOURCE_ROOT})
    if(build_outside)
      target_compile_options(qvcore_layer_options INTERFACE
                             -ffile-prefix-map=${PROJECT_BINARY_DIR}=${debug_build_root})
    endif()
    target_link_options(qvcore PRIVATE LINKER:--no-insert-timestamp)
  elseif(QV_MSVC_ABI AND NOT MSVC)
    # clang records each compile's command line in the CodeView, and lld-link its own in
    # the PDB, where no map reaches: the preset's launcher writes every path under the
    # source tree relative to the build folder, which the debug information then names.
    foreach(kind COMPILER LINKER)
      if(NOT CMAKE_CXX_${kind}_LAUNCHER MATCHES "relative_paths")
        message(FATAL_ERROR "QV_REPRODUCIBLE with clang needs CMAKE_CXX_${kind}_LAUNCHER "
                            "set to cmake/relative_paths.py, as the dist-msvc preset does")
      endif()
    endforeach()
    target_compile_options(qvcore_layer_options INTERFACE
                           -ffile-compilation-dir=${debug_build_root})
    # A timestamp made from the image's hash, and the paths the PDB names made absolute
    # against the same root rather than the linker's working folder.
    target_link_options(qvcore PRIVATE LINKER:/Brepro LINKER:/pdbsourcepath:${debug_build_root})
  endif()
  # (Visual C++ itself, not tried here, would take /Brepro and /pathmap.)
  unset(build_outside)
  unset(build_in_source)
  unset(debug_build_root)
endif()
