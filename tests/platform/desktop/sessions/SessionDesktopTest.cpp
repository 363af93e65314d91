/*
 * Checks how environment variables are turned into a desktop, and how a desktop without a known
 * mapping is reported. The functions under test take a lookup callback, so each case brings its
 * own variables and the environment of the test process is neither read nor changed.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/desktop/sessions/SessionDesktop.h"

namespace {

using namespace platform::desktop;

TEST(SessionDesktopTest, TheSessionSaysWhichDesktopItIs) {
    struct Case {
        std::map<std::string, std::string> environment;
        SessionDesktop desktop;
    };
    // XDG_CURRENT_DESKTOP is a colon-separated list: ubuntu:GNOME counts as GNOME by its second
    // entry, while GNOMEish does not, because a whole entry has to match.
    const Case cases[] = {
        {{{"SWAYSOCK", "/run/user/1000/sway-ipc.sock"}}, SessionDesktop::Sway},
        {{{"XDG_CURRENT_DESKTOP", "sway"}}, SessionDesktop::Sway},
        {{{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}}, SessionDesktop::Gnome},
        {{{"XDG_CURRENT_DESKTOP", "KDE"}}, SessionDesktop::Plasma},
        {{{"XDG_CURRENT_DESKTOP", "Hyprland"}}, SessionDesktop::Unknown},
        {{{"XDG_CURRENT_DESKTOP", "GNOMEish"}}, SessionDesktop::Unknown},
        {{}, SessionDesktop::Unknown},
    };
    for (const Case& c : cases) {
        // Like getenv, it gives null for a variable that is not set; the pointer stays valid as
        // long as the case does.
        const auto lookup = [&](const char* name) -> const char* {
            const auto it = c.environment.find(name);
            return it != c.environment.end() ? it->second.c_str() : nullptr;
        };
        EXPECT_EQ(DetectSessionDesktop(lookup), c.desktop)
            << (c.environment.empty() ? "" : c.environment.begin()->second);
    }
}

// The message must repeat the desktop's name as the session gives it and point to the desktop's
// own settings.
TEST(SessionDesktopTest, AnUnknownDesktopIsNamedWithWhatToDo) {
    const std::string message = NoKnownMappingMessage([](const char* name) -> const char* {
        return std::string(name) == "XDG_CURRENT_DESKTOP" ? "Hyprland" : nullptr;
    });
    EXPECT_NE(message.find("Hyprland"), std::string::npos) << message;
    EXPECT_NE(message.find("desktop's own settings"), std::string::npos) << message;
}

}  // namespace
