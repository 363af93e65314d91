#pragma once

#include <string>

namespace platform::desktop {

// A token from the session's compositor (xdg-activation) that lets a window
// of another client come to the front: what a start of a program hands to
// the earlier start it gives way to. The launcher's own token
// (XDG_ACTIVATION_TOKEN) when it gave one, since that one names the user's
// request; else a new one for appId. Empty, and error says why, where there
// is no Wayland display or the compositor gives no activation.
std::string ActivationTokenForThisStart(const std::string& appId, std::string& error);

}  // namespace platform::desktop
