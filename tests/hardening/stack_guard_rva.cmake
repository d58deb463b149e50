# Writes the header that gives the hardening test the MinGW DLL's stack guard by its
# relative address, read from the DLL's symbols when it is built: the test then needs no
# symbols in the DLL it loads (the shipped one is stripped). Run with cmake -P.
# Inputs (-D): NM, OBJDUMP, DLL, OUTPUT.
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND ${NM} --defined-only ${DLL} OUTPUT_VARIABLE symbols
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
if(NOT symbols MATCHES "(^|\n)([0-9a-f]+) [BbDd] __stack_chk_guard\n")
  message(FATAL_ERROR "${DLL} defines no __stack_chk_guard")
endif()
set(address ${CMAKE_MATCH_2})
if(NOT headers MATCHES "\nImageBase[ \t]+([0-9a-f]+)")
  message(FATAL_ERROR "${DLL}: no ImageBase")
endif()
math(EXPR rva "0x${address} - 0x${CMAKE_MATCH_1}" OUTPUT_FORMAT HEXADECIMAL)
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT
     "// Made by the build from ${DLL}'s symbols.\n#define QV_STACK_GUARD_RVA ${rva}u\n")
