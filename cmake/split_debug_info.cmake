# Moves a MinGW DLL's debug information into <DLL>.debug beside it and links the stripped
# DLL to that file by .gnu_debuglink (name and CRC), where gdb looks for it. A DLL without
# debug information is left as it is, and a debug file of an earlier build is removed, so
# that only a current one is installed (run with cmake -P after each link).
# Inputs (-D): OBJCOPY OBJDUMP DLL
cmake_minimum_required(VERSION 3.20)

set(debug_file ${DLL}.debug)
execute_process(COMMAND ${OBJDUMP} -h ${DLL} RESULT_VARIABLE status OUTPUT_VARIABLE sections
                ERROR_VARIABLE sections)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -h ${DLL} failed:\n${sections}")
endif()
if(NOT sections MATCHES "[ \t]\\.debug_info[ \t]")
  file(REMOVE ${debug_file})
  return()
endif()

# The link names the file without its folder, so that the two can move together: each
# step runs beside the DLL.
get_filename_component(folder ${DLL} DIRECTORY)
get_filename_component(debug_name ${debug_file} NAME)
function(objcopy)
  execute_process(COMMAND ${OBJCOPY} ${ARGN} WORKING_DIRECTORY ${folder}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJCOPY} ${ARGN} failed:\n${out}")
  endif()
endfunction()

# objcopy stamps a PE image it writes with the time (or SOURCE_DATE_EPOCH): it keeps the
# linker's stamp, which a reproducible build leaves at 0.
function(read_le32 offset out)
  file(READ ${DLL} bytes OFFSET ${offset} LIMIT 4 HEX)
  string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" bytes "${bytes}")
  math(EXPR value "0x${bytes}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()
read_le32(60 pe_header)
math(EXPR stamp_offset "${pe_header} + 8")
read_le32(${stamp_offset} stamp)
set(ENV{SOURCE_DATE_EPOCH} ${stamp})

objcopy(--only-keep-debug ${DLL} ${debug_name})
objcopy(--strip-debug ${DLL})
objcopy(--add-gnu-debuglink=${debug_name} ${DLL})
