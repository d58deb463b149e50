# What a release archive holds beyond the installed package (included from
# cmake/install.cmake): LICENSE, CHANGELOG.md and a README for the archive's users, at the
# top of the tree. They belong to the install component "archive", which a plain
# `cmake --install` leaves out; tools/dist installs it into the tree it archives.

if(QV_PACKAGE_FLAVOUR STREQUAL "msvc")
  set(QV_ARCHIVE_FLAVOUR "Visual C++ flavour")
  set(QV_ARCHIVE_HOSTS "Visual C++ (cl.exe) or clang-cl, in Microsoft's C++ ABI")
  set(QV_ARCHIVE_PKGCONFIG
      "cl /MD app.cpp $(pkg-config --msvc-syntax --cflags qvcore) /link $(pkg-config --msvc-syntax --libs qvcore)")
  set(QV_ARCHIVE_RULES
      "Build the host with the C runtime as a DLL (`/MD`: one heap with the library, which may \
delete nodes the host made with `new`), `wchar_t` as a native type (`/Zc:wchar_t`, cl's \
default) and its 32-bit interface values as `long`; let no exception out of a callback \
into the library.")
  set(QV_ARCHIVE_DEBUGGING
      "Keep `qvcore.pdb` beside `qvcore.dll` (or in the debugger's symbol path): the DLL's \
debug directory names it by file name alone, with the identifier the PDB carries.")
  set(QV_ARCHIVE_SOURCE_HINT "when Visual Studio asks for a file, point it at your copy")
elseif(QV_PACKAGE_FLAVOUR STREQUAL "mingw")
  set(QV_ARCHIVE_FLAVOUR "MinGW flavour")
  set(QV_ARCHIVE_HOSTS "MinGW-w64 g++, in GCC's C++ ABI")
  set(QV_ARCHIVE_PKGCONFIG "x86_64-w64-mingw32-g++ app.cpp $(pkg-config --cflags --libs qvcore)")
  set(QV_ARCHIVE_RULES
      "A host uses the C++ names with the g++ release the DLL was built with \
(g++ ${CMAKE_CXX_COMPILER_VERSION}); the plain names with any. Let no \
exception out of a callback into the library.")
  set(QV_ARCHIVE_DEBUGGING
      "Keep `qvcore.dll.debug` beside `qvcore.dll`: the DLL itself carries no debug \
information, and gdb finds this file through the DLL's `.gnu_debuglink` (its name and CRC).")
  set(QV_ARCHIVE_SOURCE_HINT "in gdb, `set substitute-path ${QV_DEBUG_SOURCE_ROOT} <your copy>`")
else()
  return()
endif()
if(QV_REPRODUCIBLE)
  set(QV_ARCHIVE_SOURCES
      "The debug information names the sources under `${QV_DEBUG_SOURCE_ROOT}`, standing for \
the root of this version's source tree: ${QV_ARCHIVE_SOURCE_HINT}.")
else()
  set(QV_ARCHIVE_SOURCES "The debug information names the sources where they were built.")
endif()

configure_file(${PROJECT_SOURCE_DIR}/cmake/archive_readme.md.in
               ${CMAKE_CURRENT_BINARY_DIR}/archive_readme.md.in @ONLY)
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/archive/README.md
     INPUT ${CMAKE_CURRENT_BINARY_DIR}/archive_readme.md.in)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
              ${CMAKE_CURRENT_BINARY_DIR}/archive/README.md
        DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)
