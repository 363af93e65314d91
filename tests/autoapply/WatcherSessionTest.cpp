#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AutoapplyFixture.h"
#include "controller/monitor/PanelMonitors.h"
#include "platform/sim/SimDevice.h"
#include "support/DesktopRequired.h"
#include "support/ProcessFacts.h"
#include "support/Processes.h"
#include "support/WaitUntil.h"
#include "support/XorgDummy.h"
#include "support/hidraw/FakeSysfs.h"

namespace {

using namespace std::chrono_literals;

// The process's session id, from field 6 of its stat line; -1 once it is
// gone (or only a zombie).
pid_t SessionOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    long parent = 0, group = 0, session = 0;
    rest >> state >> parent >> group >> session;
    return state == "Z" ? -1 : static_cast<pid_t>(session);
}

// What each descriptor of the process is: "/dev/null", "socket:[..]", a path.
std::vector<std::string> Descriptors(pid_t pid) {
    std::vector<std::string> targets;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        targets.push_back(std::filesystem::read_symlink(entry.path(), error).string());
    }
    return targets;
}

// autoapply's normal start on a desk of two monitors, the controller's
// panel kept on DUMMY1. The XTEST pointer stands in for the panel's X input
// device: Xorg with the dummy driver has no input device and none can be
// plugged in, so the pointer is given a libinput device's node and ids (see
// XorgDummy::PoseAsLibinputDevice), and the matrix is read back from it.
class AutoapplyWatcher : public AutoapplyTest {
protected:
    void SetUp() override {
        ready_ = HaveDesktop(xorg_);
        if (!ready_) {
            return;
        }
        ASSERT_TRUE(xorg_.SetOutputs(
            {{.Connector = "DUMMY0", .Primary = true}, {.Connector = "DUMMY1", .X = 1024}}))
            << xorg_.Error();
        platform::sim::SimDevice controller;
        controller.Port = "1-1";
        sysfs_.Add(0, 1, controller);
        sysfs_.AddInputNode(0, 5);
        pointer_ = xorg_.PoseAsLibinputDevice({"/dev/input/event5", 0x16FD, 0x5453, {}});
        ASSERT_NE(pointer_, 0) << xorg_.Error();
        ASSERT_TRUE(
            controller::monitor::PanelMonitors(registry).Write("1-1", {"DUMMY1", "", 0, 0}));
    }
    void TearDown() override {
        if (watcher_ > 0 && SessionOf(watcher_) > 0) {
            ::kill(watcher_, SIGTERM);
        }
    }

    bool MappedOntoDummy1() {
        const auto m = xorg_.FloatProperty(pointer_, "Coordinate Transformation Matrix");
        const float expected[9] = {0.5F, 0, 0.5F, 0, 1, 0, 0, 0, 1};
        if (!m || m->size() != 9) {
            return false;
        }
        for (std::size_t i = 0; i < 9; ++i) {
            if (std::fabs((*m)[i] - expected[i]) > 1e-4F) {
                return false;
            }
        }
        return true;
    }

    XorgDummy xorg_;
    hidraw_emulation::FakeSysfs sysfs_{dir.Path() / "sys"};
    Processes processes_;
    int pointer_ = 0;
    pid_t watcher_ = 0;
    bool ready_ = false;
};

TEST_F(AutoapplyWatcher, NormalStartLeavesTheWatcherDetachedAndEndsAsBefore) {
    if (!ready_) {
        return;
    }
    const std::string errors = dir.File("stderr");
    const pid_t autoapply = processes_.Start(
        AUTOAPPLY_BINARY, {},
        {"PATH=/usr/bin:/bin", "HOME=" + dir.File("home"), "QT_QPA_PLATFORM=offscreen",
         "DISPLAY=" + xorg_.Display(), "TOUCHSCREEN_HID=sim",
         "TOUCHSCREEN_MACHINE_REGISTRY=" + registry.Locations().MachineFile,
         "TOUCHSCREEN_USER_REGISTRY=" + registry.Locations().UserFile,
         "TOUCHSCREEN_SESSION_DIR=" + dir.File("session"),
         "TOUCHSCREEN_SYSFS_ROOT=" + sysfs_.Root().string(),
         "TOUCHSCREEN_BOXES=" + dir.File("boxes"), "GSETTINGS_BACKEND=memory",
         "XDG_CONFIG_HOME=" + dir.File("config")},
        errors);
    // autoapply ends after its second, as it always has.
    ASSERT_EQ(processes_.WaitFor(autoapply, 20s), 0) << ReadText(errors);

    const std::string lock =
        dir.File("session/touchscreenctl-keep-mapped-" + xorg_.Display() + ".lock");
    ASSERT_TRUE(WaitUntil([&] { return (watcher_ = LockHolder(lock)) > 0; })) << ReadText(errors);
    EXPECT_TRUE(WaitUntil([&] { return MappedOntoDummy1(); }));
    EXPECT_NE(ReadText("/proc/" + std::to_string(watcher_) + "/cmdline").find("keep-mapped"),
              std::string::npos);

    // Its own session, and none of autoapply's descriptors: its standard
    // streams are /dev/null, not the file autoapply's errors went to.
    const pid_t session = SessionOf(watcher_);
    EXPECT_NE(session, getsid(0));
    EXPECT_NE(session, autoapply);
    const std::vector<std::string> fds = Descriptors(watcher_);
    ASSERT_GE(fds.size(), 3U);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(watcher_) + "/fd/" +
                                                std::to_string(i))
                      .string(),
                  "/dev/null");
    }
    for (const std::string& target : fds) {
        EXPECT_NE(target, errors) << "a descriptor of autoapply's";
    }

    // The session ends with the display.
    xorg_.Stop();
    EXPECT_TRUE(WaitUntil([&] { return SessionOf(watcher_) < 0; }));
}

}  // namespace
