# Cross build for 64-bit Windows in Microsoft's C++ ABI: clang++ in MSVC mode, lld-link,
# and MinGW-w64's headers and import libraries in place of Visual C++'s, which are not
# available here. Programs link the Universal C runtime (ucrtbase.dll) and no compiled C++
# runtime: the DLL brings a small runtime layer of its own (src/platform/win32/msvc/), and
# the programs this build makes (tests, the demo) link its program form.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(QV_MINGW_ROOT /usr/x86_64-w64-mingw32)
set(QV_MINGW_CXX_HEADERS /usr/lib/gcc/x86_64-w64-mingw32/12-posix/include/c++)

set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_RC_COMPILER llvm-rc)
set(CMAKE_LINKER lld-link)
set(CMAKE_AR llvm-ar)

# The C runtime is named below; none of Microsoft's is linked, and nothing in the objects
# asks for msvcrt (no _DLL).
set(CMAKE_MSVC_RUNTIME_LIBRARY "")
# The compiler check cannot link a program before the runtime layer exists.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# libstdc++'s headers (only what needs no compiled library is usable) and MinGW's C
# headers in their Universal C runtime form. libstdc++'s configuration warns in every
# file because clang does not define __STRICT_ANSI__ in this mode.
# Exceptions off and RTTI on: nothing is thrown across the interface, and a host built
# with cl's default /GR reads the locator before each vtable. No thread-safe statics:
# their guard needs Microsoft's runtime, and the library's two function-local statics are
# used from the host's user-interface thread only, guarded by a plain flag.
set(CMAKE_CXX_FLAGS_INIT
    "-fgnuc-version=12 -fms-extensions -fno-exceptions -frtti -fno-threadsafe-statics \
-Wno-#warnings -D_UCRT -D__USE_MINGW_ANSI_STDIO=0 \
-isystem ${QV_MINGW_CXX_HEADERS} -isystem ${QV_MINGW_CXX_HEADERS}/x86_64-w64-mingw32 \
-isystem ${QV_MINGW_ROOT}/include")
set(CMAKE_RC_FLAGS_INIT "-I ${QV_MINGW_ROOT}/include")

# MinGW ships its import libraries as libNAME.a; a folder of NAME.lib links lets a target
# name user32 or gdi32 as on Windows.
set(QV_MSVC_LIBS ${CMAKE_BINARY_DIR}/msvc-libs)
file(MAKE_DIRECTORY ${QV_MSVC_LIBS})
foreach(lib kernel32 user32 gdi32 ucrtbase version mpr advapi32)
  file(CREATE_LINK ${QV_MINGW_ROOT}/lib/lib${lib}.a ${QV_MSVC_LIBS}/${lib}.lib SYMBOLIC)
endforeach()
set(CMAKE_CXX_STANDARD_LIBRARIES
    "${QV_MINGW_ROOT}/lib/libkernel32.a ${QV_MINGW_ROOT}/lib/libucrtbase.a"
    CACHE STRING "Libraries every module links" FORCE)

# CMake links through the clang driver; lld-link's own options go through -Xlinker. No
# default library of Microsoft's; the PDB is named in the debug directory without the
# build machine's path.
set(qv_link "-fuse-ld=lld-link -nostdlib -nostartfiles -Xlinker /nodefaultlib \
-Xlinker /libpath:${QV_MSVC_LIBS} -Xlinker /pdbaltpath:%_PDB%")
# A program also links the runtime that stands in for Microsoft's: this build's own
# qvcore_msvc_program_runtime, or for another project the library named by
# QV_PROGRAM_RUNTIME.
if(QV_PROGRAM_RUNTIME)
  string(APPEND qv_link " ${QV_PROGRAM_RUNTIME}")
endif()
set(CMAKE_EXE_LINKER_FLAGS_INIT "${qv_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${qv_link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${qv_link}")
unset(qv_link)

set(CMAKE_FIND_ROOT_PATH ${QV_MINGW_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The build brings its stand-in for Microsoft's runtime (see src/CMakeLists.txt).
set(QV_MSVC_RUNTIME_LAYER ON CACHE BOOL "Link the library's own runtime layer" FORCE)

# Tests and the demo run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run)
