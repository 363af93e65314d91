#pragma once

#include <optional>
#include <string>

#include "platform/desktop/Monitor.h"
#include "platform/registry/Registry.h"

namespace controller::monitor {

// Which monitor each controller's panel sits on, kept for the user per USB
// port ("1-1"), so that a replug in the same port keeps it.
class PanelMonitors {
public:
    explicit PanelMonitors(platform::registry::Registry& registry) : registry_(registry) {}

    std::optional<platform::desktop::MonitorIdentity> Read(const std::string& port);
    // False when the store refused the write.
    bool Write(const std::string& port, const platform::desktop::MonitorIdentity& monitor);
    bool Clear(const std::string& port);

    // How the monitor was turned when the panel was last calibrated: the
    // controller reports in that frame, so only a turn since then is the
    // mapping's to undo. Normal when never kept.
    platform::desktop::Rotation CalibratedTurn(const std::string& port);
    bool KeepCalibratedTurn(const std::string& port, platform::desktop::Rotation turn);

private:
    platform::registry::Registry& registry_;
};

}  // namespace controller::monitor
