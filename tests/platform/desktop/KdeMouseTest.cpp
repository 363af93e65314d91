// Plasma's double-click time in kdeglobals, in a config folder of the
// test's, and the signals Plasma reloads on, read by dbus-monitor on a
// private session bus (Plasma itself cannot run here).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/desktop/KdeMouse.h"
#include "support/ReadText.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

namespace {

using namespace platform::desktop;

// Works on text alone: the old contents go in, the new contents come out, and 650 is the value set
// in every case. The line takes the place of an old one in the group, else it follows the group's
// last line, ahead of the blank line before the next group, else a new group is added at the end.
TEST(KdeMouseTest, TheKeyIsSetInItsGroupAndEveryOtherLineStays) {
    struct Case {
        const char* what;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"no file yet", "", "[KDE]\nDoubleClickInterval=650\n"},
        {"a group without the key", "[KDE]\nSingleClick=false\n",
         "[KDE]\nSingleClick=false\nDoubleClickInterval=650\n"},
        {"the key replaced where it is", "[KDE]\nDoubleClickInterval=400\nSingleClick=false\n",
         "[KDE]\nDoubleClickInterval=650\nSingleClick=false\n"},
        {"other groups kept, the key's group in the middle",
         "[General]\nColorScheme=Breeze\n\n[KDE]\nLookAndFeelPackage=x\n\n[WM]\nactiveFont=A\n",
         "[General]\nColorScheme=Breeze\n\n[KDE]\nLookAndFeelPackage=x\nDoubleClickInterval=650\n"
         "\n[WM]\nactiveFont=A\n"},
        {"no such group yet", "[General]\nColorScheme=Breeze\n",
         "[General]\nColorScheme=Breeze\n\n[KDE]\nDoubleClickInterval=650\n"},
        {"a key of the same name elsewhere is not it", "[Other]\nDoubleClickInterval=100\n",
         "[Other]\nDoubleClickInterval=100\n\n[KDE]\nDoubleClickInterval=650\n"},
        {"a locale-marked copy goes with the key", "[KDE]\nDoubleClickInterval[$i]=300\n",
         "[KDE]\nDoubleClickInterval=650\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WithDoubleClickInterval(c.before, 650), c.after);
    }
}

// A missing file and a value that is not a number both read as nullopt, while HasDoubleClickTime
// is already true before the file exists.
TEST(KdeMouseTest, TheTimeIsReadBackFromTheConfigFolder) {
    TempDir dir;
    KdeMouse kde((dir.Path() / "config").string());
    ASSERT_TRUE(kde.HasDoubleClickTime());
    EXPECT_EQ(kde.DoubleClickTime(), std::nullopt);
    ASSERT_TRUE(kde.SetDoubleClickTime(720));
    EXPECT_EQ(ReadText(dir.Path() / "config" / "kdeglobals"), "[KDE]\nDoubleClickInterval=720\n");
    // A second object on the same folder shows that the time comes from the file and not from the
    // first object's memory.
    EXPECT_EQ(KdeMouse((dir.Path() / "config").string()).DoubleClickTime(), 720);
    // The stream is a temporary that is closed at the end of the statement, so the new text is in
    // the file before the next read.
    std::ofstream(dir.Path() / "config" / "kdeglobals") << "[KDE]\nDoubleClickInterval=soon\n";
    EXPECT_EQ(kde.DoubleClickTime(), std::nullopt);
}

TEST(KdeMouseTest, PlasmaIsToldOnTheSessionBus) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t daemon = fork();
    if (daemon == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        // The daemon writes its address to the pipe's end, which stays open across exec because
        // pipe sets no close-on-exec flag.
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile",
               ("--print-address=" + fd).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop its own write end. If the daemon cannot be started, the child's exit
    // then closes the last one and the read below ends at once, instead of the poll waiting out
    // its ten seconds.
    close(fds[1]);
    std::string address;
    pollfd p{fds[0], POLLIN, 0};
    for (char c = 0; poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n';) {
        address += c;
    }
    close(fds[0]);
    if (address.empty()) {
        kill(daemon, SIGTERM);
        waitpid(daemon, nullptr, 0);
        GTEST_SKIP() << "dbus-daemon is not installed (Debian: dbus-daemon)";
    }
    // Set before the monitor is forked and before KdeMouse is used, so both find the private bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    const std::string seen = dir.File("monitor");
    const pid_t monitor = fork();
    if (monitor == 0) {
        const int out = open(seen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        execlp("dbus-monitor", "dbus-monitor", "--session", "type='signal',path='/KGlobalSettings'",
               "type='signal',path='/kdeglobals'", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Its own name comes first, once it listens.
    EXPECT_TRUE(
        WaitUntil([&] { return ReadText(seen).find("NameAcquired") != std::string::npos; }));

    KdeMouse kde(dir.File("config"));
    // A bus keeps no signals for late listeners, so the change is made only after the monitor has
    // reported in.
    ASSERT_TRUE(kde.SetDoubleClickTime(650));
    EXPECT_TRUE(WaitUntil([&] {
        const std::string text = ReadText(seen);
        return text.find("interface=org.kde.kconfig.notify; member=ConfigChanged") !=
               std::string::npos;
    })) << ReadText(seen);
    // Nothing waits for notifyChange itself: the text is read once after ConfigChanged has shown
    // up, which counts on notifyChange being sent first.
    const std::string text = ReadText(seen);
    const auto notify = text.find("interface=org.kde.KGlobalSettings; member=notifyChange");
    ASSERT_NE(notify, std::string::npos) << text;
    // SettingsChanged, of the mouse.
    EXPECT_NE(text.find("int32 3\n   int32 0", notify), std::string::npos) << text;
    EXPECT_NE(text.find("DoubleClickInterval"), std::string::npos) << text;

    for (const pid_t pid : {monitor, daemon}) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

}  // namespace
