# cmake -D PROGRAM=<binary> -D FORBIDDEN=<regex> [-D ALLOWED=<regex>] -P CheckNeededLibraries.cmake
# The shared libraries a binary asks the loader for, read from its dynamic
# section; fails when one matches FORBIDDEN but not ALLOWED, or when none can
# be read.
execute_process(COMMAND readelf --dynamic --wide "${PROGRAM}"
                OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
if(NOT needed MATCHES "libc\\.so")
    message(FATAL_ERROR "no libc among the needed libraries of ${PROGRAM}: ${needed}")
endif()
list(TRANSFORM needed REPLACE "Shared library: \\[([^]]+)\\]" "\\1")
foreach(library IN LISTS needed)
    if(library MATCHES "${FORBIDDEN}" AND NOT (ALLOWED AND library MATCHES "${ALLOWED}"))
        message(FATAL_ERROR "forbidden: ${library}")
    endif()
endforeach()
message(STATUS "needed: ${needed}")
