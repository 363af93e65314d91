#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "controller/link/ControllerLink.h"
#include "tools/touchscreenctl/Command.h"

namespace touchscreenctl {

// -d's value: a number, a port ("1-1", "1-1:0") or a device path; nothing
// for anything else.
std::optional<Address> ParseAddress(const std::string& text);

// The controller a command works on, opened and read through the link layer
// as the device dialog's validation does it.
class Controller {
public:
    Controller(controller::link::ControllerLink& link, const Clock& time)
        : link_(link), time_(time) {}
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // Lists the controllers; fails only when the bus cannot be listed.
    Failure Enumerate();
    // Picks the controller the address names (without one: the only one,
    // or the first when writing is not meant), opens it and reads its
    // configuration. Nothing else is ever opened in its place: a device
    // that took its path between the listing and the open is let go. With
    // wait, looks again until it appears and can be opened.
    Failure Open(const std::optional<Address>& address, bool forWriting,
                 std::optional<std::chrono::milliseconds> wait);

    const controller::link::HidDeviceEntry& Row() const;
    // "device #1 (sim:1-1:0)", for messages.
    std::string Name() const;
    // The link's last error, spelled out: "Permission denied (Error: Dh)".
    std::string Reason() const;
    Failure Failed(const std::string& what) const;

    // Reads the configuration again.
    Failure ReadBack();

    controller::link::ControllerLink& Link() { return link_; }
    const controller::link::ControllerLink& Link() const { return link_; }

private:
    enum class Attempt { Opened, Absent, Refused, Replaced, Final };
    Attempt TryOpen(const std::optional<Address>& address, bool forWriting, Failure& failure);
    // The row the address names; -1 with the failure otherwise.
    std::int16_t Choose(const std::optional<Address>& address, bool forWriting, Attempt& attempt,
                        Failure& failure) const;
    // Whether the open handle is the device the listing showed at its path.
    bool StillListedAtItsPath();

    controller::link::ControllerLink& link_;
    const Clock& time_;
};

// The hint for an open the system refused.
inline constexpr const char* UdevHint =
    "is the udev rule 70-touchscreen.rules installed and reloaded? (sudo udevadm control "
    "--reload && sudo udevadm trigger --subsystem-match=hidraw, or replug the controller)";

// "1-1:0", or "?" where the bus does not tell.
std::string PortText(const std::string& port, int interface);

}  // namespace touchscreenctl
