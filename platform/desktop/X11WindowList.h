#pragma once

#include <memory>
#include <vector>

#include "platform/desktop/TopLevelWindows.h"

namespace platform::desktop {

// The managed top-level windows of an X11 display, as the window manager
// lists them in _NET_CLIENT_LIST_STACKING. Without a display the list is empty.
// The display is opened when the list is first used.
class X11WindowList : public TopLevelWindows {
public:
    // display as for XOpenDisplay; empty means $DISPLAY.
    explicit X11WindowList(const std::string& display = {});
    ~X11WindowList() override;
    X11WindowList(const X11WindowList&) = delete;
    X11WindowList& operator=(const X11WindowList&) = delete;

    bool Connected() const;

    // Reads the stacking list afresh; the walk then follows that snapshot.
    WindowId First() override;
    WindowId Next(WindowId window) override;
    WindowId Parent(WindowId window) override;
    std::string Title(WindowId window) override;
    void BringToFront(WindowId window) override;

private:
    struct Connection;
    std::unique_ptr<Connection> x_;
    std::vector<WindowId> frontFirst_;
};

}  // namespace platform::desktop
