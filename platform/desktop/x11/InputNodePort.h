#pragma once

#include <optional>
#include <string>

namespace platform::desktop {

// The USB port ("1-1", "3-2.4") of the device an input node belongs to, as
// the kernel's tree under sysfsRoot lays it out: the node's class entry
// (class/input/eventN) leads below the USB interface whose folder is named
// by the port. Nothing for a node that is not on USB (Bluetooth, I2C, a
// virtual device) or not in the tree.
std::optional<std::string> UsbPortOfInputNode(const std::string& deviceNode,
                                              const std::string& sysfsRoot = "/sys");

}  // namespace platform::desktop
