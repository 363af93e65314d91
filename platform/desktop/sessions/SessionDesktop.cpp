/*
 * Tells which desktop runs the session from environment values read through the caller's lookup
 * function. DetectSessionDesktop looks for a sway socket first and only then walks the desktop
 * names; for an Unknown result NoKnownMappingMessage has the text to show.
 */
#include "platform/desktop/sessions/SessionDesktop.h"

#include <sstream>

namespace platform::desktop {

namespace {

// An unset variable reads as empty, since a std::string must not be built from a null pointer.
std::string Value(const EnvironmentLookup& environment, const char* name) {
    const char* value = environment(name);
    return value != nullptr ? value : "";
}

}  // namespace

SessionDesktop DetectSessionDesktop(const EnvironmentLookup& environment) {
    if (!Value(environment, "SWAYSOCK").empty()) {
        return SessionDesktop::Sway;
    }
    std::istringstream names(Value(environment, "XDG_CURRENT_DESKTOP"));
    // The first known name wins and case counts: "ubuntu:GNOME" passes over "ubuntu", then gives
    // Gnome.
    for (std::string name; std::getline(names, name, ':');) {
        if (name == "GNOME") {
            return SessionDesktop::Gnome;
        }
        if (name == "KDE") {
            return SessionDesktop::Plasma;
        }
        if (name == "sway") {
            return SessionDesktop::Sway;
        }
    }
    return SessionDesktop::Unknown;
}

std::string NoKnownMappingMessage(const EnvironmentLookup& environment) {
    const std::string desktop = Value(environment, "XDG_CURRENT_DESKTOP");
    return "this Wayland desktop (" +
           (desktop.empty() ? std::string("XDG_CURRENT_DESKTOP unset") : desktop) +
           ") keeps the touch panel's monitor in a setting of its own that this program does "
           "not know; map the panel to its monitor in the desktop's own settings "
           "(touchscreen or tablet), or log in to a GNOME, KDE Plasma or sway session";
}

}  // namespace platform::desktop
