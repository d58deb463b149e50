# The marks and checks each Windows flavour's binaries carry, where the toolchain gives
# them (included from the top-level CMakeLists.txt). lld-link and GNU ld already mark
# every image DYNAMIC_BASE, HIGH_ENTROPY_VA and NX_COMPAT.
#
# Visual C++ flavour, every module of this project in that ABI (the DLL, the runtime
# layer, the tests, the demo): Control Flow Guard (the checked indirect calls, and the
# load configuration's function table the linker fills), stack cookies (/GS,
# -fstack-protector-strong) and the CET shadow-stack compatibility mark. The runtime layer
# (QV_MSVC_RUNTIME_LAYER) gives the cookie, its check, the guard's call pointers and the
# load configuration; otherwise Microsoft's runtime does.
#
# MinGW flavour, the library's own objects only: GCC's stack protector, on a guard and a
# failure function of the library's own (src/platform/win32/mingw/stack_guard.cpp; not
# libssp, which would add imports and whose constructor never runs in a DLL without
# start-up code). GCC 12 and binutils 2.40 make neither Control Flow Guard's tables nor a
# CET mark; the test programs, built on MinGW's start-up code, are left as they are.
if(NOT WIN32)
  return()
endif()

if(QV_MSVC_ABI)
  if(QV_MSVC_STYLE)
    # cl or clang-cl (/GS is cl's default, named here as wanted).
    target_compile_options(qvcore_options INTERFACE /guard:cf /GS)
  else()
    # clang++ in MSVC mode (clang 14 does not take -mguard=cf).
    target_compile_options(qvcore_options INTERFACE "SHELL:-Xclang -cfguard"
                           -fstack-protector-strong)
  endif()
  target_link_options(qvcore_options INTERFACE LINKER:/guard:cf)
  # Microsoft's linker knows the CET mark from Visual Studio 2019 16.7 on.
  if(NOT MSVC OR MSVC_VERSION GREATER_EQUAL 1927)
    target_link_options(qvcore_options INTERFACE LINKER:/cetcompat)
  endif()
elseif(MINGW)
  target_compile_options(qvcore_layer_options INTERFACE -fstack-protector-strong)
endif()
