/*
 * Turns a command-line text into a DeviceAddress and tests whether an address names a listed row
 * or a HID interface. Parsing tries the forms in order: a plain decimal number, then a text with a
 * slash or a "sim:" prefix as a path, then a port with an optional interface after a colon. Both
 * AddressNames overloads go through one template, so rows and interfaces are matched by the same
 * rules.
 */
#include "controller/link/DeviceAddress.h"

#include <climits>
#include <cstdlib>

namespace controller::link {
namespace {

// Nine digits at most keep the value to 999999999, which fits a 32-bit unsigned, so the sum cannot
// overflow. Signs and blanks fail; leading zeros pass, so "007" gives 7.
std::optional<unsigned> Decimal(const std::string& text) {
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

// A USB port as the system names it: the bus, a dash, hub ports joined by dots.
bool IsPort(const std::string& text) {
    const auto dash = text.find('-');
    if (dash == std::string::npos || !Decimal(text.substr(0, dash))) {
        return false;
    }
    std::string rest = text.substr(dash + 1);
    // Each pass checks the number before the first dot and erases it with its dot: "1-1.4" checks
    // "1" here and leaves "4" for the last test. An empty piece, as in "1-1.", fails in Decimal.
    for (std::size_t dot; (dot = rest.find('.')) != std::string::npos; rest.erase(0, dot + 1)) {
        if (!Decimal(rest.substr(0, dot))) {
            return false;
        }
    }
    return Decimal(rest).has_value();
}

std::optional<std::string> Resolved(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        return std::nullopt;
    }
    return std::string(resolved);
}

// The same node, by its name or through a link to it (a udev symlink).
bool SamePath(const std::string& given, const std::string& listed) {
    if (given == listed) {
        return true;
    }
    const auto a = Resolved(given);
    // The test of a comes first because two empty optionals compare equal: two paths that both
    // fail to resolve would otherwise match.
    return a && a == Resolved(listed);
}

template <typename Entry>
bool Names(const DeviceAddress& address, const Entry& entry) {
    switch (address.Of) {
        case DeviceAddress::Kind::Number:
            return entry.DevInst == address.Number;
        case DeviceAddress::Kind::Port:
            return entry.Port == address.Port &&
                   (address.Interface < 0 || entry.Interface == address.Interface);
        case DeviceAddress::Kind::Path:
            return SamePath(address.Text, entry.DevicePath);
    }
    return false;
}

}  // namespace

std::optional<DeviceAddress> ParseDeviceAddress(const std::string& text) {
    DeviceAddress address;
    address.Text = text;
    // Zero is refused; DeviceSelection uses a DevInst of 0 for no selection.
    if (const auto number = Decimal(text)) {
        if (*number == 0) {
            return std::nullopt;
        }
        address.Of = DeviceAddress::Kind::Number;
        address.Number = *number;
        return address;
    }
    // This must come before the split at the colon, or "sim:" texts would be cut there and fail as
    // a port.
    if (text.find('/') != std::string::npos || text.starts_with("sim:")) {
        address.Of = DeviceAddress::Kind::Path;
        return address;
    }
    const auto colon = text.find(':');
    // Without a colon, find gives npos and substr takes the whole text as the port.
    address.Port = text.substr(0, colon);
    if (!IsPort(address.Port)) {
        return std::nullopt;
    }
    if (colon != std::string::npos) {
        const auto interface = Decimal(text.substr(colon + 1));
        if (!interface || *interface > 255) {
            return std::nullopt;
        }
        address.Interface = static_cast<int>(*interface);
    }
    address.Of = DeviceAddress::Kind::Port;
    return address;
}

bool AddressNames(const DeviceAddress& address, const HidDeviceEntry& row) {
    return Names(address, row);
}

bool AddressNames(const DeviceAddress& address, const platform::hid::HidInterface& interface) {
    return Names(address, interface);
}

}  // namespace controller::link
