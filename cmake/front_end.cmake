# The compiler's command line: cl's (Visual C++, clang-cl) or GCC's (g++, clang++, also
# clang++ for Microsoft's ABI). What both can do is named here once, in each spelling;
# a flag only one of them has is set elsewhere under QV_MSVC_STYLE or its negation.
#   QV_MSVC_STYLE             ON for cl's command line
#   QV_WARNINGS               every warning the project holds to, as errors
#   QV_NO_EXCEPTIONS          no exception tables; nothing thrown or caught
#   QV_NO_RTTI                no run-time type information
#   QV_NO_THREADSAFE_STATICS  function-local statics without the runtime's locked guard
#   QV_NO_OPTIMISATION        nothing inlined, as a Debug build compiles
# CMake names the variant for clang (GNU or MSVC); before 3.26 not for cl and g++, which
# have one each.
if(CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC"
   OR (CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "" AND MSVC))
  set(QV_MSVC_STYLE ON)
  set(QV_WARNINGS /W4 /WX)
  # Microsoft's standard library leaves out its own throwing and catching as well.
  set(QV_NO_EXCEPTIONS /EHs-c- /D_HAS_EXCEPTIONS=0)
  set(QV_NO_RTTI /GR-)
  set(QV_NO_THREADSAFE_STATICS /Zc:threadSafeInit-)
  set(QV_NO_OPTIMISATION /Od /Ob0)
else()
  set(QV_MSVC_STYLE OFF)
  set(QV_WARNINGS -Wall -Wextra -Wpedantic -Werror)
  set(QV_NO_EXCEPTIONS -fno-exceptions)
  set(QV_NO_RTTI -fno-rtti)
  set(QV_NO_THREADSAFE_STATICS -fno-threadsafe-statics)
  set(QV_NO_OPTIMISATION -O0)
endif()
