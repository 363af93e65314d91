/*
 * Finds the controllers on the bus, keeps them in the link's device table and manages the one open
 * connection. EnumerateControllers rebuilds the table, OpenController opens the row at
 * SelectedIndex, and CloseController ends the connection. Row numbers hold only until the next
 * enumeration, so ReconnectController finds its controller again by device number before opening
 * it. The string helpers turn UTF-16LE product names and error codes into text.
 */
#include "controller/link/ControllerDiscovery.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "controller/link/ControllerCommands.h"

namespace controller::link {

using platform::hid::HidAttributes;
using platform::hid::HidHandle;
using platform::hid::HidInterface;
using platform::hid::InvalidHidHandle;
using platform::hid::OpenAccess;

namespace {

constexpr std::size_t ProductStringBufferLength = 512;

// The device dialog's reading: the low byte of each unit, read as Latin-1,
// written as UTF-8.
std::string LowBytesToUtf8(const std::uint8_t* units, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i + 1 < length; i += 2) {
        // Only a unit with both bytes zero ends the text; an odd last byte is ignored.
        if (units[i] == 0 && units[i + 1] == 0) {
            break;
        }
        // Dropping the high byte changes characters above U+00FF: U+20AC comes out as U+00AC. From
        // 0x80 up a byte takes two in UTF-8, so 0xE9 becomes C3 A9.
        const std::uint8_t c = units[i];
        if (c < 0x80) {
            text.push_back(static_cast<char>(c));
        } else {
            text.push_back(static_cast<char>(0xc0 | (c >> 6)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return text;
}

}  // namespace

bool EnumerateControllers(ControllerLink& link, std::string& failureText) {
    std::vector<HidInterface> interfaces;
    if (!link.Bus.EnumerateInterfaces(interfaces)) {
        failureText =
            "Fail to get device information set! (" + std::to_string(link.Bus.LastError()) + ")";
        return false;
    }
    DeviceTable& table = link.Devices;
    // Reset only after the bus has listed its interfaces, so a failed listing keeps the old table.
    // Old row contents stay; DeviceCount alone says which rows are valid.
    table.DeviceCount = 0;
    table.LeftOut = 0;
    table.Refused.clear();
    for (const HidInterface& interface : interfaces) {
        const HidHandle handle = link.Bus.Open(interface.DevicePath, OpenAccess::Write);
        if (handle == InvalidHidHandle) {
            const std::uint32_t error = link.Bus.LastError();
            // With no handle the device cannot be asked for its ids, so the listing's ids decide
            // whether a refused interface is recorded. Other open failures are passed over.
            if ((error == EACCES || error == EPERM) && interface.VendorID == ControllerVendorID &&
                interface.ProductID == ControllerProductID) {
                table.Refused.push_back(interface);
            }
            continue;
        }
        // The release is read for controllers only.
        HidAttributes attributes;
        // The tests run left to right, so the full attributes are requested only once both ids
        // match. A device that fails that request is neither listed nor counted in LeftOut.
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
            // Zeroed for each row: the result of GetProductString is ignored, and if nothing is
            // written both names come out empty.
            std::array<std::uint8_t, ProductStringBufferLength> units{};
            link.Bus.GetProductString(handle, units.data(), units.size());
            row.ProductString = LowBytesToUtf8(units.data(), units.size());
            row.ProductName = Utf16LeToUtf8(units.data(), units.size());
            row.Port = interface.Port;
            row.Interface = interface.Interface;
            ++table.DeviceCount;
        } else if (ours) {
            ++table.LeftOut;
        }
        link.Bus.Close(handle);
    }
    // Rows may have moved, so SelectedIndex can point at another controller until it is chosen
    // anew. The flag is set before the callback so that the callback already sees it.
    table.ReselectPending = true;
    if (link.DevicesEnumerated) {
        link.DevicesEnumerated();
    }
    return true;
}

// A failure leaves no connection open, because the old one is closed before the index is even
// checked. An index outside the table returns false without touching LastError.
bool OpenController(ControllerLink& link) {
    // One connection at a time: a handle still held would be lost.
    CloseController(link);
    ControllerConnection& connection = link.Connection;
    const std::int16_t index = connection.SelectedIndex;
    if (index < 0 || index >= link.Devices.DeviceCount) {
        return false;
    }
    const std::string& path = link.Devices.Rows[static_cast<std::size_t>(index)].DevicePath;
    connection.ControllerHandle = link.Bus.Open(path, OpenAccess::None);
    if (connection.ControllerHandle == InvalidHidHandle) {
        link.LastError = link.Bus.LastError();
        return false;
    }
    connection.OpenPath = path;
    connection.OpenDevInst = link.Devices.Rows[static_cast<std::size_t>(index)].DevInst;
    link.LastError = 0;
    return true;
}

// The connection is forgotten even when the bus reports an error on closing. SelectedIndex and
// SelectedDevInst stay, since ReconnectController needs the device number.
bool CloseController(ControllerLink& link) {
    ControllerConnection& connection = link.Connection;
    if (connection.ControllerHandle == InvalidHidHandle) {
        return false;
    }
    const bool ok = link.Bus.Close(connection.ControllerHandle);
    connection.ControllerHandle = InvalidHidHandle;
    connection.OpenPath.clear();
    connection.OpenDevInst = 0;
    // Belongs to the closed handle; left set, it would make ControllerGone report the next
    // connection as gone.
    connection.Removed = false;
    return ok;
}

bool OpenControllerListed(const ControllerLink& link) {
    const ControllerConnection& connection = link.Connection;
    if (connection.ControllerHandle == InvalidHidHandle) {
        return false;
    }
    for (std::int16_t i = 0; i < link.Devices.DeviceCount; ++i) {
        const HidDeviceEntry& row = link.Devices.Rows[static_cast<std::size_t>(i)];
        // The path alone is not enough: a row with the same path but another device number does
        // not count as the open controller.
        if (row.DevicePath == connection.OpenPath && row.DevInst == connection.OpenDevInst) {
            return true;
        }
    }
    return false;
}

std::int16_t RowOfDevInst(const DeviceTable& table, std::uint32_t devInst) {
    for (std::int16_t i = 0; i < table.DeviceCount; ++i) {
        if (table.Rows[static_cast<std::size_t>(i)].DevInst == devInst) {
            return i;
        }
    }
    return -1;
}

bool ReconnectController(ControllerLink& link) {
    std::string failure;
    if (!EnumerateControllers(link, failure)) {
        link.LastError = link.Bus.LastError();
        return false;
    }
    ControllerConnection& connection = link.Connection;
    connection.SelectedIndex = RowOfDevInst(link.Devices, connection.SelectedDevInst);
    if (connection.SelectedIndex < 0) {
        CloseController(link);
        link.LastError = platform::hid::DeviceGoneError;
        return false;
    }
    if (!OpenController(link)) {
        return false;
    }
    // An open handle is not enough: success also means Config was read afresh. If the read fails,
    // its error is kept across the close so that the caller sees why.
    if (!ReadConfig(link)) {
        const std::uint32_t error = link.LastError;
        CloseController(link);
        link.LastError = error;
        return false;
    }
    return true;
}

std::string ReadProductString(platform::hid::HidBus& bus, HidHandle handle) {
    std::array<std::uint8_t, ProductStringBufferLength> buffer{};
    bus.GetProductString(handle, buffer.data(), buffer.size());
    return LowBytesToUtf8(buffer.data(), buffer.size());
}

std::string Utf16LeToUtf8(const std::uint8_t* units, std::size_t length) {
    std::string text;
    const auto put = [&text](char32_t c) {
        if (c < 0x80) {
            text.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            text.push_back(static_cast<char>(0xc0 | (c >> 6)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            text.push_back(static_cast<char>(0xe0 | (c >> 12)));
            text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else {
            text.push_back(static_cast<char>(0xf0 | (c >> 18)));
            text.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
            text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    };
    const auto unitAt = [units](std::size_t i) -> char32_t {
        return units[i] | (units[i + 1] << 8);
    };
    for (std::size_t i = 0; i + 1 < length; i += 2) {
        const char32_t unit = unitAt(i);
        if (unit == 0) {
            break;
        }
        // A high surrogate joins the next unit only if that is a low one: D83D DE00 gives 0x10000
        // + (0x3D << 10) + 0x200 = U+1F600. The extra step of 2 then skips the low unit.
        if (unit >= 0xd800 && unit < 0xdc00 && i + 3 < length) {
            const char32_t low = unitAt(i + 2);
            if (low >= 0xdc00 && low < 0xe000) {
                put(0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00));
                i += 2;
                continue;
            }
        }
        put(unit >= 0xd800 && unit < 0xe000 ? 0xfffd : unit);
    }
    return text;
}

std::string ErrorCodeText(std::uint32_t code) {
    // Room for the eight hexadecimal digits of a 32-bit code and the terminator; code 31 gives
    // "Error: 1Fh".
    char digits[9];
    std::snprintf(digits, sizeof digits, "%X", code);
    return std::string("Error: ") + digits + "h";
}

std::string LastErrorText(const platform::hid::HidBus& bus) {
    return ErrorCodeText(bus.LastError());
}

std::string LastErrorText(const ControllerLink& link) {
    return ErrorCodeText(link.LastError);
}

}  // namespace controller::link
