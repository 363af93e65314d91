# Install time: the record goes into the system-wide registry file,
# <sysconfdir>/touchscreen/machine.reg under DESTDIR, and points at the data
# folder under the prefix in use now.

set(prefix "${CMAKE_INSTALL_PREFIX}")

# The data folder follows the prefix when it was moved since configuring.
set(data_dir "${TOUCHSCREEN_CONFIGURED_DATA_DIR}")
string(LENGTH "${TOUCHSCREEN_CONFIGURED_PREFIX}/" configured_length)
string(SUBSTRING "${data_dir}" 0 ${configured_length} data_start)
if(NOT prefix STREQUAL TOUCHSCREEN_CONFIGURED_PREFIX
   AND data_start STREQUAL "${TOUCHSCREEN_CONFIGURED_PREFIX}/")
    string(SUBSTRING "${data_dir}" ${configured_length} -1 data_rest)
    set(data_dir "${prefix}/${data_rest}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/SysconfFolder.cmake)
touchscreen_sysconf_folder("${prefix}" "${TOUCHSCREEN_SYSCONFDIR}" sysconf_dir)
set(record_file "$ENV{DESTDIR}${sysconf_dir}/touchscreen/machine.reg")

message(STATUS "Installation record: ${record_file}")
execute_process(COMMAND "${TOUCHSCREEN_RECORD_TOOL}" "${record_file}" "${data_dir}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Could not write the installation record to ${record_file}")
endif()
# A staged tree is packaged as it is; nobody else can hold its lock.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    file(REMOVE "${record_file}.lock")
endif()
