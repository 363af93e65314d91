#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "controller/link/ControllerLink.h"
#include "platform/hid/HidBus.h"

namespace controller::link {

// How a controller is named on a command line: by its number in the list,
// its USB port ("1-1", or "1-1:1" for interface 1) or its device path.
struct DeviceAddress {
    enum class Kind { Number, Port, Path };
    Kind Of = Kind::Number;
    std::string Text;  // as given
    std::uint32_t Number = 0;
    std::string Port;
    int Interface = -1;  // -1: any interface of the port
};

// Nothing for a text that is none of the three.
std::optional<DeviceAddress> ParseDeviceAddress(const std::string& text);

// Whether the address names the row, or the interface the system would not open.
bool AddressNames(const DeviceAddress& address, const HidDeviceEntry& row);
bool AddressNames(const DeviceAddress& address, const platform::hid::HidInterface& interface);

}  // namespace controller::link
