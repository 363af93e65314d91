#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The text forms the hidraw backend reads from sysfs, kept apart so that
// their edge cases are tested without a device tree.
namespace platform::hid::hidraw {

// N of a "hidrawN" class entry, written as the kernel does; nothing for any
// other name.
std::optional<unsigned> NodeNumber(std::string_view name);

// Vendor and product from a HID device's folder name, which the kernel
// writes "BBBB:VVVV:PPPP.NNNN" from the same fields as HID_ID in its uevent;
// nothing for any other name.
struct HidIds {
    std::uint16_t Vendor = 0;
    std::uint16_t Product = 0;
};
std::optional<HidIds> ParseHidDeviceName(std::string_view name);

// A USB interface folder's name, "<port>:<configuration>.<interface>"
// ("1-1:1.0", "3-2.4:1.1"); nothing for any other name.
struct UsbInterfaceName {
    std::string_view Port;
    int Interface = 0;
};
std::optional<UsbInterfaceName> ParseUsbInterfaceName(std::string_view name);

// A sysfs hex attribute such as bcdDevice ("0100\n").
std::optional<std::uint16_t> ParseHex16(std::string_view text);

// Sysfs ends string attributes with one newline that is not part of the value.
std::string_view AttributeValue(std::string_view text);

// Where a relative link in folder leads, both paths relative to the sysfs root
// and written as plain names between single slashes; nothing for an absolute
// target, or one that climbs out of the root or ends at the root itself.
// Read by the names alone, as sysfs links are made: they never pass through
// another link.
std::optional<std::string> ResolveLink(std::string_view folder, std::string_view target);

// utf8 as NUL-terminated UTF-16LE in buffer, cut short (never inside a
// surrogate pair) to fit; malformed input becomes U+FFFD. False when the
// buffer cannot hold even the NUL.
bool EncodeUtf16Le(std::string_view utf8, std::uint8_t* buffer, std::size_t length);

}  // namespace platform::hid::hidraw
