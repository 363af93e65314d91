// The real touchscreenctl in a GNOME Wayland session without an X server
// (DISPLAY unset, a Wayland display name that nothing serves): the monitors
// come from mutter's DisplayConfig and map writes GNOME's key, read back by
// gsettings from a key file. mutter cannot run here (no GPU session, no
// GNOME install), so tests/support/fake-mutter.py stands in on a private
// session bus.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/FakeMutter.h"
#include "support/ReadText.h"
#include "support/RunToEnd.h"
#include "support/SessionBus.h"
#include "support/TempDir.h"

namespace {

// Each test has a session bus and a folder of its own, and both the command under test and
// gsettings run as child processes in the same environment. That is what lets gsettings see what
// map wrote.
class GnomeMap : public testing::Test {
protected:
    void SetUp() override {
        // An empty address means that no private bus could be started. A skip in SetUp also keeps
        // the test body from running.
        if (bus.Address().empty()) {
            GTEST_SKIP() << "dbus-daemon is not installed (Debian: dbus-daemon)";
        }
    }
    // HOME and XDG_CONFIG_HOME both point into the temporary folder, so the key file of GSettings
    // is written and read there and not in the settings of whoever runs the tests. The registry
    // and the session folder go there for the same reason. DISPLAY is left out on purpose, or the
    // command could find an X server.
    std::vector<std::string> Environment() {
        std::vector<std::string> environment = {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address(),
                                                "XDG_CURRENT_DESKTOP=GNOME",
                                                "WAYLAND_DISPLAY=wayland-nothing-serves-this",
                                                "GSETTINGS_BACKEND=keyfile",
                                                "XDG_CONFIG_HOME=" + dir.Path().string(),
                                                "HOME=" + dir.Path().string(),
                                                "TOUCHSCREEN_HID=sim",
                                                "TOUCHSCREEN_USER_REGISTRY=" + dir.File("user.reg"),
                                                "TOUCHSCREEN_SESSION_DIR=" + dir.File("session")};
        // PATH is needed to find gsettings, the other two to find the installed schemas. A
        // variable that is not set is left out, because an empty value would not mean the same.
        for (const char* kept : {"PATH", "XDG_DATA_DIRS", "GSETTINGS_SCHEMA_DIR"}) {
            if (const char* value = std::getenv(kept)) {
                environment.push_back(std::string(kept) + "=" + value);
            }
        }
        return environment;
    }
    Ran Run(std::vector<std::string> words) {
        return RunToEnd(std::move(words), Environment(), dir);
    }
    // The program itself has to be the first word. TOUCHSCREENCTL_BINARY must be set by whoever
    // starts the test, as a string is built straight from it.
    Ran Ctl(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), std::getenv("TOUCHSCREENCTL_BINARY"));
        return Run(arguments);
    }
    SessionBus bus;
    TempDir dir;
};

TEST_F(GnomeMap, MuttersMonitorsAreListedAndMapWritesGnomesKey) {
    // stored is the value as gsettings prints it: vendor, product and serial. In the layout
    // "alike" these three do not settle which monitor is meant, so the connector follows as a
    // fourth element.
    struct Case {
        const char* layout;
        const char* connector;
        const char* stored;
    };
    const Case cases[] = {
        {"logical", "HDMI-1", "['GSM', 'LG ULTRAFINE', '904NTKF3B531']"},
        {"logical", "DP-2", "['DEL', '0xa0c4', '0x00000007']"},
        {"alike", "DP-2", "['GSM', 'LG ULTRAFINE', '904NTKF3B531', 'DP-2']"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.connector);
        FakeMutter mutter(c.layout);
        ASSERT_TRUE(mutter.Ready()) << "tests/support/fake-mutter.py needs python3-gi";
        const Ran monitors = Ctl({"monitors"});
        ASSERT_EQ(monitors.Status, 0) << monitors.Err;
        if (std::string(c.layout) == "logical") {
            // Device pixels: the LG's logical 1080 at its scale 2; the Dell
            // turned; DP-3 is off.
            EXPECT_NE(monitors.Out.find("HDMI-1  3840x2160+2160+0  normal  GSM LG ULTRAFINE serial "
                                        "904NTKF3B531"),
                      std::string::npos)
                << monitors.Out;
            // The turned monitor is listed with its sides swapped, 1080 wide and 1920 high, and
            // begins at 0.
            EXPECT_NE(monitors.Out.find("DP-2  1080x1920+0+0  left"), std::string::npos)
                << monitors.Out;
            EXPECT_EQ(monitors.Out.find("DP-3"), std::string::npos) << monitors.Out;
        }
        const Ran map = Ctl({"map", "-d", "1", c.connector});
        ASSERT_EQ(map.Status, 0) << map.Out << map.Err;
        EXPECT_NE(map.Out.find(std::string("monitor ") + c.connector), std::string::npos)
            << map.Out;
        // The schema has no fixed path, so the path follows the colon and ends in the USB IDs in
        // lower case. All cases write this same key in the same folder, and each expects a value
        // different from the one before, so a map that wrote nothing would be noticed.
        const Ran stored = Run({"gsettings", "get",
                                "org.gnome.desktop.peripherals.touchscreen:/org/gnome/desktop/"
                                "peripherals/touchscreens/16fd:5453/",
                                "output"});
        EXPECT_EQ(stored.Out, std::string(c.stored) + "\n") << stored.Err;
    }
}

// No FakeMutter is started, so the session bus works but nobody on it answers for the monitors.
// The command must fail and name mutter as the reason.
TEST_F(GnomeMap, WithoutMutterTheCommandSaysWhy) {
    const Ran monitors = Ctl({"monitors"});
    EXPECT_NE(monitors.Status, 0);
    EXPECT_NE(monitors.Err.find("GNOME's monitors cannot be read from mutter"), std::string::npos)
        << monitors.Err;
}

}  // namespace
