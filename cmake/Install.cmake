# What an installation leaves beside the programs: access to the controller for
# the user at the seat, and the installation record both programs need.

# Under the prefix: /usr/lib/udev/rules.d is where Debian's udev reads packaged
# rules; /usr/local/lib/udev/rules.d is read too.
set(TOUCHSCREEN_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING
    "Folder of the udev rule, relative to the prefix")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/70-touchscreen.rules
        DESTINATION ${TOUCHSCREEN_UDEV_RULES_DIR})

# The programs find the machine registry from where they run; they are told the
# layout this build installs into, and the install step asks the same code.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/platform/registry/RegistryLocations.cpp
             DIRECTORY ${PROJECT_SOURCE_DIR}/platform
             APPEND PROPERTY COMPILE_DEFINITIONS
             TOUCHSCREEN_INSTALL_PREFIX="${CMAKE_INSTALL_PREFIX}"
             TOUCHSCREEN_INSTALL_BINDIR="${CMAKE_INSTALL_BINDIR}"
             TOUCHSCREEN_INSTALL_SYSCONFDIR="${CMAKE_INSTALL_SYSCONFDIR}")

# The record as shipped, built into the tool that writes it.
set(record_template ${PROJECT_SOURCE_DIR}/packaging/install-record.reg)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${record_template})
file(READ ${record_template} TOUCHSCREEN_RECORD_TEMPLATE)
configure_file(${PROJECT_SOURCE_DIR}/packaging/InstallRecordTemplateText.h.in
               ${PROJECT_BINARY_DIR}/generated/packaging/InstallRecordTemplateText.h @ONLY)
add_library(install_record_template STATIC ${PROJECT_SOURCE_DIR}/packaging/InstallRecordTemplate.cpp)
target_include_directories(install_record_template PUBLIC ${PROJECT_SOURCE_DIR}
                           ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(install_record_template PRIVATE touchscreen_warnings)

# Writes the record with the registry code itself, so the file is read,
# locked and replaced as the programs do it. The package runs it from its
# configuration script, so it is installed beside the programs' private files.
add_executable(touchscreen-install-record ${PROJECT_SOURCE_DIR}/packaging/WriteInstallRecord.cpp)
target_link_libraries(touchscreen-install-record PRIVATE install_record_template common_core
                      touchscreen_warnings)
install(TARGETS touchscreen-install-record
        RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/touchscreen)

# The prefix may change at install time (cmake --install --prefix), so the
# folders are worked out then.
install(CODE "
set(TOUCHSCREEN_RECORD_TOOL \"$<TARGET_FILE:touchscreen-install-record>\")
set(TOUCHSCREEN_CONFIGURED_PREFIX \"${CMAKE_INSTALL_PREFIX}\")
set(TOUCHSCREEN_CONFIGURED_DATA_DIR \"${TOUCHSCREEN_DATA_DIR}\")
set(TOUCHSCREEN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/WriteInstallRecord.cmake)

# autoapply at logon, and its editor among the desktop's applications.
install(CODE "
set(TOUCHSCREEN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
set(TOUCHSCREEN_SYSCONFDIR \"${CMAKE_INSTALL_SYSCONFDIR}\")
set(TOUCHSCREEN_DATAROOTDIR \"${CMAKE_INSTALL_DATAROOTDIR}\")
set(TOUCHSCREEN_PACKAGING \"${PROJECT_SOURCE_DIR}/packaging\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallLogonEntries.cmake)

# The program icon, the manual pages (compressed, as Debian wants them) and
# the documentation.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/touchscreen-control.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
set(man_pages "")
foreach(program ctlpanel autoapply touchscreenctl)
    set(page ${PROJECT_SOURCE_DIR}/docs/man/${program}.1)
    set(packed ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${packed}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                       COMMAND gzip -9nc ${page} > ${packed}
                       DEPENDS ${page} VERBATIM)
    list(APPEND man_pages ${packed})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/autoapply.md
              ${PROJECT_SOURCE_DIR}/docs/installation-record.md
              ${PROJECT_SOURCE_DIR}/docs/message-boxes.md
              ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
