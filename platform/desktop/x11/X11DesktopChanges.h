#pragma once

#include <string>

#include "platform/desktop/PanelMapping.h"
#include "platform/desktop/x11/X11Connection.h"

namespace platform::desktop {

// What RandR (screen, CRTC and output changes) and XInput 2 (a device added,
// attached or enabled) tell the root window of an X display, on a
// connection of its own so that the events wait there for the watcher.
class X11DesktopChanges : public DesktopChanges {
public:
    // display as for XOpenDisplay; empty means $DISPLAY.
    explicit X11DesktopChanges(const std::string& display = {});

    int Fd() const override;
    bool Drain() override;
    // Why Fd() is -1.
    const std::string& Error() const { return error_; }

private:
    X11Connection x_;
    std::uint8_t randrFirstEvent_ = 0;
    std::uint8_t inputOpcode_ = 0;
    std::string error_;
};

}  // namespace platform::desktop
