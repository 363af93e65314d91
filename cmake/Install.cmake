# What an installation leaves beside the programs: access to the controller for
# the user at the seat, the settings a controller gets when it is plugged in,
# and the installation record both programs need. Two components, one Debian
# package each: "tools" (the command line and what it needs, no Qt) and
# "desktop" (the two programs with windows, on top of it).

# Under the prefix: /usr/lib/udev/rules.d is where Debian's udev reads packaged
# rules; /usr/local/lib/udev/rules.d is read too.
set(TOUCHSCREEN_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING
    "Folder of the udev rule, relative to the prefix")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/70-touchscreen.rules
        DESTINATION ${TOUCHSCREEN_UDEV_RULES_DIR} COMPONENT tools)

# Plug-time settings: the rule above asks systemd for this unit, which imports
# <sysconfdir>/touchscreen/settings.conf onto the new node. Under the prefix:
# /usr/lib/systemd/system and /usr/local/lib/systemd/system are both read.
set(TOUCHSCREEN_SYSTEMD_UNIT_DIR "lib/systemd/system" CACHE STRING
    "Folder of the systemd units, relative to the prefix")
install(CODE "
set(TOUCHSCREEN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
set(TOUCHSCREEN_SYSCONFDIR \"${CMAKE_INSTALL_SYSCONFDIR}\")
set(TOUCHSCREEN_UNIT_DIR \"${TOUCHSCREEN_SYSTEMD_UNIT_DIR}\")
set(TOUCHSCREEN_PACKAGING \"${PROJECT_SOURCE_DIR}/packaging\")
" COMPONENT tools)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallProvisioning.cmake COMPONENT tools)

# Completion of touchscreenctl's commands and options in bash.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/touchscreenctl.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions
        RENAME touchscreenctl COMPONENT tools)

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
        RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/touchscreen COMPONENT desktop)

# The prefix may change at install time (cmake --install --prefix), so the
# folders are worked out then.
install(CODE "
set(TOUCHSCREEN_RECORD_TOOL \"$<TARGET_FILE:touchscreen-install-record>\")
set(TOUCHSCREEN_CONFIGURED_PREFIX \"${CMAKE_INSTALL_PREFIX}\")
set(TOUCHSCREEN_CONFIGURED_DATA_DIR \"${TOUCHSCREEN_DATA_DIR}\")
set(TOUCHSCREEN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
" COMPONENT desktop)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/WriteInstallRecord.cmake COMPONENT desktop)

# autoapply at logon, and its editor among the desktop's applications.
install(CODE "
set(TOUCHSCREEN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
set(TOUCHSCREEN_SYSCONFDIR \"${CMAKE_INSTALL_SYSCONFDIR}\")
set(TOUCHSCREEN_DATAROOTDIR \"${CMAKE_INSTALL_DATAROOTDIR}\")
set(TOUCHSCREEN_PACKAGING \"${PROJECT_SOURCE_DIR}/packaging\")
" COMPONENT desktop)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallLogonEntries.cmake COMPONENT desktop)

# The program icon.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/touchscreen-control.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps COMPONENT desktop)

# The manual pages, with the project's version in their heading and
# compressed, as Debian wants them; each with its program's package.
set(man_pages_tools "")
set(man_pages_desktop "")
foreach(entry IN ITEMS touchscreenctl=tools ctlpanel=desktop autoapply=desktop)
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 program)
    list(GET entry 1 component)
    set(page ${PROJECT_SOURCE_DIR}/docs/man/${program}.1)
    set(versioned ${PROJECT_BINARY_DIR}/man/${program}.1)
    add_custom_command(OUTPUT ${versioned}.gz
                       COMMAND ${CMAKE_COMMAND} -D PAGE=${page} -D OUTPUT=${versioned}
                               -D VERSION=${PROJECT_VERSION}
                               -P ${CMAKE_CURRENT_LIST_DIR}/InstallManPage.cmake
                       COMMAND gzip -9nf ${versioned}
                       DEPENDS ${page} ${CMAKE_CURRENT_LIST_DIR}/InstallManPage.cmake VERBATIM)
    list(APPEND man_pages_${component} ${versioned}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages_tools} ${man_pages_desktop})
install(FILES ${man_pages_tools} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
install(FILES ${man_pages_desktop} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT desktop)

# Each package's documentation folder: the copyright and its own share of the
# documents, their links fitted to the installed folder (the changelog comes
# with the package, cmake/Package.cmake).
set(TOUCHSCREEN_TOOLS_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/touchscreen-tools)
set(TOUCHSCREEN_DESKTOP_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/touchscreen)
set(TOUCHSCREEN_TOOLS_DOCS README.md docs/packaging.md)
set(TOUCHSCREEN_DESKTOP_DOCS README.md docs/autoapply.md docs/installation-record.md
    docs/message-boxes.md)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${TOUCHSCREEN_TOOLS_DOCDIR}
        COMPONENT tools)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${TOUCHSCREEN_DESKTOP_DOCDIR}
        COMPONENT desktop)
# The desktop package depends on the tools, so its documents may link theirs.
install(CODE "
set(TOUCHSCREEN_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
set(TOUCHSCREEN_DOC_FOLDER \"${TOUCHSCREEN_TOOLS_DOCDIR}\")
set(TOUCHSCREEN_DOCS \"${TOUCHSCREEN_TOOLS_DOCS}\")
set(TOUCHSCREEN_DEPENDED_FOLDER \"\")
set(TOUCHSCREEN_DEPENDED_DOCS \"\")
" COMPONENT tools)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallDocs.cmake COMPONENT tools)
install(CODE "
set(TOUCHSCREEN_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
set(TOUCHSCREEN_DOC_FOLDER \"${TOUCHSCREEN_DESKTOP_DOCDIR}\")
set(TOUCHSCREEN_DOCS \"${TOUCHSCREEN_DESKTOP_DOCS}\")
set(TOUCHSCREEN_DEPENDED_FOLDER \"../touchscreen-tools\")
set(TOUCHSCREEN_DEPENDED_DOCS \"${TOUCHSCREEN_TOOLS_DOCS}\")
" COMPONENT desktop)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallDocs.cmake COMPONENT desktop)
