#pragma once

#include <optional>
#include <string>

#include "platform/desktop/Monitor.h"

namespace platform::desktop {

// GNOME's monitors as mutter lays them out, read over the session bus from
// org.gnome.Mutter.DisplayConfig's GetCurrentState, with the names of their
// EDID that mutter compares in the touchscreen's setting. Positions are in
// device pixels: where mutter lays out in logical pixels they are scaled by
// the monitor's scale; the size is the current mode's, turned.
class GnomeMonitors : public MonitorSource {
public:
    std::optional<DesktopLayout> Layout() override;
    std::string Error() const override { return error_; }

private:
    std::string error_;
};

}  // namespace platform::desktop
