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

if(NOT WIN32)
  return()
endif()

if(QV_MSVC_ABI)
  if(CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
    # cl or clang-cl. /GS is cl's default, named so that no other setting turns it off.
    target_compile_options(qvcore_options INTERFACE /guard:cf /GS)
  else()
    # clang++ in MSVC mode (clang 14 does not take -mguard=cf).
    target_compile_options(qvcore_options INTERFACE "SHELL:-Xclang -cfguard"
                           -fstack-protector-strong)
  endif()
  target_link_options(qvcore_options INTERFACE LINKER:/guard:cf LINKER:/cetcompat)
endif()
