# The installed package (included from src/CMakeLists.txt after cmake/release_build.cmake):
# the public headers, the shared library (on Windows the DLL, its import library and its
# debug information where the build made one), a CMake package giving qvcore::qvcore and
# a pkg-config file. The native static library and the simulation's control headers stay
# in the build tree. Every configuration installs the same set but the debug file.

# The flavour the package is of (QV_PACKAGE_FLAVOUR and the rest) comes from
# cmake/package_flavour.cmake; the package tells its consumers, and the release archives
# are named by it.

set(QV_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/qvcore)
install(TARGETS qvcore EXPORT qvcoreTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
if(QV_DEBUG_FILE)
  # Beside the DLL, where its debuggers look (the PDB for a Visual C++ debugger, the
  # debug-link file for gdb). A configuration without debug information made none.
  install(FILES ${QV_DEBUG_FILE} DESTINATION ${CMAKE_INSTALL_BINDIR} OPTIONAL)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/qvcore ${QV_GENERATED_INCLUDE_DIR}/qvcore
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
install(EXPORT qvcoreTargets NAMESPACE qvcore:: DESTINATION ${QV_CMAKE_PACKAGE_DIR})

include(CMakePackageConfigHelpers)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/qvcoreConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/qvcoreConfig.cmake
                              INSTALL_DESTINATION ${QV_CMAKE_PACKAGE_DIR})
qv_write_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/qvcoreConfigVersion.cmake)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qvcoreConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/qvcoreConfigVersion.cmake
        DESTINATION ${QV_CMAKE_PACKAGE_DIR})

# The pkg-config file finds the prefix from its own place (${pcfiledir}), so that the
# installed tree, and an archive of it, may be moved; folders given as absolute paths
# are written as they are.
set(QV_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${QV_PC_DIR}")
  set(QV_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH up /prefix/${QV_PC_DIR} /prefix)
  string(REGEX REPLACE "/$" "" up "${up}")
  set(QV_PC_PREFIX "\${pcfiledir}/${up}")
  unset(up)
endif()
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(QV_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(QV_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/qvcore.pc.in ${CMAKE_CURRENT_BINARY_DIR}/qvcore.pc
               @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qvcore.pc DESTINATION ${QV_PC_DIR})

include(${PROJECT_SOURCE_DIR}/cmake/archive.cmake)
