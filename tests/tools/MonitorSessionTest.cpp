#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "controller/monitor/PanelMonitors.h"
#include "platform/sim/SimDevice.h"
#include "support/DesktopRequired.h"
#include "support/EdidSamples.h"
#include "support/Processes.h"
#include "support/ReadText.h"
#include "support/RunToEnd.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"
#include "support/XorgDummy.h"
#include "support/hidraw/FakeSysfs.h"

// The real touchscreenctl on a private Xorg of two monitors, the simulated
// bus giving the controller. Xorg of this kind has no input device of a
// touch panel, and a test cannot plug one in: the XTEST slave pointer stands
// in for it, given the properties the libinput driver puts on a device it
// opens (its device node, below the controller's USB port in a fake sysfs
// tree, and its USB ids). Every pointer device carries the "Coordinate
// Transformation Matrix" that the program sets, which the test reads back
// from the server. The way from a real event node through sysfs to the port
// is covered by the matching code's own tests.
namespace {

using Json = nlohmann::ordered_json;
using Matrix = std::array<float, 9>;

constexpr Matrix Identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
// DUMMY1 on the right of DUMMY0, both 1024x768.
constexpr Matrix OntoRightHalf{0.5F, 0, 0.5F, 0, 1, 0, 0, 0, 1};

class MonitorSession : public ::testing::Test {
protected:
    void SetUp() override {
        ready_ = HaveDesktop(xorg_);
        if (!ready_) {
            return;
        }
        ASSERT_TRUE(SideBySide()) << xorg_.Error();
        ASSERT_TRUE(xorg_.SetEdid("DUMMY1", edid_samples::Gsm)) << xorg_.Error();
        // The controller's event node, below its USB device at port 1-1.
        platform::sim::SimDevice controller;
        controller.Port = "1-1";
        sysfs_.Add(0, 1, controller);
        sysfs_.AddInputNode(0, 5);
        pointer_ = xorg_.PoseAsLibinputDevice({"/dev/input/event5", 0x16FD, 0x5453, {}});
        ASSERT_NE(pointer_, 0) << xorg_.Error();
    }

    bool SideBySide() {
        return xorg_.SetOutputs(
            {{.Connector = "DUMMY0", .Primary = true}, {.Connector = "DUMMY1", .X = 1024}});
    }

    std::vector<std::string> Environment() const {
        const char* path = std::getenv("PATH");
        return {"DISPLAY=" + xorg_.Display(),
                "PATH=" + std::string(path != nullptr ? path : "/usr/bin:/bin"),
                "TOUCHSCREEN_HID=sim",
                "TOUCHSCREEN_SYSFS_ROOT=" + sysfs_.Root().string(),
                "TOUCHSCREEN_USER_REGISTRY=" + dir_.File("user.reg"),
                "TOUCHSCREEN_SESSION_DIR=" + dir_.File("session"),
                "TOUCHSCREEN_SIM_CONTROL=" + dir_.File("control")};
    }

    // One run of a program to its end, with what it printed.
    Ran Run(const std::string& program, const std::vector<std::string>& arguments,
            std::vector<std::string> environment) const {
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return RunToEnd(std::move(words), std::move(environment), dir_);
    }
    Ran Ctl(const std::vector<std::string>& arguments) const {
        return Run(Touchscreenctl(), arguments, Environment());
    }
    Ran Simctl(const std::vector<std::string>& arguments) const {
        return Run(
            "/bin/bash",
            [&] {
                std::vector<std::string> a{std::string(TOUCHSCREEN_SOURCE_DIR) + "/scripts/simctl"};
                a.insert(a.end(), arguments.begin(), arguments.end());
                return a;
            }(),
            Environment());
    }
    static std::string Touchscreenctl() {
        const char* binary = std::getenv("TOUCHSCREENCTL_BINARY");
        return binary != nullptr ? binary : "";
    }

    std::optional<std::vector<float>> MatrixNow() {
        return xorg_.FloatProperty(pointer_, "Coordinate Transformation Matrix");
    }
    static bool Near(const std::optional<std::vector<float>>& got, const Matrix& expected) {
        if (!got || got->size() != expected.size()) {
            return false;
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (std::fabs((*got)[i] - expected[i]) > 1e-4F) {
                return false;
            }
        }
        return true;
    }
    std::string Shown() {
        const auto got = MatrixNow();
        std::ostringstream text;
        for (const float v : got.value_or(std::vector<float>{})) {
            text << v << " ";
        }
        return text.str();
    }
    // Within a second of the change that calls for it, as a user sees it.
    bool MappedWithinASecond(const Matrix& expected) {
        return WaitUntil([&] { return Near(MatrixNow(), expected); }, std::chrono::seconds(1));
    }
    // What a device new to the server has, as after a replug.
    void BackToIdentity() {
        const xcb_void_cookie_t done = xcb_input_xi_change_property_checked(
            xorg_.Connection(), static_cast<xcb_input_device_id_t>(pointer_), XCB_PROP_MODE_REPLACE,
            32,
            platform::desktop::InternAtom(xorg_.Connection(), "Coordinate Transformation Matrix"),
            platform::desktop::InternAtom(xorg_.Connection(), "FLOAT"), 9, Identity.data());
        free(xcb_request_check(xorg_.Connection(), done));
        ASSERT_TRUE(Near(MatrixNow(), Identity));
    }

    TempDir dir_;
    XorgDummy xorg_;
    hidraw_emulation::FakeSysfs sysfs_{dir_.Path() / "sys"};
    int pointer_ = 0;
    bool ready_ = false;
};

TEST_F(MonitorSession, MonitorsListsTheDesk) {
    if (!ready_) {
        return;
    }
    const Ran text = Ctl({"monitors"});
    ASSERT_EQ(text.Status, 0) << text.Err;
    EXPECT_EQ(text.Out,
              "DUMMY0  1024x768+0+0  normal  no EDID  primary\n"
              "DUMMY1  1024x768+1024+0  normal  GSM 23423 serial 16892841\n");

    const Ran json = Ctl({"monitors", "--json"});
    ASSERT_EQ(json.Status, 0) << json.Err;
    const Json document = Json::parse(json.Out);
    EXPECT_EQ(document["desktop"], Json({{"width", 2048}, {"height", 768}}));
    ASSERT_EQ(document["monitors"].size(), 2U);
    EXPECT_EQ(document["monitors"][1]["edid"]["vendor"], "GSM");
    EXPECT_EQ(document["monitors"][1]["width_mm"], 598);
}

TEST_F(MonitorSession, MapPutsThePanelOnItsMonitorAndNoneOnTheWholeDesktop) {
    if (!ready_) {
        return;
    }
    const Ran mapped = Ctl({"map", "-d", "1", "DUMMY1"});
    ASSERT_EQ(mapped.Status, 0) << mapped.Err;
    EXPECT_EQ(mapped.Out, "device #1 (sim:1-1:0) at port 1-1: monitor DUMMY1\n");
    EXPECT_TRUE(Near(MatrixNow(), OntoRightHalf)) << Shown();

    const Json shown = Json::parse(Ctl({"show", "-d", "1", "--json"}).Out);
    EXPECT_EQ(shown["monitor"]["connector"], "DUMMY1");
    EXPECT_EQ(shown["monitor"]["edid"]["serial"], 16892841);
    ASSERT_EQ(shown["mapping"]["devices"].size(), 1U);
    EXPECT_EQ(shown["mapping"]["devices"][0]["id"], pointer_);
    EXPECT_EQ(shown["mapping"]["devices"][0]["matched_by"], "port");
    EXPECT_EQ(shown["mapping"]["devices"][0]["matrix"], Json({0.5, 0, 0.5, 0, 1, 0, 0, 0, 1}));

    const Ran unknown = Ctl({"map", "-d", "1", "HDMI-1"});
    EXPECT_EQ(unknown.Status, 2);
    EXPECT_NE(unknown.Err.find("no monitor \"HDMI-1\""), std::string::npos) << unknown.Err;
    EXPECT_TRUE(Near(MatrixNow(), OntoRightHalf)) << "a mistake changes nothing";

    const Ran none = Ctl({"map", "-d", "1", "none"});
    ASSERT_EQ(none.Status, 0) << none.Err;
    EXPECT_TRUE(Near(MatrixNow(), Identity)) << Shown();
    EXPECT_EQ(Json::parse(Ctl({"show", "--json"}).Out)["monitor"], nullptr);
}

TEST_F(MonitorSession, ADesktopCalibrationOnTheDeviceIsToldAsAppliedTwice) {
    if (!ready_) {
        return;
    }
    ASSERT_NE(xorg_.PoseAsLibinputDevice(
                  {"/dev/input/event5", 0x16FD, 0x5453, Matrix{1.1F, 0, -0.05F, 0, 1, 0, 0, 0, 1}}),
              0);
    const Ran mapped = Ctl({"map", "DUMMY1"});
    ASSERT_EQ(mapped.Status, 0) << mapped.Err;
    EXPECT_NE(mapped.Err.find("applied twice"), std::string::npos) << mapped.Err;
    EXPECT_NE(mapped.Err.find("LIBINPUT_CALIBRATION_MATRIX"), std::string::npos) << mapped.Err;
}

TEST_F(MonitorSession, WithoutADisplayTheMonitorCommandsSaySoAndFail) {
    if (!ready_) {
        return;
    }
    std::vector<std::string> environment = Environment();
    environment.erase(environment.begin());  // DISPLAY
    for (const auto& line :
         std::vector<std::vector<std::string>>{{"monitors"}, {"map", "DUMMY1"}, {"keep-mapped"}}) {
        const Ran ran = Run(Touchscreenctl(), line, environment);
        EXPECT_EQ(ran.Status, 1) << line[0];
        EXPECT_EQ(ran.Err, "touchscreenctl: No desktop to reach: DISPLAY is not set.\n");
    }
    const Ran shown = Run(Touchscreenctl(), {"show"}, environment);
    EXPECT_EQ(shown.Status, 0) << "the settings need no desktop";
    EXPECT_NE(shown.Out.find("mapping: unknown, no desktop"), std::string::npos) << shown.Out;
}

// keep-mapped, as autoapply leaves it for the session.
TEST_F(MonitorSession, KeepMappedFollowsTheLayoutAndTheControllerUntilTheDisplayGoes) {
    if (!ready_) {
        return;
    }
    {
        platform::registry::Registry registry({dir_.File("machine.reg"), dir_.File("user.reg")});
        ASSERT_TRUE(controller::monitor::PanelMonitors(registry).Write(
            "1-1", {"DUMMY1", "GSM", 23423, 16892841}));
    }
    Processes processes;
    const pid_t watcher =
        processes.Start(Touchscreenctl(), {"keep-mapped"}, Environment(), dir_.File("watcher"));
    ASSERT_TRUE(WaitUntil([&] { return Near(MatrixNow(), OntoRightHalf); })) << Shown();

    // A second one for the same display ends at once.
    const Ran second = Ctl({"keep-mapped"});
    EXPECT_EQ(second.Status, 0);
    EXPECT_EQ(second.Err, "touchscreenctl: keep-mapped runs already for this display\n");

    // Idle, it sleeps in poll and uses no time.
    EXPECT_NE(ReadText("/proc/" + std::to_string(watcher) + "/wchan").find("poll"),
              std::string::npos);

    // DUMMY1 moved to the left of DUMMY0.
    ASSERT_TRUE(xorg_.SetOutputs(
        {{.Connector = "DUMMY0", .X = 1024, .Primary = true}, {.Connector = "DUMMY1"}}))
        << xorg_.Error();
    EXPECT_TRUE(MappedWithinASecond({0.5F, 0, 0, 0, 1, 0, 0, 0, 1})) << Shown();

    // DUMMY1 below DUMMY0. The dummy driver turns no output (xrandr refuses
    // --rotate there), so a rotation reaches the watcher the same way, as a
    // RandR change, and its matrix is proven by MatrixOnto's table.
    ASSERT_TRUE(xorg_.SetOutputs(
        {{.Connector = "DUMMY0", .Primary = true}, {.Connector = "DUMMY1", .Y = 768}}))
        << xorg_.Error();
    EXPECT_TRUE(MappedWithinASecond({1, 0, 0, 0, 0.5F, 0.5F, 0, 0, 1})) << Shown();

    ASSERT_TRUE(SideBySide()) << xorg_.Error();
    EXPECT_TRUE(MappedWithinASecond(OntoRightHalf)) << Shown();

    // Pulled and plugged again: the device comes back with the server's
    // identity, and nothing on the desktop changes to tell the watcher.
    Ran pulled = Simctl({"unplug", "1-1"});
    ASSERT_EQ(pulled.Status, 0) << pulled.Err;
    BackToIdentity();
    Ran plugged = Simctl({"plug", "1-1"});
    ASSERT_EQ(plugged.Status, 0) << plugged.Err;
    EXPECT_TRUE(MappedWithinASecond(OntoRightHalf)) << Shown();

    // One monitor: the whole desktop, the identity.
    ASSERT_TRUE(xorg_.SetOutputs({{.Connector = "DUMMY0", .Primary = true}})) << xorg_.Error();
    EXPECT_TRUE(MappedWithinASecond(Identity)) << Shown();

    xorg_.Stop();
    EXPECT_EQ(processes.WaitFor(watcher, GenerousWait), 0) << ReadText(dir_.File("watcher"));
}

}  // namespace
