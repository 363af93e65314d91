# Install time: the XDG autostart entry that runs autoapply at logon, in
# <sysconfdir>/xdg/autostart, and the desktop entry of the double-click
# editor in <datadir>/applications, both naming the program by its
# installed path under the prefix in use now.

set(prefix "${CMAKE_INSTALL_PREFIX}")
include(${CMAKE_CURRENT_LIST_DIR}/SysconfFolder.cmake)
touchscreen_sysconf_folder("${prefix}" "${TOUCHSCREEN_SYSCONFDIR}" sysconf_dir)

if(IS_ABSOLUTE "${TOUCHSCREEN_BINDIR}")
    set(AUTOAPPLY "${TOUCHSCREEN_BINDIR}/autoapply")
else()
    set(AUTOAPPLY "${prefix}/${TOUCHSCREEN_BINDIR}/autoapply")
endif()
if(IS_ABSOLUTE "${TOUCHSCREEN_DATAROOTDIR}")
    set(applications "${TOUCHSCREEN_DATAROOTDIR}/applications")
else()
    set(applications "${prefix}/${TOUCHSCREEN_DATAROOTDIR}/applications")
endif()

foreach(entry IN ITEMS "${sysconf_dir}/xdg/autostart/touchscreen-autoapply.desktop"
                       "${applications}/touchscreen-doubleclick.desktop")
    get_filename_component(name "${entry}" NAME)
    message(STATUS "Installing: $ENV{DESTDIR}${entry}")
    configure_file("${TOUCHSCREEN_PACKAGING}/${name}.in" "$ENV{DESTDIR}${entry}" @ONLY)
endforeach()
