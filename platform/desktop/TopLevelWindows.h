#pragma once

#include <cstdint>
#include <string>

namespace platform::desktop {

// Window handles are the window system's 32-bit ids; 0 is none.
using WindowId = std::uint32_t;

// The desktop's top-level windows, walked as a chain: the shown ones
// front-most first, then the hidden ones.
// The chain may change between calls: a window that has gone ends the walk
// from it (Next gives 0) and reads as untitled and without parent.
class TopLevelWindows {
public:
    virtual ~TopLevelWindows() = default;

    virtual WindowId First() = 0;
    virtual WindowId Next(WindowId window) = 0;
    // The window that owns it, 0 when none.
    virtual WindowId Parent(WindowId window) = 0;
    // The full title, UTF-8.
    virtual std::string Title(WindowId window) = 0;
    // Asks the window manager to activate the window and raises it; for a
    // hidden window, the window its program shows.
    virtual void BringToFront(WindowId window) = 0;
};

}  // namespace platform::desktop
