# Each public header compiles on its own with clang-cl as a Visual C++ host compiles it:
# cl's default C++14 and C++17, warning level 4 as errors, without <windows.h> (run with
# cmake -P). Inputs (-D): CLANG_CL INCLUDE_DIRS (joined by '|') WORK_DIR MINGW_ROOT
# MINGW_CXX_HEADERS HEADERS (joined by '|').
cmake_minimum_required(VERSION 3.20)

string(REPLACE "|" ";" INCLUDE_DIRS "${INCLUDE_DIRS}")
string(REPLACE "|" ";" HEADERS "${HEADERS}")
set(includes)
foreach(dir IN LISTS INCLUDE_DIRS)
  list(APPEND includes /I ${dir})
endforeach()
file(MAKE_DIRECTORY ${WORK_DIR})
set(failures "")
foreach(standard 14 17)
  foreach(header IN LISTS HEADERS)
    get_filename_component(name ${header} NAME)
    set(source ${WORK_DIR}/${name}.cxx${standard}.cpp)
    file(WRITE ${source} "#include <qvcore/${name}>\n")
    execute_process(
      COMMAND ${CLANG_CL} --target=x86_64-pc-windows-msvc /nologo /Zs /std:c++${standard} /W4
              /WX /Zc:wchar_t /D_UCRT /D__USE_MINGW_ANSI_STDIO=0 /clang:-fgnuc-version=12
              -Wno-\#warnings /imsvc ${MINGW_CXX_HEADERS}
              /imsvc ${MINGW_CXX_HEADERS}/x86_64-w64-mingw32 /imsvc ${MINGW_ROOT}/include
              ${includes} -- ${source}
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
      string(APPEND failures "${name} as C++${standard}:\n${out}\n")
    endif()
  endforeach()
endforeach()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
