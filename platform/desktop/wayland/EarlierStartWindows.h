#pragma once

#include <string>

#include "platform/desktop/TopLevelWindows.h"
#include "platform/files/FileDescriptor.h"

namespace platform::desktop {

// The window list as a Wayland client can have it: no client sees another's
// windows, so the list holds at most the earlier start's window, as that
// start tells over its come-forward socket. Bringing it to the front hands
// the earlier start an activation token of this start's and waits until it
// has used it.
class EarlierStartWindows : public TopLevelWindows {
public:
    // The window's id in this list; no other is ever given. Far from the
    // small numbers Qt counts its own Wayland windows by, which a caller
    // passes as its own window.
    static constexpr WindowId Earlier = 0xFFFFFFFFu;

    EarlierStartWindows(std::string folder, std::string program, std::string appId);

    WindowId First() override;
    WindowId Next(WindowId window) override;
    WindowId Parent(WindowId window) override;
    std::string Title(WindowId window) override;
    void BringToFront(WindowId window) override;

    // Why the last token could not be had; empty when it could.
    const std::string& TokenError() const { return tokenError_; }

private:
    std::string folder_;
    std::string program_;
    std::string appId_;
    files::FileDescriptor connection_;
    std::string title_;
    std::string tokenError_;
};

}  // namespace platform::desktop
