# What `cmake --install` puts under the prefix, for a user's own program:
#   lib/         the six libraries a host process loads, side by side: the
#                host runtime (libzekexp), the system and base libraries
#                (libostrel, libferrant), the model library (libvandor) and
#                the procedure libraries (libprocs-vandor, libprocs-ferrant),
#                which the runtime opens from beside itself by name;
#   include/vandor/platform/zek/   the host's headers a program includes;
#   include/vandor/platform/base/  the stand-in package's component table
#                and property package (hand checks against the models);
#   lib/cmake/Vandor/              the package: find_package(Vandor).
# The imported targets are described in cmake/VandorConfig.cmake.in.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(vandor_installed zekexp ostrel ferrant vandor procs-vandor procs-ferrant)
# Installed, each library finds the others beside itself whatever the
# prefix (the build tree's RPATH is replaced on installation).
set_target_properties(${vandor_installed} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${vandor_installed} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

file(GLOB vandor_host_headers ${PROJECT_SOURCE_DIR}/platform/zek/*.h)
install(FILES ${vandor_host_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vandor/platform/zek)
install(FILES ${PROJECT_SOURCE_DIR}/platform/base/components.h ${PROJECT_SOURCE_DIR}/platform/base/property_package.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vandor/platform/base)
install(FILES ${PROJECT_SOURCE_DIR}/platform/routines/package/components.h
              ${PROJECT_SOURCE_DIR}/platform/routines/package/property_package.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vandor/platform/routines/package)

set(vandor_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Vandor)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VandorConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/VandorConfig.cmake
  INSTALL_DESTINATION ${vandor_package_dir}
  PATH_VARS CMAKE_INSTALL_LIBDIR CMAKE_INSTALL_INCLUDEDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/VandorConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/VandorConfig.cmake ${CMAKE_BINARY_DIR}/package/VandorConfigVersion.cmake
        DESTINATION ${vandor_package_dir})
