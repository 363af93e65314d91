# GNUInstallDirs' rule for the configuration folder of a prefix: /usr and /
# keep theirs in /etc, /opt/x in /etc/opt/x, any other prefix under itself.
function(touchscreen_sysconf_folder prefix sysconfdir out)
    if(IS_ABSOLUTE "${sysconfdir}")
        set(folder "${sysconfdir}")
    elseif(prefix STREQUAL "/" OR prefix STREQUAL "/usr")
        set(folder "/${sysconfdir}")
    elseif(prefix MATCHES "^/opt/(.*)")
        set(folder "/${sysconfdir}/opt/${CMAKE_MATCH_1}")
    else()
        set(folder "${prefix}/${sysconfdir}")
    endif()
    set(${out} "${folder}" PARENT_SCOPE)
endfunction()
