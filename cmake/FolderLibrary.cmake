# touchscreen_folder_library(NAME FOLDER [EXCLUDE regex] LINKS ...): one static
# library of every source in FOLDER, with the project root as include root.
# Files are globbed, so a new file needs no CMake change.
function(touchscreen_folder_library name folder)
    cmake_parse_arguments(L "" "EXCLUDE" "LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    if(L_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${L_EXCLUDE}")
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} ${L_LINKS} PRIVATE touchscreen_warnings)
endfunction()
