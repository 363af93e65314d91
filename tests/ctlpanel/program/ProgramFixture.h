#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "controller/link/ControllerLink.h"
#include "packaging/InstallRecordTemplate.h"
#include "support/BothSessions.h"
#include "support/DesktopRequired.h"
#include "support/KeySyms.h"
#include "support/ReadText.h"
#include "support/TempDir.h"
#include "support/XClient.h"
#include "support/Xvfb.h"

namespace program_test {

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The calibration values and direction of a calibration write as the
// simulated controller's log shows it; nothing for another line.
inline std::optional<controller::link::CalibrationSection> CalibrationWrite(
    const std::string& line) {
    const std::string start = "sim:1-1:0 set 0001";
    if (line.rfind(start, 0) != 0 || line.size() < start.size() + 26) {
        return std::nullopt;
    }
    const auto byte = [&](std::size_t i) { return std::stoi(line.substr(i, 2), nullptr, 16); };
    const auto at = [&](int field) {
        const std::size_t i = start.size() + 4 * static_cast<std::size_t>(field);
        return static_cast<std::int16_t>(byte(i) | byte(i + 2) << 8);
    };
    controller::link::CalibrationSection values;
    values.CalLeft = at(0);
    values.CalCenterX = at(1);
    values.CalRight = at(2);
    values.CalTop = at(3);
    values.CalCenterY = at(4);
    values.CalBottom = at(5);
    values.CalDirection = static_cast<std::uint8_t>(byte(start.size() + 24));
    return values;
}

enum class Program { Ctlpanel, Autoapply };

// The simulated bus's touch script for a corners' calibration: the four
// corners, each held still for three samples, then lifted.
inline const std::string CornerTaps =
    "touch = 0 0 up\ntouch = 20 30 down\ntouch = 20 30 down\ntouch = 20 30 down\n"
    "touch = 0 0 up\ntouch = 1000 32 down\ntouch = 1000 32 down\ntouch = 1000 32 down\n"
    "touch = 0 0 up\ntouch = 1002 990 down\ntouch = 1002 990 down\ntouch = 1002 990 down\n"
    "touch = 0 0 up\ntouch = 22 994 down\ntouch = 22 994 down\ntouch = 22 994 down\n"
    "touch = 0 0 up\n";

// The windows are laid out in twips, 15 to a pixel on these servers.
constexpr int Px(int twips) {
    return twips / 15;
}

struct Size {
    int width, height;
};
constexpr Size DeviceDialog{Px(6645), Px(5445)}, MainWindow{Px(6645), Px(4920)},
    FeedbackSound{Px(6540), Px(5085)}, VirtualButton{Px(6645), Px(5445)},
    PowerSave{Px(6615), Px(5445)}, About{Px(6975), Px(2880)}, Editor{Px(6495), Px(5295)},
    Screen{640, 480};

using namespace keysym;

inline std::string Describe(const std::vector<XClient::Window>& windows) {
    std::string text = std::to_string(windows.size()) + " window(s) shown:";
    for (const XClient::Window& w : windows) {
        text += " \"" + w.title + "\" " + std::to_string(w.width) + "x" + std::to_string(w.height) +
                "+" + std::to_string(w.x) + "+" + std::to_string(w.y);
    }
    return text;
}

// The real programs on a private X server, without a window manager or under
// openbox as the test's parameter says, on the simulated bus, with an
// installation record and registries, boxes and lock of their own.
//
// A new end-to-end test runs in both kinds of session by being a TEST_P of
// this fixture (or of one derived from it) and instantiating its suite once:
//
//   INSTANTIATE_TEST_SUITE_P(Sessions, MyTest, BothSessions, SessionParamName);
class ProgramFixture : public testing::TestWithParam<SessionKind> {
protected:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    void SetUp() override {
        session = std::make_unique<DesktopSession>(GetParam());
        if (!HaveDesktop(*session)) {
            return;
        }
        // The record the install step writes, so that what a fresh install
        // gets is what these tests run on.
        std::ofstream(dir.File("machine.reg")) << packaging::InstallRecordText(dir.Path().string());
    }
    void TearDown() override { StopStarted(); }

    // The installation record asks for the corners' calibration.
    void UseCornerCalibration() {
        std::ofstream(dir.File("machine.reg"), std::ios::app)
            << "\"CalibrationMode\"=dword:00000000\n";
    }

    // Ends every program the test started, so that the next can start afresh.
    void StopStarted() {
        for (pid_t pid : started) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        started.clear();
    }

    const std::string& Display() const { return session->Display(); }
    // The reports the simulated bus logged, for a program started with
    // TOUCHSCREEN_SIM_LOG naming dir's reports.log.
    std::string Log() const { return ReadText(dir.File("reports.log")); }
    bool UnderWindowManager() const { return GetParam() == SessionKind::Openbox; }

    pid_t Start(const Environment& more = {}, Program program = Program::Ctlpanel,
                const std::vector<std::string>& arguments = {}) {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", Display().c_str(), 1);
            unsetenv("QT_QPA_PLATFORM");
            setenv("GSETTINGS_BACKEND", "memory", 1);
            setenv("TOUCHSCREEN_HID", "sim", 1);
            setenv("TOUCHSCREEN_MACHINE_REGISTRY", dir.File("machine.reg").c_str(), 1);
            setenv("TOUCHSCREEN_USER_REGISTRY", dir.File("user.reg").c_str(), 1);
            setenv("TOUCHSCREEN_SESSION_DIR", dir.Path().c_str(), 1);
            setenv("TOUCHSCREEN_BOXES", dir.File("boxes").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
            for (const auto& [name, value] : more) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            const char* binary =
                std::getenv(program == Program::Autoapply ? "AUTOAPPLY_BINARY" : "CTLPANEL_BINARY");
            std::vector<char*> argv = {const_cast<char*>(binary)};
            for (const std::string& a : arguments) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            execv(binary, argv.data());
            _exit(127);
        }
        started.push_back(pid);
        return pid;
    }

    // Waits for a started program to end; false if it is still running when
    // the time is up.
    bool Ended(pid_t pid, int& status, std::chrono::seconds timeout = std::chrono::seconds(20)) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        pid_t done = 0;
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (done != pid) {
            return false;
        }
        std::erase(started, pid);
        return true;
    }
    bool Running(pid_t pid) {
        int status = 0;
        return !Ended(pid, status, std::chrono::seconds(0));
    }

    // Ends ctlpanel as its user may, by a close request to the main window
    // or the device dialog, which take it as their Exit. The simulated bus
    // writes out its report log as the program ends, so Log() is then whole.
    bool CloseAndWaitForTheEnd(XClient& x, const XClient::Window& w, pid_t pid) {
        x.RequestClose(w);
        int status = -1;
        if (!Ended(pid, status)) {
            ADD_FAILURE() << "the close request did not end the program";
            return false;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        return true;
    }

    // The window of this size, once it is the only one shown.
    std::optional<XClient::Window> WaitForOnly(XClient& x, Size size,
                                               std::chrono::milliseconds timeout = GenerousWait) {
        std::optional<XClient::Window> found;
        XClient::WaitUntil(
            [&] {
                const std::vector<XClient::Window> shown = x.Shown();
                if (shown.size() == 1 && shown[0].width == size.width &&
                    shown[0].height == size.height) {
                    found = shown[0];
                }
                return found.has_value();
            },
            timeout);
        if (!found) {
            ADD_FAILURE() << "waiting for a window of " << size.width << "x" << size.height << "; "
                          << Describe(x.Shown()) << "; boxes: " << ReadText(dir.File("boxes"));
        }
        return found;
    }

    // The device list's first line as the screen shows it.
    struct FirstListLine {
        static constexpr int left = Px(960) + 4, top = Px(2340) + 3, width = 200, height = 10;
        static std::size_t Count(const XClient::Pixels& pixels, bool (*is)(std::uint32_t)) {
            std::size_t n = 0;
            for (std::uint32_t p : pixels) {
                n += is(p) ? 1 : 0;
            }
            return n;
        }
        static bool Channels(std::uint32_t p, bool (*is)(std::uint32_t)) {
            return is(p & 0xff) && is(p >> 8 & 0xff) && is(p >> 16 & 0xff);
        }
        // Text is dark; an unchosen line is white or nearly (a window manager's
        // focus shows the current line lightly tinted), a chosen one is not.
        static bool Dark(std::uint32_t p) {
            return Channels(p, [](std::uint32_t c) { return c < 0x80; });
        }
        static bool Light(std::uint32_t p) {
            return Channels(p, [](std::uint32_t c) { return c >= 0xd0; });
        }
        static XClient::Pixels Of(XClient& x, const XClient::Window& dialog) {
            return x.Grab(dialog, left, top, width, height);
        }
    };

    // Waits until the device dialog lists a controller on its first line,
    // not chosen. The list is filled when the dialog is activated, which a
    // window manager does in its own time.
    bool WaitForListing(XClient& x, const XClient::Window& dialog,
                        std::chrono::milliseconds timeout = GenerousWait) {
        const bool listed = XClient::WaitUntil(
            [&] {
                const XClient::Pixels pixels = FirstListLine::Of(x, dialog);
                return FirstListLine::Count(pixels, FirstListLine::Dark) > 0 &&
                       FirstListLine::Count(pixels, FirstListLine::Light) * 2 > pixels.size();
            },
            timeout);
        if (!listed) {
            ADD_FAILURE() << "the device dialog never listed a controller";
        }
        return listed;
    }

    // A click on the device dialog's first line, on its text.
    static bool ClickFirstLine(XClient& x, const XClient::Window& dialog,
                               const std::vector<std::uint32_t>& modifiers = {}) {
        return x.Click(dialog, FirstListLine::left + 36, FirstListLine::top + 5, 1, modifiers);
    }

    // The drawing test's hidden gesture: a right click on Exit with Shift,
    // Ctrl and Alt held.
    static bool OpenDrawingTest(XClient& x, const XClient::Window& main) {
        return x.Click(main, Px(5160 + 975 / 2), Px(3900 + 435 / 2), 3, {Shift, Control, Alt});
    }

    // Clicks the device dialog's first line once the dialog has listed it,
    // and waits for it to show chosen.
    bool ChooseFirstController(XClient& x, const XClient::Window& dialog) {
        if (!WaitForListing(x, dialog)) {
            return false;
        }
        ClickFirstLine(x, dialog);
        const auto chosen = [&] {
            const XClient::Pixels pixels = FirstListLine::Of(x, dialog);
            return FirstListLine::Count(pixels, FirstListLine::Light) * 2 < pixels.size();
        };
        if (!XClient::WaitUntil(chosen)) {
            ADD_FAILURE() << "the click did not choose the line";
            return false;
        }
        return true;
    }

    // The device dialog, then the main window after a validation.
    std::optional<XClient::Window> ValidateController(XClient& x) {
        std::optional<XClient::Window> dialog =
            WaitForOnly(x, DeviceDialog, std::chrono::seconds(20));
        if (!dialog || !x.Focus(*dialog)) {
            ADD_FAILURE() << "no device dialog to validate in";
            return std::nullopt;
        }
        if (!ChooseFirstController(x, *dialog)) {
            return std::nullopt;
        }
        if (!x.Type('o', {Alt})) {
            ADD_FAILURE() << "OK could not be typed";
            return std::nullopt;
        }
        return WaitForOnly(x, MainWindow);
    }

    // The same by keyboard only, for a controller whose touches are
    // scripted: on the simulated bus a left button held down is a touch,
    // which would replace them.
    std::optional<XClient::Window> ValidateControllerByKeyboard(
        XClient& x, std::chrono::seconds timeout = std::chrono::seconds(20)) {
        std::optional<XClient::Window> dialog = WaitForOnly(x, DeviceDialog, timeout);
        if (!dialog || !x.Focus(*dialog)) {
            ADD_FAILURE() << "no device dialog to validate in";
            return std::nullopt;
        }
        if (!WaitForListing(x, *dialog)) {
            return std::nullopt;
        }
        if (!x.Type(Down) || !x.Type(Space) || !x.Type('o', {Alt})) {
            ADD_FAILURE() << "the keys choosing the first line and OK could not be typed";
            return std::nullopt;
        }
        return WaitForOnly(x, MainWindow);
    }

    std::unique_ptr<DesktopSession> session;
    TempDir dir;
    std::vector<pid_t> started;
};

}  // namespace program_test
