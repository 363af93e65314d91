// GNOME's touchscreen mapping, written through GSettings with GNOME's own
// schema into a key file, and read back by gsettings, another program, as
// mutter would read it (GNOME itself cannot run here).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/desktop/sessions/GnomeTouchscreen.h"
#include "support/TempDir.h"

namespace {

using namespace platform::desktop;

// Returns what the shell command writes to standard output, its final newline included. The exit
// status is dropped, so a command that fails shows only in the text it gives.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        for (std::size_t n = 0; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            out.append(buffer, n);
        }
        pclose(pipe);
    }
    return out;
}

// The size is fixed, so monitors at x 0 and 1024 stand side by side and span 2048x768.
Monitor Screen(const char* connector, const char* vendor, std::uint16_t product,
               std::uint32_t serial, int x) {
    Monitor m;
    m.Connector = connector;
    m.EdidVendor = vendor;
    m.EdidProduct = product;
    m.EdidSerial = serial;
    m.X = x;
    m.Width = 1024;
    m.Height = 768;
    return m;
}

class GnomeTouchscreenTest : public testing::Test {
protected:
    void SetUp() override {
        // Before GIO's first use, which fixes the backend for the process.
        setenv("GSETTINGS_BACKEND", "keyfile", 1);
        // The gsettings child inherits both variables, so it reads the key file that this process
        // wrote in the test's own folder.
        setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    }
    std::string ReadBack() {
        return Output("dbus-run-session -- gsettings get " + std::string(GnomeTouchscreenSchema) +
                      ":" + GnomeTouchscreenPath(0x16FD, 0x5453) + " output 2>/dev/null");
    }
    TempDir dir;
};

TEST_F(GnomeTouchscreenTest, TheMonitorGoesToTheDevicesOutputKey) {
    const Monitor lg = Screen("HDMI-1", "GSM", 0x5b09, 123456, 0);
    const Monitor lgAgain = Screen("DP-2", "GSM", 0x5b09, 123456, 1024);
    const Monitor dell = Screen("DP-2", "DEL", 0xa0c4, 7, 1024);
    struct Case {
        const char* what;
        DesktopLayout layout;
        const Monitor* onto;
        const char* stored;
    };
    // The cases below hold copies of these layouts but point into the originals, so the originals
    // must live as long as the loop.
    const DesktopLayout one{1024, 768, {lg}};
    const DesktopLayout twoAlike{2048, 768, {lg, lgAgain}};
    const DesktopLayout twoOthers{2048, 768, {lg, dell}};
    // The EDID codes are stored as padded lower-case hex: serial 123456 gives '0x0001e240'. The
    // connector comes as a fourth entry where the other monitor has the same three values.
    const Case cases[] = {
        {"one monitor", one, &one.Monitors[0], "['GSM', '0x5b09', '0x0001e240']"},
        {"two alike: the connector tells", twoAlike, &twoAlike.Monitors[1],
         "['GSM', '0x5b09', '0x0001e240', 'DP-2']"},
        {"two others", twoOthers, &twoOthers.Monitors[1], "['DEL', '0xa0c4', '0x00000007']"},
        {"none: GNOME's own mapping", twoOthers, nullptr, "['', '', '']"},
    };
    // One mapper runs the cases in order, so each must replace what the one before it stored; the
    // null monitor comes last and has to overwrite the Dell's entries.
    GnomeTouchscreenMapper mapper;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(mapper.Map({"1-1", 0x16FD, 0x5453}, c.onto, c.layout)) << mapper.Error();
        EXPECT_EQ(ReadBack(), std::string(c.stored) + "\n");
    }
}

TEST_F(GnomeTouchscreenTest, ThePathIsPerDeviceInLowerCaseHex) {
    EXPECT_EQ(GnomeTouchscreenPath(0x16FD, 0x5453),
              "/org/gnome/desktop/peripherals/touchscreens/16fd:5453/");
    // Small ids keep their leading zeros: each takes four digits.
    EXPECT_EQ(GnomeTouchscreenPath(0x0001, 0x00a0),
              "/org/gnome/desktop/peripherals/touchscreens/0001:00a0/");
}

TEST_F(GnomeTouchscreenTest, WithoutGnomesSchemaTheErrorNamesThePackage) {
    // The test's folder holds no compiled schemas, so with both search paths set to it the lookup
    // of GNOME's schema fails.
    setenv("GSETTINGS_SCHEMA_DIR", dir.Path().c_str(), 1);
    setenv("XDG_DATA_DIRS", dir.Path().c_str(), 1);
    GnomeTouchscreenMapper mapper;
    EXPECT_FALSE(mapper.Map({"1-1", 0x16FD, 0x5453}, nullptr, {}));
    EXPECT_NE(mapper.Error().find("gsettings-desktop-schemas"), std::string::npos)
        << mapper.Error();
}

}  // namespace
