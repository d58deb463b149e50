# A second consumer of the installed package, built as a Visual C++ project builds it:
# the consumer's main.cpp compiled by clang-cl with cl's options (C++14, cl's default
# mode; /W4 /WX), linked by lld-link against qvcore.lib, and run under Wine beside the
# installed qvcore.dll (run with cmake -P). Microsoft's runtime is not available here: the
# runtime layer's program form stands in for it, with MinGW's C headers and libstdc++'s,
# and gives what cl's hardening options (/GS, /guard:cf) need.
# Inputs (-D): PREFIX SOURCE_DIR WORK_DIR BUILD_DIR CLANG_CL LLD_LINK PROGRAM_RUNTIME
# MINGW_ROOT MINGW_CXX_HEADERS VERSION BINDIR LIBDIR INCLUDEDIR
cmake_minimum_required(VERSION 3.20)

include(${SOURCE_DIR}/tests/consumer/run_step.cmake)

set(out ${WORK_DIR}/clang-cl-consumer)
file(REMOVE_RECURSE ${out})
file(MAKE_DIRECTORY ${out})

run("clang-cl" ${CLANG_CL} --target=x86_64-pc-windows-msvc /nologo /c /std:c++14 /W4 /WX /GR
    /GS /guard:cf /Zc:threadSafeInit- /Zc:wchar_t /Zl "/DQV_PACKAGE_VERSION=\"${VERSION}\""
    /D_UCRT /D__USE_MINGW_ANSI_STDIO=0 /clang:-fgnuc-version=12 -Wno-\#warnings
    /imsvc ${MINGW_CXX_HEADERS} /imsvc ${MINGW_CXX_HEADERS}/x86_64-w64-mingw32
    /imsvc ${MINGW_ROOT}/include /I ${PREFIX}/${INCLUDEDIR}
    /Fo${out}/main.obj -- ${SOURCE_DIR}/tests/consumer/project/main.cpp)
run("lld-link" ${LLD_LINK} /nologo /subsystem:console /nodefaultlib /guard:cf /cetcompat
    /out:${out}/consumer.exe
    ${out}/main.obj ${PREFIX}/${LIBDIR}/qvcore.lib ${PROGRAM_RUNTIME}
    ${MINGW_ROOT}/lib/libkernel32.a ${MINGW_ROOT}/lib/libucrtbase.a)
get_filename_component(llvm_bin ${LLD_LINK} DIRECTORY)
run("llvm-readobj" ${llvm_bin}/llvm-readobj --file-headers --coff-load-config ${out}/consumer.exe)
if(NOT run_output MATCHES "IMAGE_DLL_CHARACTERISTICS_GUARD_CF" OR
   NOT run_output MATCHES "GuardCFFunctionCount: [1-9]")
  message(FATAL_ERROR "the consumer carries no Control Flow Guard:\n${run_output}")
endif()
file(COPY ${PREFIX}/${BINDIR}/qvcore.dll DESTINATION ${out})

if(NOT DEFINED ENV{WINEPREFIX})
  set(ENV{WINEPREFIX} ${BUILD_DIR}/wineprefix)
  set(ENV{TMPDIR} ${BUILD_DIR}/tmp)
endif()
run("the consumer" ${SOURCE_DIR}/tools/wine-run ${out}/consumer.exe)
message(STATUS "${run_output}")
