#pragma once

#include <functional>
#include <string>

namespace platform::desktop {

// The desktops whose own setting keeps a touch panel's monitor in a Wayland
// session.
enum class SessionDesktop { Sway, Gnome, Plasma, Unknown };

using EnvironmentLookup = std::function<const char*(const char*)>;

// Told by the session itself: SWAYSOCK (sway, and wlroots desktops that
// speak its IPC), else XDG_CURRENT_DESKTOP's names (a list, "ubuntu:GNOME").
SessionDesktop DetectSessionDesktop(const EnvironmentLookup& environment);

// For the user, where the session's desktop has no known way: what it is
// and what to do instead.
std::string NoKnownMappingMessage(const EnvironmentLookup& environment);

}  // namespace platform::desktop
