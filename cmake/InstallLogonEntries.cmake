# Install time: the XDG autostart entry that runs autoapply at logon, in
# <sysconfdir>/xdg/autostart, and the desktop entries of the control panel, of
# its accuracy check and of the double-click editor in <datadir>/applications, all naming the
# programs by their installed paths under the prefix in use now.

set(prefix "${CMAKE_INSTALL_PREFIX}")
include(${CMAKE_CURRENT_LIST_DIR}/SysconfFolder.cmake)
touchscreen_sysconf_folder("${prefix}" "${TOUCHSCREEN_SYSCONFDIR}" sysconf_dir)

if(IS_ABSOLUTE "${TOUCHSCREEN_BINDIR}")
    set(bin "${TOUCHSCREEN_BINDIR}")
else()
    set(bin "${prefix}/${TOUCHSCREEN_BINDIR}")
endif()
set(AUTOAPPLY "${bin}/autoapply")
set(CTLPANEL "${bin}/ctlpanel")
if(IS_ABSOLUTE "${TOUCHSCREEN_DATAROOTDIR}")
    set(applications "${TOUCHSCREEN_DATAROOTDIR}/applications")
else()
    set(applications "${prefix}/${TOUCHSCREEN_DATAROOTDIR}/applications")
endif()

foreach(entry IN ITEMS "${sysconf_dir}/xdg/autostart/touchscreen-autoapply.desktop"
                       "${applications}/touchscreen-doubleclick.desktop"
                       "${applications}/touchscreen-ctlpanel.desktop"
                       "${applications}/touchscreen-check.desktop")
    get_filename_component(name "${entry}" NAME)
    message(STATUS "Installing: $ENV{DESTDIR}${entry}")
    configure_file("${TOUCHSCREEN_PACKAGING}/${name}.in" "$ENV{DESTDIR}${entry}" @ONLY)
endforeach()
