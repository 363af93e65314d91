#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/desktop/Monitor.h"
#include "platform/desktop/x11/X11Connection.h"

namespace platform::desktop {

// The monitors of an X display as RandR lays them out: every output that
// shows part of the screen (it has a CRTC), with the EDID its "EDID"
// property carries.
class X11Monitors : public MonitorSource {
public:
    // display as for XOpenDisplay; empty means $DISPLAY.
    explicit X11Monitors(const std::string& display = {});

    std::optional<DesktopLayout> Layout() override;
    std::string Error() const override { return error_; }

private:
    X11Connection x_;
    std::string error_;
};

// Gives the monitor the turn and reflections of a CRTC's RandR rotation
// bits; its physical size, which the monitor gives upright, then becomes
// the size as shown, as the pixels are.
void ApplyRandrRotation(Monitor& monitor, std::uint16_t rotation);

}  // namespace platform::desktop
