#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/hid/HidBus.h"
#include "platform/sim/SimController.h"

namespace platform::sim {

// Faults a device can show, as errno values; 0 is no fault.
struct SimFaults {
    int OpenError = 0;           // any open is refused
    int OpenWriteError = 0;      // an open for writing is refused
    int AttributesError = 0;     // vendor, product and version cannot be read
    int ProductStringError = 0;  // the product name cannot be read
    int FeatureError = 0;        // every feature request is refused
    // Every get brings back only this many bytes from byte 0 on, as a device
    // answering short does; the rest of the caller's buffer stays as it was.
    std::optional<std::size_t> ShortGet;
};

// One HID interface on a simulated bus.
struct SimDevice {
    std::string Port = "1-1";  // physical location; a replug here keeps the device number
    int Interface = 0;
    hid::HidAttributes Attributes{0x16fd, 0x5453, 0x0100};
    std::string ProductString = "Touch Controller";  // UTF-8; empty: the device has none
    // The firmware behind the feature reports; null for a device that answers none.
    std::shared_ptr<SimController> Firmware = std::make_shared<SimController>();
    SimFaults Faults;

    std::string Location() const { return Port + ":" + std::to_string(Interface); }
};

// A device of another vendor: it has no use for our reports.
inline SimDevice ForeignDevice(const std::string& port,
                               const std::string& product = "USB Keyboard") {
    SimDevice device;
    device.Port = port;
    device.Attributes = {0x1a2b, 0x0101, 0x0110};
    device.ProductString = product;
    device.Firmware = nullptr;
    return device;
}

}  // namespace platform::sim
