# The Debian package "orbanex", built by `cpack` (./dev package) from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbanex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "diagnostic suite for Td5 diesel engines")
# The extended description; CPack puts the summary above it and indents each line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Desktop tools for servicing Td5 diesel engines with the Orbanex handheld
diagnostic unit:
 - orbanex, the console, talks to the unit over a serial port or its USB
   port, shows its menus and pages and stores and fetches files for it;
 - logscope plots engine logs recorded by the unit and exports them as text;
 - mapforge writes factory calibration maps of Td5 ECU variants.
A udev rule gives the user at the seat access to the unit's USB port.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Dependencies from the shared libraries the programs link, plus Qt's window-system
# plugins, which no program links directly.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udev")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Only the three programs and their files; tests, tools and libraries stay in the build.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

# What the package holds, for a build that makes only the package (./dev package).
add_custom_target(package_contents DEPENDS orbanex logscope mapforge install_files user_guide)
