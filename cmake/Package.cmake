# The Debian packages: cpack -G DEB in the build folder gives two from the one
# build. touchscreen-tools holds the command line, the udev rule and the
# plug-time unit, and needs no Qt; touchscreen holds the two programs with
# windows and depends on it. The install step stages everything under /usr
# (and the autostart entry under /etc); the installation record is left to
# the desktop package's configuration script.

set(TOUCHSCREEN_PACKAGE_MAINTAINER "Touchscreen developers <touchscreen@example.org>"
    CACHE STRING "Maintainer field of the Debian packages")

# Debian's changelog, in both packages: their version has a Debian revision,
# so policy names it changelog.Debian.gz.
set(changelog ${PROJECT_BINARY_DIR}/deb/changelog.Debian)
configure_file(${PROJECT_SOURCE_DIR}/packaging/deb/changelog.in ${changelog} @ONLY)
add_custom_command(OUTPUT ${changelog}.gz COMMAND gzip -9nc ${changelog} > ${changelog}.gz
                   DEPENDS ${changelog} VERBATIM)
add_custom_target(deb_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${changelog}.gz DESTINATION ${TOUCHSCREEN_TOOLS_DOCDIR} COMPONENT tools)
install(FILES ${changelog}.gz DESTINATION ${TOUCHSCREEN_DESKTOP_DOCDIR} COMPONENT desktop)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME touchscreen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The staged install sees this and leaves the record out.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageBuild.cmake)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tools desktop)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TOUCHSCREEN_PACKAGE_REVISION})
set(CPACK_DEBIAN_PACKAGE_SOURCE touchscreen)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TOUCHSCREEN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Each package's libraries come from dpkg-shlibdeps on its own binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME touchscreen-tools)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
    "command line for a USB touch-screen controller
touchscreenctl lists the touch-screen controllers on the USB bus, reads and
writes their settings (virtual button, touch feedback sound, power save,
calibration), and exports and imports them as a text file. The udev rule
gives the user at the seat access to the controllers, and applies
/etc/touchscreen/settings.conf to each controller plugged in through a
systemd unit. Needs no display; with an X display it also lists the monitors
and keeps each touch panel mapped onto its own (xcb alone, no toolkit).")
set(CPACK_DEBIAN_TOOLS_PACKAGE_RECOMMENDS udev)
# Up to 1.0.0 touchscreen held the command line and the rule itself.
set(CPACK_DEBIAN_TOOLS_PACKAGE_BREAKS "touchscreen (<< 1.0.0-1)")
set(CPACK_DEBIAN_TOOLS_PACKAGE_REPLACES "touchscreen (<< 1.0.0-1)")
set(CPACK_DEBIAN_TOOLS_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/deb/touchscreen-tools/postinst
    ${PROJECT_SOURCE_DIR}/packaging/deb/touchscreen-tools/postrm)

set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME touchscreen)
set(CPACK_DEBIAN_DESKTOP_DESCRIPTION
    "control panel of a USB touch-screen controller
The control panel ctlpanel finds the touch-screen controllers on the USB bus,
shows and changes their settings (virtual button, touch feedback sound, power
save) and calibrates the panel against the screen. autoapply applies the
stored double-click settings at logon. The command line is in
touchscreen-tools.")
# Two libraries are loaded at run time, so no link shows them: Qt's X11
# platform plugin, and GIO for GNOME's double-click time (its schema-key calls
# came with GLib 2.39.4).
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS
    "touchscreen-tools (= ${TOUCHSCREEN_PACKAGE_VERSION}), qt6-qpa-plugins, libglib2.0-0 (>= 2.39.4)")
set(CPACK_DEBIAN_DESKTOP_PACKAGE_RECOMMENDS fonts-liberation)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/deb/touchscreen/postinst
    ${PROJECT_SOURCE_DIR}/packaging/deb/touchscreen/postrm
    ${PROJECT_SOURCE_DIR}/packaging/deb/touchscreen/conffiles)

include(CPack)
