#pragma once

#include <memory>
#include <string>

#include "platform/desktop/Monitor.h"
#include "platform/desktop/PanelMapping.h"

namespace platform::desktop {

// The session's desktop as the programs reach it: its monitors, how it maps
// a controller's pointer, and what wakes a watcher.
struct Desktop {
    std::unique_ptr<MonitorSource> Monitors;
    std::unique_ptr<PanelMapper> Mapper;
    std::unique_ptr<DesktopChanges> Changes;
};

// The desktop of this session (the compositor where WAYLAND_DISPLAY is set,
// else an X display where DISPLAY is set). Null, and
// error says why in words for the user, when there is none to reach.
std::unique_ptr<Desktop> OpenDesktopFromEnvironment(std::string& error);

}  // namespace platform::desktop
