# What an installation leaves beside the programs: access to the controller for
# the user at the seat, and the installation record both programs need.

install(FILES ${PROJECT_SOURCE_DIR}/packaging/70-touchscreen.rules DESTINATION lib/udev/rules.d)

# Writes the record with the registry code itself, so the file is read,
# locked and replaced as the programs do it. Built, never installed.
add_executable(touchscreen-install-record ${PROJECT_SOURCE_DIR}/packaging/WriteInstallRecord.cpp)
target_link_libraries(touchscreen-install-record PRIVATE platform touchscreen_warnings)

# The prefix may change at install time (cmake --install --prefix), so the
# folders are worked out then.
install(CODE "
set(TOUCHSCREEN_RECORD_TOOL \"$<TARGET_FILE:touchscreen-install-record>\")
set(TOUCHSCREEN_CONFIGURED_PREFIX \"${CMAKE_INSTALL_PREFIX}\")
set(TOUCHSCREEN_CONFIGURED_DATA_DIR \"${TOUCHSCREEN_DATA_DIR}\")
set(TOUCHSCREEN_SYSCONFDIR \"${CMAKE_INSTALL_SYSCONFDIR}\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/WriteInstallRecord.cmake)

# autoapply at logon, and its editor among the desktop's applications.
install(CODE "
set(TOUCHSCREEN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
set(TOUCHSCREEN_DATAROOTDIR \"${CMAKE_INSTALL_DATAROOTDIR}\")
set(TOUCHSCREEN_PACKAGING \"${PROJECT_SOURCE_DIR}/packaging\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallLogonEntries.cmake)
