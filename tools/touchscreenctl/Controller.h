#pragma once

#include <cstdint>
#include <string>

#include "controller/link/ControllerLink.h"

namespace touchscreenctl {

// What went wrong, as the one line the command prints, and which exit
// status it gives.
struct Failure {
    int Status = 0;  // 0: none; 1: the device or the bus failed; 2: the command line was wrong
    std::string Message;
    bool NoneFound = false;  // the bus was listed and holds no controller this user may open
    explicit operator bool() const { return Status != 0; }
};

// The controller a command works on, opened and read through the link layer
// as the device dialog's validation does it.
class Controller {
public:
    explicit Controller(controller::link::ControllerLink& link) : link_(link) {}
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // Lists the controllers; without one, says why (a permission problem
    // points at the udev rule, and is not NoneFound).
    Failure Enumerate();
    // Picks the device numbered as the list shows it (0: the only one, or
    // the first when writing is not meant), opens it and reads its
    // configuration.
    Failure Open(std::uint32_t number, bool forWriting);

    // "device #1 (sim:1-1:0)", for messages.
    std::string Name() const;
    // The bus's last error, spelled out: "Permission denied (Error: Dh)".
    std::string Reason() const;
    Failure Failed(const std::string& what) const;

    // Reads the configuration again and returns false with the failure when
    // the read fails.
    Failure ReadBack();

    controller::link::ControllerLink& Link() { return link_; }

private:
    controller::link::ControllerLink& link_;
};

// Interfaces the system does not let this user open: a controller among
// them is left out of the list, as the device dialog leaves it out.
int RefusedInterfaces(platform::hid::HidBus& bus);

// The hint for an open the system refused.
inline constexpr const char* UdevHint =
    "is the udev rule 70-touchscreen.rules installed and reloaded? (sudo udevadm control "
    "--reload && sudo udevadm trigger --subsystem-match=hidraw, or replug the controller)";

}  // namespace touchscreenctl
