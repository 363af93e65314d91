// The real ctlpanel on a desk of two monitors side by side (Xorg with the
// dummy driver: DUMMY0 at 0,0 and DUMMY1 at 1024,0, both 1024 x 768), the
// simulated panel on DUMMY1 and the pointer standing in for its finger
// through XTest. The XTEST pointer is given the properties of the panel's
// libinput device, as this server has no device of a touch panel; the way
// from a real device node to its controller is the matcher's own tests'.

#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ProgramFixture.h"
#include "controller/calibration/CalibrationValues.h"
#include "ctlpanel/calibration/ScreenGeometry.h"
#include "platform/sim/PanelWiring.h"
#include "support/XClient.h"
#include "support/XorgDummy.h"

namespace {

using namespace std::chrono_literals;
using namespace program_test;

constexpr int Left = 0, Right = 1024, MonitorWidth = 1024, MonitorHeight = 768;
constexpr std::uint32_t Red = 0xff0000, White = 0xffffff;

std::string CalibrationWrite(const std::string& log) {
    for (const std::string& line : Lines(log)) {
        if (line.rfind("sim:1-1:0 set 0001", 0) == 0) {
            return line;
        }
    }
    return {};
}

// The calibration write a corners' calibration sends when the marks of a
// 1024 x 768 screen are touched at their centres: the arithmetic's values,
// in the bytes of the report as read with them replaced.
controller::link::CalibrationSection ExpectedFor1024x768() {
    const auto area = ctlpanel::calibration::MeasureSurface(MonitorWidth, MonitorHeight);
    controller::calibration::Readings corners;
    for (std::int16_t point = 1; point <= 4; ++point) {
        const auto mark = ctlpanel::calibration::CrossMarkOf(point, area);
        const platform::sim::RawPoint raw = platform::sim::RawFromScreen(
            mark->LineX / double(MonitorWidth - 1), mark->LineY / double(MonitorHeight - 1), 0);
        corners.SampleX[static_cast<std::size_t>(point)] = raw.X;
        corners.SampleY[static_cast<std::size_t>(point)] = raw.Y;
    }
    controller::link::CalibrationSection values;
    controller::calibration::ComputeCornerCalibration(corners, MonitorWidth, MonitorHeight, values);
    return values;
}

class TwoMonitorSessionTest : public ProgramFixture {
protected:
    void SetUp() override {
        if (!xorg.Ready()) {
            const char* required = std::getenv("TOUCHSCREEN_REQUIRE_DESKTOP");
            if (required != nullptr && std::string(required) == "1") {
                FAIL() << xorg.Failure() << " (TOUCHSCREEN_REQUIRE_DESKTOP=1)";
            }
            GTEST_SKIP() << xorg.Failure();
        }
        ASSERT_TRUE(xorg.SetOutputs({{"DUMMY0", MonitorWidth, MonitorHeight, Left, 0,
                                      platform::desktop::Rotation::Normal, false, false, true},
                                     {"DUMMY1", MonitorWidth, MonitorHeight, Right, 0}}))
            << xorg.Failure();
        session = std::make_unique<DesktopSession>(GetParam(), xorg.Display());
        if (!HaveDesktop(*session)) {
            return;
        }
        pointer = xorg.PoseAsLibinputDevice({"/dev/input/event-test", 0x16fd, 0x5453, {}});
        ASSERT_NE(pointer, 0) << xorg.Failure();
        std::ofstream(dir.File("machine.reg")) << packaging::InstallRecordText(dir.Path().string());
        UseCornerCalibration();
        std::ofstream(dir.File("bus.ini")) << "[controller]\nport = 1-1\n"
                                              "product-string = Touch Controller\n"
                                              "monitor = DUMMY1\n";
    }

    // The session (its window manager) before the server it runs on.
    void TearDown() override {
        ProgramFixture::TearDown();
        session.reset();
    }

    // realBoxes: the program's own boxes on the screen instead of a script.
    void Launch(bool realBoxes = false) {
        std::vector<std::pair<std::string, std::string>> environment{
            {"TOUCHSCREEN_SIM", dir.File("bus.ini")},
            {"TOUCHSCREEN_SIM_LOG", dir.File("reports.log")}};
        if (realBoxes) {
            environment.emplace_back("TOUCHSCREEN_BOXES", "");
        }
        program = Start(environment);
        client = std::make_unique<XClient>(Display());
        ASSERT_TRUE(client->Connected());
    }

    // The shown window that covers the monitor at left, when there is one.
    std::optional<XClient::Window> Covering(int left) {
        for (const XClient::Window& w : client->Shown()) {
            if (w.x == left && w.y == 0 && w.width == MonitorWidth && w.height == MonitorHeight) {
                return w;
            }
        }
        return std::nullopt;
    }
    // A prompt to touch the monitor lights it white to its corners.
    bool Lit(const XClient::Window& prompt) {
        const XClient::Pixels corner = client->Grab(prompt, 2, 2, 1, 1);
        return corner.size() == 1 && corner[0] == White;
    }
    // Waits for the monitor's turn, past the allowance in which a touch
    // still counts for the turn before, and touches it a while.
    bool TouchInItsTurn(int left) {
        for (int tries = 0; tries < 3; ++tries) {
            std::optional<XClient::Window> prompt;
            if (!XClient::WaitUntil([&] { return (prompt = Covering(left)) && Lit(*prompt); },
                                    10s)) {
                break;
            }
            std::this_thread::sleep_for(400ms);
            if (!Lit(*prompt)) {
                // Seen late in its turn: the next round.
                XClient::WaitUntil([&] { return !Lit(*prompt); }, 5s);
                continue;
            }
            const bool pressed =
                client->PressAt(prompt->x + MonitorWidth / 2, prompt->y + MonitorHeight / 2);
            std::this_thread::sleep_for(150ms);
            return client->Release() && pressed;
        }
        ADD_FAILURE() << "the monitor at " << left << " was not touched in its turn; "
                      << Describe(client->Shown());
        return false;
    }

    // Each corner's mark touched at its centre as the screen shows it, held
    // until the run has had it.
    bool TouchTheCorners(const XClient::Window& screen) {
        const auto area = ctlpanel::calibration::MeasureSurface(MonitorWidth, MonitorHeight);
        for (std::int16_t point = 1; point <= 4; ++point) {
            const auto mark = ctlpanel::calibration::CrossMarkOf(point, area);
            const auto red = [&] {
                const XClient::Pixels p = client->Grab(screen, mark->X2, mark->Y2, 1, 1);
                return p.size() == 1 && p[0] == Red;
            };
            if (!XClient::WaitUntil(red, 10s)) {
                ADD_FAILURE() << "no mark " << point;
                return false;
            }
            client->PressAt(screen.x + mark->LineX, screen.y + mark->LineY);
            // Accepted, the mark goes.
            const bool taken = XClient::WaitUntil([&] { return !red(); }, 10s);
            client->Release();
            if (!taken) {
                ADD_FAILURE() << "mark " << point << " was not taken";
                return false;
            }
        }
        return true;
    }

    // The XTEST pointer over the whole desktop again, for the test's own
    // clicks: mapped onto DUMMY1 it could not reach DUMMY0 any more.
    bool Unmapped() {
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        xcb_generic_error_t* error = xcb_request_check(
            xorg.Connection(),
            xcb_input_xi_change_property_checked(
                xorg.Connection(), static_cast<xcb_input_device_id_t>(pointer),
                XCB_PROP_MODE_REPLACE, 32,
                platform::desktop::InternAtom(xorg.Connection(),
                                              "Coordinate Transformation Matrix"),
                platform::desktop::InternAtom(xorg.Connection(), "FLOAT"), 9, identity));
        std::free(error);
        return error == nullptr;
    }

    std::optional<std::vector<float>> Matrix() {
        return xorg.FloatProperty(pointer, "Coordinate Transformation Matrix");
    }

    XorgDummy xorg;
    int pointer = 0;
    std::unique_ptr<XClient> client;
    pid_t program = 0;
};

TEST_P(TwoMonitorSessionTest, TheCalibrationFindsThePanelsMonitorWithOneTouchAndMapsItThere) {
    // The question after the calibration, and the break of the second one.
    std::ofstream(dir.File("boxes")) << "answer Yes\nanswer Yes\n";
    Launch();
    std::optional<XClient::Window> main = ValidateControllerByKeyboard(*client);
    ASSERT_TRUE(main);
    ASSERT_TRUE(client->Focus(*main));
    ASSERT_TRUE(client->Type('c', {Alt}));

    // A touch of the other monitor in its turn is no touch of the panel.
    ASSERT_TRUE(TouchInItsTurn(Left));
    ASSERT_TRUE(TouchInItsTurn(Right));

    std::optional<XClient::Window> screen;
    ASSERT_TRUE(XClient::WaitUntil(
        [&] {
            const auto shown = client->Shown();
            return shown.size() == 1 && (screen = Covering(Right)).has_value();
        },
        10s))
        << "the calibration is not on DUMMY1 alone; " << Describe(client->Shown());
    EXPECT_EQ(screen->title, "Calibration");
    ASSERT_TRUE(TouchTheCorners(*screen));

    main = WaitForOnly(*client, MainWindow, 20s);
    ASSERT_TRUE(main);
    std::string write;
    ASSERT_TRUE(XClient::WaitUntil([&] { return !(write = CalibrationWrite(Log())).empty(); }, 5s))
        << Log();
    controller::link::CalibrationSection expected = ExpectedFor1024x768();
    const controller::link::CalibrationSection written = *program_test::CalibrationWrite(write);
    expected.CalDirection = written.CalDirection;
    EXPECT_EQ(written, expected) << write;

    const std::vector<float> ontoDummy1 = {0.5f, 0, 0.5f, 0, 1, 0, 0, 0, 1};
    EXPECT_TRUE(XClient::WaitUntil([&] { return Matrix() == ontoDummy1; }, 5s))
        << "the pointer is not mapped onto DUMMY1";
    ASSERT_TRUE(Unmapped());

    // Kept: the next calibration opens on DUMMY1 at once.
    ASSERT_TRUE(client->Focus(*main));
    ASSERT_TRUE(client->Type('c', {Alt}));
    ASSERT_TRUE(XClient::WaitUntil(
        [&] { return client->Shown().size() == 1 && (screen = Covering(Right)).has_value(); }, 10s))
        << Describe(client->Shown());
    ASSERT_TRUE(client->Focus(*screen));
    ASSERT_TRUE(client->Type(Escape));
    main = WaitForOnly(*client, MainWindow);
    ASSERT_TRUE(main);

    // So does the drawing test.
    ASSERT_TRUE(client->Focus(*main));
    ASSERT_TRUE(OpenDrawingTest(*client, *main));
    std::optional<XClient::Window> test;
    EXPECT_TRUE(XClient::WaitUntil(
        [&] { return client->Shown().size() == 1 && (test = Covering(Right)).has_value(); }, 10s))
        << Describe(client->Shown());
}

// The desktop's own calibration on the device would apply the controller's
// a second time: the user is told after the calibration, with what to remove.
TEST_P(TwoMonitorSessionTest, ADesktopCalibrationOnThePanelIsToldOnceTheCalibrationIsKept) {
    ASSERT_NE(xorg.PoseAsLibinputDevice({"/dev/input/event-test", 0x16fd, 0x5453,
                                         std::array<float, 9>{1.1f, 0, 0, 0, 1, 0, 0, 0, 1}}),
              0)
        << xorg.Failure();
    Launch();
    const std::optional<XClient::Window> main = ValidateControllerByKeyboard(*client);
    ASSERT_TRUE(main);
    ASSERT_TRUE(client->Focus(*main));
    ASSERT_TRUE(client->Type('c', {Alt}));
    ASSERT_TRUE(TouchInItsTurn(Right));
    std::optional<XClient::Window> screen;
    ASSERT_TRUE(XClient::WaitUntil(
        [&] { return client->Shown().size() == 1 && (screen = Covering(Right)).has_value(); },
        10s));
    ASSERT_TRUE(TouchTheCorners(*screen));
    ASSERT_TRUE(WaitForOnly(*client, MainWindow, 20s));

    const std::vector<std::string> boxes = Lines(ReadText(dir.File("boxes")));
    ASSERT_EQ(boxes.size(), 2u) << ReadText(dir.File("boxes"));
    EXPECT_EQ(boxes[0].rfind("box\tTouchScreen Calibration\tCALIBRATION IS COMPLETE.", 0), 0u);
    EXPECT_EQ(boxes[1].rfind("box\tTouchScreen Calibration\t", 0), 0u) << boxes[1];
    EXPECT_NE(boxes[1].find("applied twice"), std::string::npos) << boxes[1];
    EXPECT_NE(boxes[1].find("LIBINPUT_CALIBRATION_MATRIX"), std::string::npos) << boxes[1];
}

TEST_P(TwoMonitorSessionTest, TheDrawingTestFindsThePanelsMonitorToo) {
    Launch();
    const std::optional<XClient::Window> main = ValidateControllerByKeyboard(*client);
    ASSERT_TRUE(main);
    ASSERT_TRUE(client->Focus(*main));
    ASSERT_TRUE(OpenDrawingTest(*client, *main));
    ASSERT_TRUE(TouchInItsTurn(Right));
    std::optional<XClient::Window> test;
    EXPECT_TRUE(XClient::WaitUntil(
        [&] { return client->Shown().size() == 1 && (test = Covering(Right)).has_value(); }, 10s))
        << Describe(client->Shown());
    if (test) {
        EXPECT_EQ(test->title, "Test");
    }
}

TEST_P(TwoMonitorSessionTest, EscBreaksTheSearchAsItBreaksACalibration) {
    std::ofstream(dir.File("boxes")) << "answer Yes\n";
    Launch();
    const std::optional<XClient::Window> main = ValidateControllerByKeyboard(*client);
    ASSERT_TRUE(main);
    ASSERT_TRUE(client->Focus(*main));
    ASSERT_TRUE(client->Type('c', {Alt}));
    std::optional<XClient::Window> prompt;
    ASSERT_TRUE(XClient::WaitUntil([&] { return (prompt = Covering(Left)).has_value(); }, 10s));
    ASSERT_TRUE(client->Focus(*prompt));
    ASSERT_TRUE(client->Type(Escape));
    EXPECT_TRUE(WaitForOnly(*client, MainWindow));
    EXPECT_EQ(ReadText(dir.File("boxes")),
              "answer Yes\nbox\tTouchScreen Calibration\tAre you sure you want to break "
              "calibration?\t4388\t6\n");
    EXPECT_TRUE(CalibrationWrite(Log()).empty());
}

// The question of a break goes where the calibration is, wherever the pointer
// was left: the user answers it on the panel.
TEST_P(TwoMonitorSessionTest, TheBreakQuestionShowsOnThePanelsMonitor) {
    Launch(true);
    const std::optional<XClient::Window> main = ValidateControllerByKeyboard(*client);
    ASSERT_TRUE(main);
    ASSERT_TRUE(client->Focus(*main));
    ASSERT_TRUE(client->Type('c', {Alt}));
    ASSERT_TRUE(TouchInItsTurn(Right));
    std::optional<XClient::Window> screen;
    ASSERT_TRUE(XClient::WaitUntil([&] { return (screen = Covering(Right)).has_value(); }, 10s))
        << Describe(client->Shown());
    ASSERT_TRUE(client->MoveTo(MonitorWidth / 2, MonitorHeight / 2));
    ASSERT_TRUE(client->Focus(*screen));
    ASSERT_TRUE(client->Type(Escape));
    std::optional<XClient::Window> question;
    ASSERT_TRUE(XClient::WaitUntil(
        [&] {
            for (const XClient::Window& w : client->Shown()) {
                if (w.title == "TouchScreen Calibration" && w.width < MonitorWidth) {
                    question = w;
                }
            }
            return question.has_value();
        },
        10s))
        << Describe(client->Shown());
    EXPECT_GE(question->x, Right) << Describe(client->Shown());
    EXPECT_LE(question->x + question->width, Right + MonitorWidth) << Describe(client->Shown());
}

INSTANTIATE_TEST_SUITE_P(Sessions, TwoMonitorSessionTest, BothSessions, SessionParamName);

}  // namespace
