# Install time: the record goes into the system-wide registry file that the
# installed programs will look for (the tool answers with the programs' own
# rule), under DESTDIR, and points at the data folder under the prefix in
# use now. A package build leaves it out: the package's configuration script
# writes it on the target machine.

if("$ENV{TOUCHSCREEN_PACKAGE_BUILD}" STREQUAL "1")
    return()
endif()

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

if(IS_ABSOLUTE "${TOUCHSCREEN_BINDIR}")
    set(program "${TOUCHSCREEN_BINDIR}/ctlpanel")
else()
    set(program "${prefix}/${TOUCHSCREEN_BINDIR}/ctlpanel")
endif()
execute_process(COMMAND "${TOUCHSCREEN_RECORD_TOOL}" --where "${program}"
                OUTPUT_VARIABLE machine_file OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "No place for the installation record of ${program}")
endif()
set(record_file "$ENV{DESTDIR}${machine_file}")

message(STATUS "Installation record: ${record_file}")
execute_process(COMMAND "${TOUCHSCREEN_RECORD_TOOL}" "${record_file}" "${data_dir}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The installation record in ${record_file} is not usable (see above)")
endif()
# A staged tree is packaged as it is; nobody else can hold its lock.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    file(REMOVE "${record_file}.lock")
endif()
