# Holds every layer's files to the includes that layer may make (run with cmake -P):
#   base      include/qvcore/export.h    the standard headers only
#   public    include/qvcore/            the public headers of its own family and of the
#                                        families below it (layers.cmake assigns each
#                                        header to a family)
#   family    src/<family>/              its own files, the private headers and public
#                                        headers of the families below it, the seam
#   entry     src/lifetime/entry/        the platform's entry points: the lifetime step,
#                                        the seam, the public headers, <windows.h> and
#                                        the Win32 backend (its own start-up pieces)
#   seam      src/platform/sys/          the seam
#   win32     src/platform/win32/        <windows.h>, the seam, the public headers
#   msvc      src/platform/win32/msvc/   the Visual C++ flavour's runtime layer: its own
#                                        files, <windows.h> and the start-up pieces,
#                                        nothing of the library
#   startup   src/platform/win32/startup/ the start-up pieces both flavours' runtime
#                                        forms share (msvc/ and the MinGW DLL's mingw/):
#                                        <windows.h> only
#   sim       sim/                       its own files, the seam, the public headers;
#                                        but qvsim/dialog_template.h, which the Windows
#                                        tests include too, the standard headers only
# Every layer may include the C and C++ standard headers, and all but msvc, startup and
# the pure sim header the base. A quoted include must name a file that exists (beside the
# including file, or under the seam or public roots). A file of no layer fails, and so
# does an entry point (a DllMain definition, an ELF constructor or destructor) outside
# src/lifetime/entry/.
# Inputs (-D): ROOT (the source tree), STAMP (touched when every file passes).
cmake_minimum_required(VERSION 3.20)

include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

function(family_of_header name out)
  set(found "")
  if(name IN_LIST QV_BASE_HEADERS)
    set(found base)
  endif()
  foreach(family IN LISTS QV_FAMILIES)
    if(name IN_LIST QV_FAMILY_HEADERS_${family})
      set(found ${family})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(layer_of path out)
  file(RELATIVE_PATH rel ${ROOT} ${path})
  set(layer "")
  if(rel MATCHES "^include/qvcore/([^/]+)$")
    family_of_header(${CMAKE_MATCH_1} family)
    if(family STREQUAL "base")
      set(layer base)
    elseif(NOT family STREQUAL "")
      set(layer public:${family})
    endif()
  elseif(rel MATCHES "^src/platform/sys/")
    set(layer seam)
  elseif(rel MATCHES "^src/platform/win32/msvc/")
    set(layer win32-msvc)
  elseif(rel MATCHES "^src/platform/win32/startup/")
    set(layer win32-startup)
  elseif(rel MATCHES "^src/platform/win32/")
    set(layer win32)
  elseif(rel MATCHES "^src/lifetime/entry/")
    set(layer entry)
  elseif(rel STREQUAL "sim/include/qvsim/dialog_template.h")
    set(layer sim-pure)
  elseif(rel MATCHES "^sim/")
    set(layer sim)
  elseif(rel MATCHES "^src/([^/]+)/")
    set(folder ${CMAKE_MATCH_1})
    if(folder IN_LIST QV_FAMILIES)
      set(layer family:${folder})
    endif()
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# What the layers other than the families and the public headers may reach, besides the
# standard headers; "public" stands for any family's public headers.
set(allowed_base "")
set(allowed_seam seam base)
set(allowed_win32 win32 win32-startup seam base public platform)
set(allowed_win32-msvc win32-msvc win32-startup platform)
set(allowed_win32-startup win32-startup platform)
set(allowed_entry family:lifetime seam base public platform win32)
set(allowed_sim sim seam base public)
set(allowed_sim-pure "")

function(may_include layer target out)
  set(ok FALSE)
  if(target STREQUAL "standard")
    set(ok TRUE)
  elseif(layer MATCHES "^(family|public):(.+)$")
    # A family (or its public header) reaches only as high as itself.
    set(kind ${CMAKE_MATCH_1})
    list(FIND QV_FAMILIES ${CMAKE_MATCH_2} own)
    if(target MATCHES "^(family|public):(.+)$")
      set(target_kind ${CMAKE_MATCH_1})
      list(FIND QV_FAMILIES ${CMAKE_MATCH_2} other)
      if(other LESS_EQUAL own AND (kind STREQUAL "family" OR target_kind STREQUAL "public"))
        set(ok TRUE)
      endif()
    elseif(target STREQUAL "base" OR (kind STREQUAL "family" AND target STREQUAL "seam"))
      set(ok TRUE)
    endif()
  elseif(target IN_LIST allowed_${layer})
    set(ok TRUE)
  elseif(target MATCHES "^public:" AND "public" IN_LIST allowed_${layer})
    set(ok TRUE)
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

# A DllMain with a body, or a function the ELF loader runs at load or unload.
set(entry_point_regex
    "(^|[^A-Za-z0-9_])DllMain[ \t\r\n]*\\([^;{}]*\\)[ \t\r\n]*{|__attribute__[ \t]*\\(\\([^;{]*(constructor|destructor)|gnu::(constructor|destructor)|\\.(init|fini)_array|\\.(ctors|dtors)[\"$.]")

set(globs "")
foreach(folder include src sim)
  foreach(pattern IN LISTS QV_LAYERED_PATTERNS)
    list(APPEND globs ${ROOT}/${folder}/${pattern})
  endforeach()
endforeach()
file(GLOB_RECURSE files ${globs})

set(failures "")
foreach(file IN LISTS files)
  file(RELATIVE_PATH rel ${ROOT} ${file})
  layer_of(${file} layer)
  if(layer STREQUAL "")
    string(APPEND failures "  ${rel} belongs to no layer (families: cmake/layers.cmake)\n")
    continue()
  endif()
  if(NOT layer STREQUAL "entry")
    file(READ ${file} content)
    string(REGEX REPLACE "//[^\n]*" "" content "${content}")
    if(content MATCHES "${entry_point_regex}")
      string(APPEND failures "  ${rel} (${layer}) defines an entry point outside "
                             "src/lifetime/entry/\n")
    endif()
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
    elseif(name MATCHES "^qvcore/([^/]+)$")
      family_of_header(${CMAKE_MATCH_1} family)
      if(family STREQUAL "")
        set(target "a public header of no family")
      elseif(family STREQUAL "base")
        set(target base)
      else()
        set(target public:${family})
      endif()
    elseif(name MATCHES "^qvsim/")
      set(target sim)
    elseif(name MATCHES "^([Ww]indows|[Ww]in[a-z0-9]*|mmsystem|commctrl|shellapi|objbase|tchar)\\.h$")
      set(target platform)
    else()
      set(target standard)
    endif()
    may_include(${layer} "${target}" ok)
    if(NOT ok)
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
  message(FATAL_ERROR "files outside the layers' rules:\n${failures}")
endif()
if(DEFINED STAMP)
  file(TOUCH ${STAMP})
endif()
