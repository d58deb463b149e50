# Holds every layer's files to the includes that layer may make (run with cmake -P):
#   public    include/qvcore/            the public headers only
#   seam      src/platform/sys/          the seam and the public headers
#   logic     src/<family>/              its own files, the seam, the public headers
#   win32     src/platform/win32/        <windows.h>, the seam, the public headers; its
#                                        entry/ may also reach the logic's lifetime step
#   msvc      src/platform/win32/msvc/   the Visual C++ flavour's runtime layer: its own
#                                        files and <windows.h>, nothing of the library
#   native    src/platform/native/       the seam, the public headers, the logic
#   sim       sim/                       its own files, the seam, the public headers;
#                                        but qvsim/dialog_template.h, which the Windows
#                                        tests include too, the standard headers only
# Every layer may include the C and C++ standard headers. A quoted include must name a
# file that exists (beside the including file, or under the seam or public roots).
# Inputs (-D): ROOT (the source tree), STAMP (touched when every file passes).
cmake_minimum_required(VERSION 3.20)

set(families core strings lists memory time dialogs bitmaps files)

function(layer_of path out)
  file(RELATIVE_PATH rel ${ROOT} ${path})
  set(layer "")
  if(rel MATCHES "^include/qvcore/")
    set(layer public)
  elseif(rel MATCHES "^src/platform/sys/")
    set(layer seam)
  elseif(rel MATCHES "^src/platform/win32/entry/")
    set(layer win32-entry)
  elseif(rel MATCHES "^src/platform/win32/msvc/")
    set(layer win32-msvc)
  elseif(rel MATCHES "^src/platform/win32/")
    set(layer win32)
  elseif(rel MATCHES "^src/platform/native/")
    set(layer native)
  elseif(rel STREQUAL "sim/include/qvsim/dialog_template.h")
    set(layer sim-pure)
  elseif(rel MATCHES "^sim/")
    set(layer sim)
  else()
    foreach(family IN LISTS families)
      if(rel MATCHES "^src/${family}/")
        set(layer logic)
      endif()
    endforeach()
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# What each layer may reach, besides the standard headers.
set(allowed_public public)
set(allowed_seam seam public)
set(allowed_logic logic seam public)
set(allowed_win32 win32 seam public platform)
set(allowed_win32-entry win32 seam public platform logic)
set(allowed_win32-msvc win32-msvc platform)
set(allowed_native seam public logic)
set(allowed_sim sim seam public)
set(allowed_sim-pure "")

set(failures "")
file(GLOB_RECURSE files ${ROOT}/include/*.h ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/sim/*.h
     ${ROOT}/sim/*.cpp)
foreach(file IN LISTS files)
  layer_of(${file} layer)
  if(layer STREQUAL "")
    continue()
  endif()
  get_filename_component(dir ${file} DIRECTORY)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"].*" "\\1;\\2" parts
                         "${line}")
    list(GET parts 0 kind)
    list(GET parts 1 name)
    set(target "")
    if(kind STREQUAL "\"")
      foreach(base ${dir} ${ROOT}/src/platform ${ROOT}/include)
        if(target STREQUAL "" AND EXISTS ${base}/${name})
          get_filename_component(resolved ${base}/${name} ABSOLUTE)
          layer_of(${resolved} target)
          if(target STREQUAL "")
            set(target "outside")
          endif()
        endif()
      endforeach()
      if(target STREQUAL "")
        set(target "missing")
      endif()
    elseif(name MATCHES "^qvcore/")
      set(target public)
    elseif(name MATCHES "^qvsim/")
      set(target sim)
    elseif(name MATCHES "^([Ww]indows|[Ww]in[a-z0-9]*|mmsystem|commctrl|shellapi|objbase|tchar)\\.h$")
      set(target platform)
    else()
      set(target standard)
    endif()
    if(NOT target STREQUAL "standard" AND NOT target IN_LIST allowed_${layer})
      file(RELATIVE_PATH rel ${ROOT} ${file})
      if(kind STREQUAL "<")
        set(shown "<${name}>")
      else()
        set(shown "\"${name}\"")
      endif()
      string(APPEND failures "  ${rel} (${layer}) includes ${shown} (${target})\n")
    endif()
  endforeach()
endforeach()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "includes that cross the layers:\n${failures}")
endif()
if(DEFINED STAMP)
  file(TOUCH ${STAMP})
endif()
