# Which flavour this build makes, as the installed packages and the release archives name
# it (after front_end.cmake and QV_MSVC_ABI):
#   QV_PACKAGE_FLAVOUR       by C++ ABI: "msvc" (Microsoft's), "mingw" (GCC's) or "native"
#   QV_PACKAGE_FLAVOUR_NAME  the same for people: "Visual C++", "MinGW" or "native"
#   QV_PACKAGE_ABI           the C++ ABI of its names: MSVC or GNU
#   QV_PACKAGE_CRT           the C runtime it imports: ucrt or msvcrt (the native build: libc)
# A host takes the flavour of its compiler's C++ ABI; the C runtime may differ from the
# host's, since nodes live on the library's own heap.
if(QV_MSVC_ABI)
  set(QV_PACKAGE_FLAVOUR msvc)
  set(QV_PACKAGE_FLAVOUR_NAME "Visual C++")
  set(QV_PACKAGE_ABI MSVC)
  set(QV_PACKAGE_CRT ucrt)
elseif(MINGW)
  # MinGW-w64 builds for msvcrt.dll, or for the Universal C runtime when its headers say
  # so (MSYS2's UCRT64).
  include(CheckCXXSourceCompiles)
  check_cxx_source_compiles("#include <stdio.h>\n#if !defined(_UCRT)\n#error msvcrt\n#endif\n\
int main() { return 0; }" QV_MINGW_UCRT)
  set(QV_PACKAGE_FLAVOUR mingw)
  set(QV_PACKAGE_FLAVOUR_NAME "MinGW")
  set(QV_PACKAGE_ABI GNU)
  if(QV_MINGW_UCRT)
    set(QV_PACKAGE_CRT ucrt)
  else()
    set(QV_PACKAGE_CRT msvcrt)
  endif()
else()
  set(QV_PACKAGE_FLAVOUR native)
  set(QV_PACKAGE_FLAVOUR_NAME "native")
  set(QV_PACKAGE_ABI GNU)
  set(QV_PACKAGE_CRT libc)
endif()

# Writes the CMake package's version file: SameMajorVersion's rules, after a check that
# the asking project's C++ compiler is of this package's ABI (cmake/qvcoreConfigVersion.cmake.in).
function(qv_write_package_version_file file)
  include(CMakePackageConfigHelpers)
  write_basic_package_version_file(${file}.rules VERSION ${QV_VERSION}
                                   COMPATIBILITY SameMajorVersion)
  file(READ ${file}.rules QV_VERSION_RULES)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/qvcoreConfigVersion.cmake.in ${file} @ONLY)
endfunction()
