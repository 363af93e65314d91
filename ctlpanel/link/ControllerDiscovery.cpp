/*
 * Finds the controllers on the HID bus, lists them in link.Devices and opens or closes the
 * selected one. EnumerateControllers() rebuilds the table, and OpenController() takes
 * Connection.SelectedIndex as a row of it. After a rebuild the same index may stand for another
 * device, and ReselectPending is raised each time. The remaining functions turn product strings
 * and error codes into text.
 */
#include "ctlpanel/link/ControllerDiscovery.h"

#include <array>
#include <cstdio>
#include <vector>

namespace ctlpanel::link {

using platform::hid::HidAttributes;
using platform::hid::HidHandle;
using platform::hid::HidInterface;
using platform::hid::InvalidHidHandle;
using platform::hid::OpenAccess;

bool EnumerateControllers(ControllerLink& link, std::string& failureText) {
    std::vector<HidInterface> interfaces;
    if (!link.Bus.EnumerateInterfaces(interfaces)) {
        failureText =
            "Fail to get device information set! (" + std::to_string(link.Bus.LastError()) + ")";
        return false;
    }
    DeviceTable& table = link.Devices;
    // A failed enumeration has returned before this and leaves the old table as it was. Only the
    // count is reset, so rows at or beyond it may still hold older entries.
    table.DeviceCount = 0;
    for (const HidInterface& interface : interfaces) {
        const HidHandle handle = link.Bus.Open(interface.DevicePath, OpenAccess::Write);
        // An interface that cannot be opened is skipped and does not fail the whole enumeration.
        if (handle == InvalidHidHandle) {
            continue;
        }
        // The release is read for controllers only.
        HidAttributes attributes;
        const bool ours = link.Bus.GetVendorAndProduct(handle, attributes) &&
                          attributes.VendorID == ControllerVendorID &&
                          attributes.ProductID == ControllerProductID &&
                          link.Bus.GetAttributes(handle, attributes);
        // Beyond the table's rows further controllers are left out.
        if (ours && static_cast<std::size_t>(table.DeviceCount) < DeviceTable::Capacity) {
            HidDeviceEntry& row = table.Rows[static_cast<std::size_t>(table.DeviceCount)];
            row.DevInst = interface.DevInst;
            row.DevicePath = interface.DevicePath;
            row.VendorID = attributes.VendorID;
            row.ProductID = attributes.ProductID;
            row.VersionNumber = attributes.VersionNumber;
            row.ProductString = ReadProductString(link.Bus, handle);
            ++table.DeviceCount;
        }
        link.Bus.Close(handle);
    }
    table.ReselectPending = true;
    // Called when the table is complete, also when no controller was found.
    if (link.DevicesEnumerated) {
        link.DevicesEnumerated();
    }
    return true;
}

// The stored handle is overwritten without being closed, so an open controller has to go through
// CloseController() first.
bool OpenController(ControllerLink& link) {
    const std::int16_t index = link.Connection.SelectedIndex;
    if (index < 0 || index >= link.Devices.DeviceCount) {
        link.Connection.ControllerHandle = InvalidHidHandle;
        return false;
    }
    link.Connection.ControllerHandle = link.Bus.Open(
        link.Devices.Rows[static_cast<std::size_t>(index)].DevicePath, OpenAccess::None);
    return link.Connection.ControllerHandle != InvalidHidHandle;
}

bool CloseController(ControllerLink& link) {
    if (link.Connection.ControllerHandle == InvalidHidHandle) {
        return false;
    }
    const bool ok = link.Bus.Close(link.Connection.ControllerHandle);
    // Cleared even when closing failed, so a second call returns false instead of closing the same
    // handle twice.
    link.Connection.ControllerHandle = InvalidHidHandle;
    return ok;
}

std::string ReadProductString(platform::hid::HidBus& bus, HidHandle handle) {
    // Two bytes make one character, so at most 256 are read; the zero fill ends an answer shorter
    // than the buffer.
    std::array<std::uint8_t, 512> buffer{};
    bus.GetProductString(handle, buffer.data(), buffer.size());
    std::string text;
    for (std::size_t i = 0; i + 1 < buffer.size(); i += 2) {
        if (buffer[i] == 0 && buffer[i + 1] == 0) {
            break;
        }
        // The low byte, read as Latin-1, written as UTF-8.
        const std::uint8_t c = buffer[i];
        if (c < 0x80) {
            text.push_back(static_cast<char>(c));
        } else {
            // Two bytes for 0x80 and above: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9, the
            // UTF-8 form of "é".
            text.push_back(static_cast<char>(0xc0 | (c >> 6)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return text;
}

std::string ErrorCodeText(std::uint32_t code) {
    // Room for the eight hex digits of a 32-bit value and the closing null; 1167 becomes "Error:
    // 48Fh".
    char digits[9];
    std::snprintf(digits, sizeof digits, "%X", code);
    return std::string("Error: ") + digits + "h";
}

std::string LastErrorText(const platform::hid::HidBus& bus) {
    return ErrorCodeText(bus.LastError());
}

}  // namespace ctlpanel::link
