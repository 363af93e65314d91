#pragma once

#include <memory>
#include <vector>

#include "platform/desktop/TopLevelWindows.h"

namespace platform::desktop {

// The top-level windows of an X11 display: first the shown ones, under a
// window manager those it lists in _NET_CLIENT_LIST_STACKING, without one the
// shown children of the root; then the root's hidden children that have a
// title. Without a display the list is empty. The display is opened when the
// list is first used.
class X11WindowList : public TopLevelWindows {
public:
    // display as for XOpenDisplay; empty means $DISPLAY.
    explicit X11WindowList(const std::string& display = {});
    ~X11WindowList() override;
    X11WindowList(const X11WindowList&) = delete;
    X11WindowList& operator=(const X11WindowList&) = delete;

    bool Connected() const;
    // A window manager that announces itself (_NET_SUPPORTING_WM_CHECK) runs.
    bool WindowManagerRuns() const;

    // Reads the stacking list afresh; the walk then follows that snapshot.
    WindowId First() override;
    WindowId Next(WindowId window) override;
    // The window it is transient for, unless that is its group: the root, or
    // its program's leader window.
    WindowId Parent(WindowId window) override;
    std::string Title(WindowId window) override;
    // Under a window manager, asks it to activate the window as a pager would;
    // without one, raises it and gives it the keyboard. For a hidden window,
    // the front-most window its program shows (by their leader window) comes
    // instead; nothing when it shows none.
    void BringToFront(WindowId window) override;

private:
    struct RootChild {
        WindowId id;
        bool viewable;
        bool overrideRedirect;
    };
    // rootChildren: what the list is without a window manager.
    std::vector<WindowId> ShownFrontFirst(const std::vector<RootChild>& rootChildren);
    std::vector<RootChild> RootChildrenFrontFirst();
    WindowId ShownWindowOf(WindowId window);
    std::uint32_t ServerTime();

    struct Connection;
    std::unique_ptr<Connection> x_;
    std::vector<WindowId> frontFirst_;
};

}  // namespace platform::desktop
