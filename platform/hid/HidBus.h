#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::hid {

using HidHandle = int;
inline constexpr HidHandle InvalidHidHandle = -1;

// One present HID interface. DevInst names the physical device behind it and
// stays the same across re-enumerations and replugs into the same port.
struct HidInterface {
    std::uint32_t DevInst = 0;
    std::string DevicePath;
    // As the system describes the interface without opening it, so also for
    // one that cannot be opened; empty where it does not say.
    std::optional<std::uint16_t> VendorID;
    std::optional<std::uint16_t> ProductID;
};

struct HidAttributes {
    std::uint16_t VendorID = 0;
    std::uint16_t ProductID = 0;
    std::uint16_t VersionNumber = 0;
};

// None still allows feature-report exchange; Write is what enumeration asks for.
enum class OpenAccess { None, Write };

// The HID facilities the controller link relies on. Every call that can fail
// returns false (or InvalidHidHandle) and leaves the platform's own error
// number (an errno value on Linux) in lastError().
class HidBus {
public:
    virtual ~HidBus() = default;

    // The HID interfaces present now, in the bus's order. False when the list
    // itself cannot be had; single unreadable interfaces are simply absent.
    virtual bool EnumerateInterfaces(std::vector<HidInterface>& interfaces) = 0;

    virtual HidHandle Open(const std::string& devicePath, OpenAccess access) = 0;
    virtual bool Close(HidHandle handle) = 0;
    virtual bool GetAttributes(HidHandle handle, HidAttributes& attributes) = 0;
    // Vendor and product alone, VersionNumber 0: the first look at every
    // interface, where the release may cost more (a sysfs file on Linux).
    virtual bool GetVendorAndProduct(HidHandle handle, HidAttributes& attributes) {
        if (!GetAttributes(handle, attributes)) {
            return false;
        }
        attributes.VersionNumber = 0;
        return true;
    }

    // The product name as NUL-terminated UTF-16LE units in buffer.
    virtual bool GetProductString(HidHandle handle, std::uint8_t* buffer, std::size_t length) = 0;

    // Byte 0 of buffer is the report ID. A get gives the number of bytes the
    // device filled from byte 0 on, nothing on failure; an answer may be
    // shorter than asked, and the rest of buffer is then left as it was.
    // Neither call allocates.
    virtual std::optional<std::size_t> GetFeature(HidHandle handle, std::uint8_t* buffer,
                                                  std::size_t length) = 0;
    virtual bool SetFeature(HidHandle handle, const std::uint8_t* buffer, std::size_t length) = 0;

    virtual std::uint32_t LastError() const = 0;
};

// The error of every request on a handle whose device has gone.
inline constexpr std::uint32_t DeviceGoneError = ENODEV;
// The error a caller reports for an answer shorter than the report it asked for.
inline constexpr std::uint32_t ShortAnswerError = EIO;

}  // namespace platform::hid
