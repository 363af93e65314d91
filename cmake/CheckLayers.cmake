# cmake -D SOURCE_DIR=<tree> -P CheckLayers.cmake
# Fails when a product file includes a header of its own layer's neighbour or
# of a layer above it. Each folder has a rank; a file may include its own
# folder and folders of a lower rank only. The longest matching prefix wins,
# so platform/desktop/x11 ranks apart from platform/desktop.
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(layers
    # the operating system's stand-ins
    "platform/HexDigits.h=10"
    "platform/files=10"
    "platform/registry=11"
    "platform/hid=11"
    "platform/notify=11"
    "platform/desktop=11"
    "platform/notify/udev=12"
    "platform/desktop/x11=12"
    "platform/desktop/wayland=12"
    "platform/desktop/sessions=12"
    "platform/sim=12"
    "platform/backends=13"
    # plain logic both programs share
    "common/core=20"
    # the controller's logic
    "controller/link=30"
    "controller/settings=31"
    "controller/calibration=31"
    "controller/monitor=31"
    "controller/check=32"
    # windows
    "common/windows=40"
    "ctlpanel/context=50"
    "ctlpanel/devices=51"
    "ctlpanel/dialogs=51"
    "ctlpanel/calibration=51"
    "ctlpanel/touchtest=51"
    "ctlpanel/check=51"
    "ctlpanel/monitors=51"
    "autoapply=51"
    "ctlpanel/shell=52"
    # programs
    "ctlpanel/main.cpp=60"
    "autoapply/main.cpp=60"
    "tools/touchscreenctl=60")

# Sets out_folder and out_rank for a path relative to the tree.
function(layer_of path out_folder out_rank)
    set(best_folder "")
    set(best_rank "")
    set(best_length 0)
    foreach(entry IN LISTS layers)
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 folder)
        list(GET pair 1 rank)
        string(LENGTH "${folder}" length)
        if((path STREQUAL folder OR path MATCHES "^${folder}/") AND length GREATER best_length)
            set(best_folder "${folder}")
            set(best_rank "${rank}")
            set(best_length ${length})
        endif()
    endforeach()
    set(${out_folder} "${best_folder}" PARENT_SCOPE)
    set(${out_rank} "${best_rank}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/platform/*.h" "${SOURCE_DIR}/platform/*.cpp"
     "${SOURCE_DIR}/common/*.h" "${SOURCE_DIR}/common/*.cpp"
     "${SOURCE_DIR}/controller/*.h" "${SOURCE_DIR}/controller/*.cpp"
     "${SOURCE_DIR}/ctlpanel/*.h" "${SOURCE_DIR}/ctlpanel/*.cpp"
     "${SOURCE_DIR}/autoapply/*.h" "${SOURCE_DIR}/autoapply/*.cpp"
     "${SOURCE_DIR}/tools/*.h" "${SOURCE_DIR}/tools/*.cpp")

set(faults "")
set(checked 0)
foreach(file IN LISTS files)
    layer_of("${file}" folder rank)
    if(rank STREQUAL "")
        string(APPEND faults "  ${file}: in no layer (add its folder to cmake/CheckLayers.cmake)\n")
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
        layer_of("${target}" target_folder target_rank)
        if(target_rank STREQUAL "")
            continue()  # generated or outside the product tree
        endif()
        if(target_folder STREQUAL folder)
            continue()
        endif()
        if(NOT target_rank LESS rank)
            string(APPEND faults
                   "  ${file} (${folder}, ${rank}) includes ${target} (${target_folder}, ${target_rank})\n")
        endif()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "no source file found under ${SOURCE_DIR}")
endif()
if(faults)
    message(FATAL_ERROR "Includes that go sideways or up a layer:\n${faults}")
endif()
message(STATUS "layers: ${checked} files, every include goes down")
