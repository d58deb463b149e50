# clang-cl in cl's mode (Microsoft's command line and C++ ABI) for 64-bit Windows, with
# MinGW-w64's C headers and libstdc++'s in place of Visual C++'s, which are not here: the
# project's sources compiled as a Visual Studio build compiles them (cl's options, its
# warnings, Microsoft's runtime and no runtime layer). Microsoft's libraries are not here
# either, so nothing can be linked: the compile check (tests/msvc) builds the objects only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(QV_MINGW_ROOT /usr/x86_64-w64-mingw32)
set(QV_MINGW_CXX_HEADERS /usr/lib/gcc/x86_64-w64-mingw32/12-posix/include/c++)

find_program(CMAKE_CXX_COMPILER NAMES clang-cl clang-cl-14 REQUIRED)
set(CMAKE_CXX_COMPILER_TARGET x86_64-pc-windows-msvc)
find_program(CMAKE_RC_COMPILER NAMES llvm-rc llvm-rc-14 REQUIRED)
find_program(CMAKE_AR NAMES llvm-lib llvm-lib-14 REQUIRED)
find_program(CMAKE_LINKER NAMES lld-link lld-link-14 REQUIRED)
find_program(CMAKE_MT NAMES llvm-mt llvm-mt-14 REQUIRED)
# The compiler check can make a library, never a program.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# libstdc++'s headers take clang for GCC 12 and expect MinGW's C headers in their
# Universal C runtime form; its configuration warns in every file because clang does not
# define __STRICT_ANSI__ in this mode.
set(CMAKE_CXX_FLAGS_INIT
    "/clang:-fgnuc-version=12 -Wno-#warnings /D_UCRT /D__USE_MINGW_ANSI_STDIO=0 \
/imsvc ${QV_MINGW_CXX_HEADERS} /imsvc ${QV_MINGW_CXX_HEADERS}/x86_64-w64-mingw32 \
/imsvc ${QV_MINGW_ROOT}/include")
set(CMAKE_RC_FLAGS_INIT "-I ${QV_MINGW_ROOT}/include")

set(CMAKE_FIND_ROOT_PATH ${QV_MINGW_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
