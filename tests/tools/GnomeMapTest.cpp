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
#include "support/SessionBus.h"
#include "support/TempDir.h"

namespace {

struct Ran {
    int status = -1;
    std::string out, err;
};

class GnomeMap : public testing::Test {
protected:
    void SetUp() override {
        if (bus.Address().empty()) {
            GTEST_SKIP() << "dbus-daemon is not installed (Debian: dbus-daemon)";
        }
    }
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
        for (const char* kept : {"PATH", "XDG_DATA_DIRS", "GSETTINGS_SCHEMA_DIR"}) {
            if (const char* value = std::getenv(kept)) {
                environment.push_back(std::string(kept) + "=" + value);
            }
        }
        return environment;
    }
    Ran Run(std::vector<std::string> words) {
        const std::string out = dir.File("out"), err = dir.File("err");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        std::vector<std::string> environment = Environment();
        std::vector<char*> argv, envp;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        Ran ran;
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        ran.out = ReadText(out);
        ran.err = ReadText(err);
        return ran;
    }
    Ran Ctl(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), std::getenv("TOUCHSCREENCTL_BINARY"));
        return Run(arguments);
    }
    SessionBus bus;
    TempDir dir;
};

TEST_F(GnomeMap, MuttersMonitorsAreListedAndMapWritesGnomesKey) {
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
        ASSERT_EQ(monitors.status, 0) << monitors.err;
        if (std::string(c.layout) == "logical") {
            // Device pixels: the LG's logical 1080 at its scale 2; the Dell
            // turned; DP-3 is off.
            EXPECT_NE(monitors.out.find("HDMI-1  3840x2160+2160+0  normal  GSM LG ULTRAFINE serial "
                                        "904NTKF3B531"),
                      std::string::npos)
                << monitors.out;
            EXPECT_NE(monitors.out.find("DP-2  1080x1920+0+0  left"), std::string::npos)
                << monitors.out;
            EXPECT_EQ(monitors.out.find("DP-3"), std::string::npos) << monitors.out;
        }
        const Ran map = Ctl({"map", "-d", "1", c.connector});
        ASSERT_EQ(map.status, 0) << map.out << map.err;
        EXPECT_NE(map.out.find(std::string("monitor ") + c.connector), std::string::npos)
            << map.out;
        const Ran stored = Run({"gsettings", "get",
                                "org.gnome.desktop.peripherals.touchscreen:/org/gnome/desktop/"
                                "peripherals/touchscreens/16fd:5453/",
                                "output"});
        EXPECT_EQ(stored.out, std::string(c.stored) + "\n") << stored.err;
    }
}

TEST_F(GnomeMap, WithoutMutterTheCommandSaysWhy) {
    const Ran monitors = Ctl({"monitors"});
    EXPECT_NE(monitors.status, 0);
    EXPECT_NE(monitors.err.find("GNOME's monitors cannot be read from mutter"), std::string::npos)
        << monitors.err;
}

}  // namespace
