# Install time: the systemd unit that gives a controller plugged in the
# machine's settings, naming touchscreenctl and the settings file by their
# paths under the prefix in use now.

set(prefix "${CMAKE_INSTALL_PREFIX}")
include(${CMAKE_CURRENT_LIST_DIR}/SysconfFolder.cmake)
touchscreen_sysconf_folder("${prefix}" "${TOUCHSCREEN_SYSCONFDIR}" sysconf_dir)

if(IS_ABSOLUTE "${TOUCHSCREEN_BINDIR}")
    set(TOUCHSCREENCTL "${TOUCHSCREEN_BINDIR}/touchscreenctl")
else()
    set(TOUCHSCREENCTL "${prefix}/${TOUCHSCREEN_BINDIR}/touchscreenctl")
endif()
set(SETTINGS "${sysconf_dir}/touchscreen/settings.conf")
if(IS_ABSOLUTE "${TOUCHSCREEN_UNIT_DIR}")
    set(units "${TOUCHSCREEN_UNIT_DIR}")
else()
    set(units "${prefix}/${TOUCHSCREEN_UNIT_DIR}")
endif()

set(unit "${units}/touchscreen-provision@.service")
message(STATUS "Installing: $ENV{DESTDIR}${unit}")
configure_file("${TOUCHSCREEN_PACKAGING}/touchscreen-provision@.service.in" "$ENV{DESTDIR}${unit}"
               @ONLY)
file(CHMOD "$ENV{DESTDIR}${unit}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${unit}")
