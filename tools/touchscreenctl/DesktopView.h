#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controller/link/ControllerLink.h"
#include "controller/monitor/KeepMapped.h"
#include "platform/backends/DesktopBackend.h"
#include "tools/touchscreenctl/Command.h"
#include "tools/touchscreenctl/Output.h"

namespace touchscreenctl {

// The session's desktop, or the failure (status 1) that says why none.
std::unique_ptr<platform::desktop::Desktop> OpenDesktop(const Context& c, Failure& failure);

// The session's desktop with its monitors as they are now; nothing, and the
// failure that says why, where either cannot be had.
struct DesktopNow {
    std::unique_ptr<platform::desktop::Desktop> Desktop;
    platform::desktop::DesktopLayout Layout;
};
std::optional<DesktopNow> ReadDesktop(const Context& c, Failure& failure);

// "normal", "left", "inverted", "right", as xrandr names them.
std::string RotationText(platform::desktop::Rotation turn);

// "GSM 23423 serial 16843009", or "no EDID".
std::string EdidText(const std::string& vendor, std::uint16_t product, std::uint32_t serial);
// A monitor's, with the desktop's names of product and serial where it has them.
std::string EdidText(const platform::desktop::Monitor& monitor);

Json MonitorJson(const platform::desktop::Monitor& monitor);
// {"connector": ..., "edid": {...} or null}, or null for none.
Json KeptJson(const std::optional<platform::desktop::MonitorIdentity>& kept);

// The controller as the desktop knows its devices.
platform::desktop::ControllerDevice DeviceOf(const controller::link::HidDeviceEntry& row);

// The notes of a mapping, one line each on the error stream.
void WriteNotes(std::ostream& err, const controller::monitor::MappingOutcome& outcome);

}  // namespace touchscreenctl
