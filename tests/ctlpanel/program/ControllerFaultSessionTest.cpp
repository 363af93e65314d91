// The real ctlpanel with a controller that goes from the bus or stops
// answering while the user works: pulled through the simulated bus's control
// pipe, or scripted to refuse its reads. The user's input comes by keyboard,
// since on the simulated bus a left button held down is a touch.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ProgramFixture.h"
#include "support/XClient.h"

namespace {

using namespace std::chrono_literals;
using namespace program_test;

// The controller at 1-1 with its factory settings and a touch script, and a
// keyboard at 1-2.
std::string Bus(const std::string& touches) {
    return "[controller]\nport = 1-1\nproduct-string = Touch Controller\n" + touches +
           "[device]\nport = 1-2\n";
}

// The validation's read, then the finger held on the panel as the
// calibration starts, for as long as any test runs.
const std::string HeldAtStart = "touch = 0 0 up\ntouch = 300 300 down 100000000\n";

std::string ErrorBox(const std::string& title, const std::string& text) {
    return "beep\nbox\t" + title + "\t" + text + "\t4112\t1\n";
}

class ControllerFaultSessionTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        UseCornerCalibration();
    }

    // With real message boxes on the screen when realBoxes.
    void Launch(const std::string& bus, bool realBoxes = false) {
        std::ofstream(dir.File("bus.ini")) << bus;
        Environment environment = {{"TOUCHSCREEN_SIM", dir.File("bus.ini")},
                                   {"TOUCHSCREEN_SIM_LOG", dir.File("reports.log")},
                                   {"TOUCHSCREEN_SIM_CONTROL", dir.File("control")}};
        if (realBoxes) {
            environment.emplace_back("TOUCHSCREEN_BOXES", "");
        }
        program = Start(environment);
        client = std::make_unique<XClient>(Display());
        ASSERT_TRUE(client->Connected());
    }

    // A line to the simulated bus, as scripts/simctl sends it; back once the
    // program has read it from the pipe.
    void Tell(const std::string& command) {
        const std::string pipe = dir.File("control");
        struct stat st {};
        ASSERT_TRUE(XClient::WaitUntil([&] {
            return ::stat(pipe.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
        })) << "the program made no control pipe";
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const std::string line = command + "\n";
        EXPECT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        // What the pipe holds, the program has not read yet.
        EXPECT_TRUE(XClient::WaitUntil([&] {
            int unread = -1;
            return ::ioctl(fd, FIONREAD, &unread) == 0 && unread == 0;
        })) << "the program did not read \""
            << command << "\"";
        ::close(fd);
    }

    std::optional<XClient::Window> WaitForOnly(Size size,
                                               std::chrono::milliseconds timeout = GenerousWait) {
        return ProgramFixture::WaitForOnly(*client, size, timeout);
    }

    // The first controller chosen by keyboard and validated: the main window.
    std::optional<XClient::Window> Validate(std::chrono::seconds timeout = 20s) {
        return ValidateControllerByKeyboard(*client, timeout);
    }

    // A case of a table on a program of its own, with no boxes or reports
    // left from the case before; the main window, focused.
    std::optional<XClient::Window> RelaunchToTheMainWindow(const std::string& bus) {
        StopStarted();
        std::filesystem::remove(dir.File("boxes"));
        std::filesystem::remove(dir.File("reports.log"));
        Launch(bus);
        if (HasFatalFailure()) {
            return std::nullopt;
        }
        std::optional<XClient::Window> main = Validate();
        if (main && !client->Focus(*main)) {
            ADD_FAILURE() << "the main window could not be focused";
            return std::nullopt;
        }
        return main;
    }

    // The device dialog, back with an empty list.
    std::optional<XClient::Window> ExpectDeviceDialogWithoutControllers() {
        std::optional<XClient::Window> dialog = WaitForOnly(DeviceDialog);
        if (!dialog) {
            return dialog;
        }
        EXPECT_TRUE(XClient::WaitUntil([&] {
            return FirstListLine::Count(FirstListLine::Of(*client, *dialog), FirstListLine::Dark) ==
                   0;
        })) << "the list still names a controller";
        return dialog;
    }

    std::string Boxes() const { return ReadText(dir.File("boxes")); }

    // The values of the calibration actions the controller received, in order.
    std::vector<int> Actions() const {
        std::vector<int> values;
        const std::string start = "sim:1-1:0 set 0081";
        for (const std::string& line : Lines(Log())) {
            if (line.rfind(start, 0) == 0) {
                values.push_back(std::stoi(line.substr(start.size() + 4, 2), nullptr, 16));
            }
        }
        return values;
    }
    // The calibration writes the controller received.
    std::size_t CalibrationWrites() const {
        std::size_t n = 0;
        for (const std::string& line : Lines(Log())) {
            n += line.rfind("sim:1-1:0 set 0001", 0) == 0 ? 1 : 0;
        }
        return n;
    }
    // Ends the program, whose report log is then whole.
    bool EndThroughTheWindow(const XClient::Window& w) {
        return CloseAndWaitForTheEnd(*client, w, program);
    }

    std::unique_ptr<XClient> client;
    pid_t program = 0;
};

// Pulled while the main window shows: the device dialog comes back at once,
// listing what is left; a keyboard pulled before changes nothing. Plugged
// back in, the controller is chosen again and the main window returns.
TEST_P(ControllerFaultSessionTest, AControllerPulledUnderTheMainWindowBringsBackTheDeviceDialog) {
    Launch(Bus("touch = 0 0 up\n"));
    ASSERT_TRUE(Validate());

    Tell("unplug 1-2");
    // Nothing shows that the program has passed over the change; it has had
    // the time to act on it.
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(WaitForOnly(MainWindow));

    Tell("unplug 1-1");
    ASSERT_TRUE(ExpectDeviceDialogWithoutControllers());
    EXPECT_EQ(Boxes(), "");

    Tell("plug 1-1");
    ASSERT_TRUE(Validate());
    EXPECT_EQ(Boxes(), "");
    EXPECT_TRUE(Running(program));
}

// Pulled while another window is up: that window ends as it does when the
// controller goes, and the device dialog comes in place of the main window.
TEST_P(ControllerFaultSessionTest, AControllerPulledUnderAnotherWindowLeadsToTheDeviceDialog) {
    const auto type = [this](std::vector<std::uint32_t> keys,
                             std::vector<std::uint32_t> modifiers = {}) {
        return [this, keys, modifiers](const XClient::Window&) {
            for (std::uint32_t key : keys) {
                client->Type(key, modifiers);
            }
        };
    };
    const struct {
        const char* name;
        std::function<void(const XClient::Window& main)> open;
        Size size;
        std::function<void(const XClient::Window& window)> change;  // before the pull
        std::string heardFirst;  // a report the controller must have had before the pull
        std::function<void(const XClient::Window& window)> close;  // after it; none: it closes
        std::string boxes;
    } cases[] = {
        // Its wait for the lift-off began with action 3.
        {"calibration, finger held at the start",
         type({'c'}, {Alt}),
         Screen,
         {},
         "sim:1-1:0 set 0081000003",
         {},
         ErrorBox("TouchScreen Calibration", "Fail to Read From USB Device! ( Error: 13h )")},
        {"power save, OK after a change", type({'p'}, {Alt}), PowerSave, type({Tab, PageUp}), "",
         type({'o'}, {Alt}),
         ErrorBox("Tactilis Console", "Fail to Write To USB Device! ( Error: 13h )")},
        // OK's write fails as Apply's did: the user has been told once.
        {"power save, Apply then OK after a change", type({'p'}, {Alt}), PowerSave,
         type({Tab, PageUp}), "",
         [this](const XClient::Window&) {
             client->Type('a', {Alt});
             ASSERT_TRUE(XClient::WaitUntil([&] { return !Boxes().empty(); }));
             client->Type('o', {Alt});
         },
         ErrorBox("Tactilis Console", "Fail to Write To USB Device! ( Error: 13h )")},
        // Its drag-and-drop mode reached the controller and cannot be taken back.
        {"drawing test",
         [this](const XClient::Window& m) { OpenDrawingTest(*client, m); },
         Screen,
         {},
         "sim:1-1:0 set 0003",
         type({'x'}, {Alt}),
         ErrorBox("Tactilis Console", "Fail to Write To USB Device! ( Error: 13h )")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<XClient::Window> main = RelaunchToTheMainWindow(Bus(HeldAtStart));
        ASSERT_TRUE(main);
        c.open(*main);
        std::optional<XClient::Window> window = WaitForOnly(c.size);
        ASSERT_TRUE(window);
        client->Focus(*window);
        if (c.change) {
            c.change(*window);
        }
        if (!c.heardFirst.empty()) {
            ASSERT_TRUE(XClient::WaitUntil([&] {
                const std::vector<std::string> lines = Lines(Log());
                return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                    return line.rfind(c.heardFirst, 0) == 0;
                });
            })) << Log();
        }

        Tell("unplug 1-1");
        if (c.close) {
            // The window is left to the user, who closes it when done; it
            // has had the time to go if it were to.
            std::this_thread::sleep_for(1500ms);
            ASSERT_TRUE(WaitForOnly(c.size));
            EXPECT_EQ(Boxes(), "");
            client->Focus(*window);
            c.close(*window);
        }
        const std::optional<XClient::Window> dialog = ExpectDeviceDialogWithoutControllers();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(Boxes(), c.boxes);
        ASSERT_TRUE(EndThroughTheWindow(*dialog));
        EXPECT_EQ(CalibrationWrites(), 0u) << Log();
    }
}

// A controller still on the bus that stops answering while a lift-off is
// awaited: one refused read is passed over and the run completes; reads
// refused on and on end the run with the read box and nothing written, and
// the main window comes back with the same controller.
TEST_P(ControllerFaultSessionTest, ACalibrationGivesUpOnAControllerThatKeepsRefusing) {
    const std::string heldThenRefusing =
        "touch = 0 0 up\ntouch = 300 300 down 5\ntouch = refuse 71\n";
    const std::string pointThenRefusing =
        "touch = 0 0 up\ntouch = 0 0 up\ntouch = 20 30 down\ntouch = 20 30 down\n"
        "touch = 20 30 down\ntouch = refuse 71\n";
    const std::string oneRefusedAtStart =
        "touch = 0 0 up\ntouch = 300 300 down 5\ntouch = refuse 71 1\ntouch = 300 300 down 5\n" +
        CornerTaps;
    const std::string readBox =
        ErrorBox("TouchScreen Calibration", "Fail to Read From USB Device! ( Error: 47h )");
    const struct {
        const char* name;
        std::string touches;
        std::string boxes;
        std::vector<int> actions;
        std::size_t writes;
    } cases[] = {
        {"refused for ever at the start", heldThenRefusing, readBox, {3}, 0},
        {"refused for ever after the first point", pointThenRefusing, readBox, {5, 4}, 0},
        {"one refused at the start",
         oneRefusedAtStart,
         "box\tTouchScreen Calibration\tCALIBRATION IS COMPLETE.\\r\\rFor test, touch on the "
         "screen and check cursor position.\\rTo save new calibration, click Yes button.\\rTo "
         "restore old calibration, click No button.\t4132\t6\n",
         {3, 5, 5, 5, 5, 0},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RelaunchToTheMainWindow(Bus(c.touches)));
        ASSERT_TRUE(client->Type('c', {Alt}));

        EXPECT_TRUE(XClient::WaitUntil([&] { return Boxes() == c.boxes; }, 10s)) << Boxes();
        // The controller is still there: the main window, not the device dialog.
        const std::optional<XClient::Window> main = WaitForOnly(MainWindow);
        ASSERT_TRUE(main);
        EXPECT_TRUE(Running(program));
        ASSERT_TRUE(EndThroughTheWindow(*main));
        EXPECT_EQ(Actions(), c.actions) << Log();
        EXPECT_EQ(CalibrationWrites(), c.writes) << Log();
    }
}

// The controller pulled while a point's countdown runs: the countdown
// stops before the read box comes, and nothing moves behind the box while
// it waits for the user.
TEST_P(ControllerFaultSessionTest, TheCountdownStandsStillBehindTheReadBox) {
    Launch(Bus("touch = 0 0 up\n"), true);
    std::optional<XClient::Window> main = Validate();
    ASSERT_TRUE(main);
    ASSERT_TRUE(client->Focus(*main));
    ASSERT_TRUE(client->Type('c', {Alt}));
    const std::optional<XClient::Window> calibration = WaitForOnly(Screen);
    ASSERT_TRUE(calibration);
    // The countdown has begun to fill.
    std::this_thread::sleep_for(1500ms);

    Tell("unplug 1-1");
    std::optional<XClient::Window> box;
    ASSERT_TRUE(XClient::WaitUntil([&] {
        for (const XClient::Window& w : client->Shown()) {
            if (w.title == "TouchScreen Calibration") {
                box = w;
            }
        }
        return box.has_value();
    })) << Describe(client->Shown());
    // What the calibration shows around the box, with room for a frame.
    const auto around = [&] {
        XClient::Pixels pixels = client->Grab(*calibration, 0, 0, Screen.width, Screen.height);
        const int margin = 40;
        for (int y = std::max(0, box->y - margin);
             y < std::min(Screen.height, box->y + box->height + margin); ++y) {
            for (int x = std::max(0, box->x - margin);
                 x < std::min(Screen.width, box->x + box->width + margin); ++x) {
                pixels[static_cast<std::size_t>(y * Screen.width + x)] = 0;
            }
        }
        return pixels;
    };
    // Painted once the box is up.
    std::this_thread::sleep_for(500ms);
    const XClient::Pixels first = around();
    ASSERT_EQ(first.size(), static_cast<std::size_t>(Screen.width * Screen.height));
    // Two ticks of the countdown.
    std::this_thread::sleep_for(2500ms);
    EXPECT_TRUE(around() == first) << "the calibration changed behind the box";

    ASSERT_TRUE(client->Focus(*box));
    ASSERT_TRUE(client->Type(Return));
    ASSERT_TRUE(ExpectDeviceDialogWithoutControllers());
}

INSTANTIATE_TEST_SUITE_P(Sessions, ControllerFaultSessionTest, BothSessions, SessionParamName);

}  // namespace
