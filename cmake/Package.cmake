# The Debian package: cpack -G DEB in the build folder. The install step
# stages everything under /usr (and the autostart entry under /etc); the
# installation record is left to the package's configuration script.

set(TOUCHSCREEN_PACKAGE_MAINTAINER "Touchscreen developers <touchscreen@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(changelog ${PROJECT_BINARY_DIR}/deb/changelog)
configure_file(${PROJECT_SOURCE_DIR}/packaging/deb/changelog.in ${changelog} @ONLY)
add_custom_command(OUTPUT ${changelog}.gz COMMAND gzip -9nc ${changelog} > ${changelog}.gz
                   DEPENDS ${changelog} VERBATIM)
add_custom_target(deb_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME touchscreen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The staged install sees this and leaves the record out.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageBuild.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TOUCHSCREEN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration of a USB touch-screen controller")
# CPack puts the summary first and indents these lines under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The control panel ctlpanel finds the touch-screen controllers on the USB bus,
shows and changes their settings (virtual button, touch feedback sound, power
save) and calibrates the panel against the screen. autoapply applies the
stored double-click settings at logon, and touchscreenctl reads, writes,
exports and imports the controllers' settings from the command line.")
# The libraries the programs link come from dpkg-shlibdeps. Two are loaded at
# run time, so no link shows them: Qt's X11 platform plugin, and GIO for
# GNOME's double-click time (its schema-key calls came with GLib 2.39.4).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libglib2.0-0 (>= 2.39.4)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, udev")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/deb/postinst
    ${PROJECT_SOURCE_DIR}/packaging/deb/postrm
    ${PROJECT_SOURCE_DIR}/packaging/deb/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
