// The accuracy check of the real ctlpanel on the simulated controller, the
// pointer standing in for the finger: a calibration first, then
// `ctlpanel --check` on the same panel, clean and shifted since.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "controller/check/CheckTargets.h"
#include "ctlpanel/calibration/ScreenGeometry.h"

namespace program_test {
namespace {

using namespace std::chrono_literals;

bool Red(std::uint32_t p) {
    return (p >> 16 & 0xff) > 0xc0 && (p >> 8 & 0xff) < 0x40 && (p & 0xff) < 0x40;
}

bool Green(std::uint32_t p) {
    return (p >> 16 & 0xff) < 0x40 && (p >> 8 & 0xff) > 0x60 && (p & 0xff) < 0x40;
}

// Whether a red mark shows in the square of 7 pixels about a point.
bool RedAt(XClient& x, const XClient::Window& w, int px, int py) {
    for (std::uint32_t p : x.Grab(w, std::max(px - 3, 0), std::max(py - 3, 0), 7, 7)) {
        if (Red(p)) {
            return true;
        }
    }
    return false;
}

class AccuracyCheckSessionTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        Scenario("");
    }

    void Scenario(const std::string& more) {
        std::ofstream(dir.File("scenario")) << "[controller]\nport = 1-1\n" << more;
    }
    Environment Env() const {
        return {{"TOUCHSCREEN_SIM", dir.File("scenario")},
                {"TOUCHSCREEN_SIM_STATE", dir.File("controllers.state")},
                {"TOUCHSCREEN_SIM_LOG", dir.File("reports.log")}};
    }

    // Touches at a point where a red mark shows until the mark goes, then
    // lifts off: the program has taken the touch.
    bool TouchUntilTaken(XClient& x, const XClient::Window& w, int touchX, int touchY, int markX,
                         int markY) {
        if (!XClient::WaitUntil([&] { return RedAt(x, w, markX, markY); }, 10s)) {
            ADD_FAILURE() << "no mark at " << markX << ", " << markY;
            return false;
        }
        if (!x.PressAt(touchX, touchY)) {
            ADD_FAILURE() << "the press did not go through";
            return false;
        }
        const bool taken = XClient::WaitUntil([&] { return !RedAt(x, w, markX, markY); }, 10s);
        x.Release();
        if (!taken) {
            ADD_FAILURE() << "the touch at " << touchX << ", " << touchY << " was not taken";
        }
        return taken;
    }

    // The edges' calibration of the installation record, through the main
    // window, kept by the simulated controller in its state file.
    void Calibrate(XClient& x) {
        const pid_t program = Start(Env());
        std::optional<XClient::Window> main = ValidateController(x);
        ASSERT_TRUE(main);
        XClient::WaitUntil([&] { return x.Focus(*main); }, 5s);
        ASSERT_TRUE(x.Type('c', {Alt}));
        TouchTheCalibrationMarks(x);
        if (HasFatalFailure()) {
            return;
        }
        // The question whether to keep the new values takes Yes, its default.
        main = WaitForOnly(x, MainWindow);
        ASSERT_TRUE(main);
        EXPECT_NE(ReadText(dir.File("boxes")).find("CALIBRATION IS COMPLETE."), std::string::npos);
        ASSERT_TRUE(CloseAndWaitForTheEnd(x, *main, program));
        ASSERT_NE(ReadText(dir.File("controllers.state")).find("1-1 = "), std::string::npos)
            << "the calibration was not kept";
    }

    void TouchTheCalibrationMarks(XClient& x) {
        // The check may still be going, the drawing test stays under it.
        std::optional<XClient::Window> screen;
        ASSERT_TRUE(XClient::WaitUntil([&] {
            screen.reset();
            bool checkGone = true;
            for (const XClient::Window& w : x.Shown()) {
                checkGone = checkGone && w.title != "Accuracy Check";
                if (w.title == "Calibration" && w.width == Screen.width) {
                    screen = w;
                }
            }
            return checkGone && screen.has_value();
        })) << Describe(x.Shown());
        const auto area = ctlpanel::calibration::MeasureSurface(Screen.width, Screen.height);
        for (std::int16_t point = 5; point <= 8; ++point) {
            const auto mark = ctlpanel::calibration::CrossMarkOf(point, area);
            ASSERT_TRUE(mark);
            // The left side of the box, beside the cross's centre line.
            ASSERT_TRUE(
                TouchUntilTaken(x, *screen, mark->LineX, mark->LineY, mark->X1, mark->LineY + 5))
                << "point " << point;
        }
    }

    // Each target of the check touched where it shows, up to the verdict's
    // line, green or red, a tenth of the screen in from the top left; the
    // result then stays on the screen, with the keyboard.
    // The check opened over the drawing test, which stays under it.
    std::optional<XClient::Window> CheckOverTheDrawingTest(XClient& x) {
        std::optional<XClient::Window> check;
        XClient::WaitUntil([&] {
            for (const XClient::Window& w : x.Shown()) {
                if (w.title == "Accuracy Check" && w.width == Screen.width) {
                    check = w;
                }
            }
            return check.has_value();
        });
        return check;
    }
    bool TouchTheTargets(XClient& x, const XClient::Window& screen) {
        for (const auto& t : controller::check::CheckTargets(Screen.width, Screen.height)) {
            // The left side of the target's box.
            if (!TouchUntilTaken(x, screen, t.X, t.Y, t.X - 16, t.Y - 8)) {
                return false;
            }
        }
        const auto verdictShown = [&] {
            for (std::uint32_t p : x.Grab(screen, Screen.width / 10, Screen.height / 10, 200, 16)) {
                if (Red(p) || Green(p)) {
                    return true;
                }
            }
            return false;
        };
        if (!XClient::WaitUntil(verdictShown, 10s)) {
            ADD_FAILURE() << "no verdict on the screen";
        }
        XClient::WaitUntil([&] { return x.Focus(screen); }, 5s);
        return true;
    }

    struct Outcome {
        int status = -1;
        std::string text;  // the JSON file as written
        QJsonObject json;
    };

    // `ctlpanel --check --json FILE`, each target touched where it shows;
    // the result then taken with Enter, or by what the caller does.
    Outcome Check(XClient& x, const std::function<void()>& atTheResult = {}) {
        Outcome outcome;
        const std::string json = dir.File("check.json");
        std::filesystem::remove(json);
        Environment env = Env();
        // Its standard output to a file: the started program inherits it.
        std::fflush(stdout);
        const int saved = dup(STDOUT_FILENO);
        const int out = open(dir.File("check.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        const pid_t program = Start(env, Program::Ctlpanel, {"--check", "--json", json});
        dup2(saved, STDOUT_FILENO);
        close(out);
        close(saved);
        std::optional<XClient::Window> screen = WaitForOnly(x, Screen, 20s);
        if (!screen) {
            return outcome;
        }
        if (!TouchTheTargets(x, *screen)) {
            return outcome;
        }
        if (atTheResult) {
            atTheResult();
        } else {
            x.Type(Return);
        }
        int status = 0;
        if (!Ended(program, status)) {
            ADD_FAILURE() << "the check did not end";
            return outcome;
        }
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.text = ReadText(json);
        outcome.json = QJsonDocument::fromJson(QByteArray::fromStdString(outcome.text)).object();
        EXPECT_FALSE(outcome.json.isEmpty()) << outcome.text;
        ExpectFollowsTheSchema(json);
        return outcome;
    }

    // The sets the controller received whose command byte is this one.
    std::vector<std::string> Sets(const std::string& command) const {
        std::vector<std::string> found;
        const std::string start = "sim:1-1:0 set 00" + command;
        for (const std::string& line : Lines(ReadText(dir.File("reports.log")))) {
            if (line.rfind(start, 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }

    static void ExpectFollowsTheSchema(const std::string& file) {
        const char* check = std::getenv("CHECK_DOCUMENT");
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(std::system((std::string(check) + " '" + file + "'").c_str()), 0)
            << ReadText(file);
    }
};

TEST_P(AccuracyCheckSessionTest,
       AfterACalibrationACleanPanelPassesAndAShiftedOneIsCalibratedAgainFromTheResult) {
    if (!HaveDesktop(*session)) {
        return;
    }
    XClient x(Display());
    ASSERT_TRUE(x.Connected());
    Calibrate(x);
    if (HasFatalFailure()) {
        return;
    }

    const Outcome clean = Check(x);
    SCOPED_TRACE(clean.text);
    EXPECT_EQ(clean.status, 0);
    const QJsonObject controller = clean.json["controller"].toObject();
    const QJsonObject pointer = clean.json["pointer"].toObject();
    EXPECT_TRUE(clean.json["pass"].toBool());
    EXPECT_EQ(clean.json["schema"].toInt(), 1);
    // The simulated panel's range ends at the screen's edges, so the
    // calibration's outward step at the left and the top is bounded at 0 and
    // leaves up to a pixel there; a raw step is two thirds of one.
    EXPECT_LT(controller["mean_px"].toDouble(), 1.0);
    EXPECT_LT(controller["max_px"].toDouble(), 2.0);
    EXPECT_LT(pointer["max_px"].toDouble(), 1.0);
    const QJsonArray targets = clean.json["targets"].toArray();
    ASSERT_EQ(targets.size(), 9);
    EXPECT_EQ(targets[0].toObject()["place"].toString(), "top-left");
    EXPECT_EQ(targets[8].toObject()["place"].toString(), "centre");
    EXPECT_EQ(clean.json["advice"].toString(), "none");

    // The panel shifts by 30 and -20 raw units after its calibration: on
    // 640 x 480 that is 30 x 639 / 1023 = 18.7 pixels right and
    // 20 x 479 / 1023 = 9.4 up, which the controller's readings show and the
    // pointer, which is the finger here, does not.
    Scenario("offset = 30 -20\n");
    const std::string calibrated = ReadText(dir.File("controllers.state"));
    const std::size_t setsBefore = Sets("01").size();
    // The failed check's offer, C: the calibration on the same monitor, run
    // to its end with the pointer; the program then ends, the check failed.
    const Outcome shifted = Check(x, [&] {
        ASSERT_TRUE(x.Type('c'));
        TouchTheCalibrationMarks(x);
    });
    SCOPED_TRACE(shifted.text);
    EXPECT_EQ(shifted.status, 1);
    EXPECT_FALSE(shifted.json["pass"].toBool());
    EXPECT_EQ(shifted.json["advice"].toString(), "calibrate");
    const double dx = 30.0 * (Screen.width - 1) / 1023, dy = -20.0 * (Screen.height - 1) / 1023;
    const QJsonObject moved = shifted.json["controller"].toObject();
    EXPECT_NEAR(moved["shift_x_px"].toDouble(), dx, 1.0);
    EXPECT_NEAR(moved["shift_y_px"].toDouble(), dy, 1.0);
    EXPECT_NEAR(moved["mean_px"].toDouble(), std::hypot(dx, dy), 1.0);
    EXPECT_LT(shifted.json["pointer"].toObject()["max_px"].toDouble(), 1.0);
    for (const QJsonValue target : shifted.json["targets"].toArray()) {
        const QJsonObject miss = target.toObject()["controller"].toObject();
        EXPECT_NEAR(miss["dx_px"].toDouble(), dx, 2.0)
            << target.toObject()["place"].toString().toStdString();
        EXPECT_NEAR(miss["dy_px"].toDouble(), dy, 2.0)
            << target.toObject()["place"].toString().toStdString();
    }
    EXPECT_NE(ReadText(dir.File("check.out")).find("calibrate the panel again"), std::string::npos)
        << ReadText(dir.File("check.out"));

    // The new values reached the controller and its state. Checked again, the
    // targets the shift did not push out of the panel's range now hit; at the
    // top and the right the calibration's touches read the range's end, as on
    // a panel that moved that far.
    EXPECT_EQ(Sets("01").size(), setsBefore + 1) << ReadText(dir.File("reports.log"));
    EXPECT_NE(ReadText(dir.File("controllers.state")), calibrated);
    const Outcome again = Check(x);
    SCOPED_TRACE(again.text);
    const QJsonArray checked = again.json["targets"].toArray();
    ASSERT_EQ(checked.size(), 9);
    for (const int target : {5, 6, 7, 8}) {  // bottom, bottom-left, left, centre
        const QJsonObject t = checked[target].toObject();
        EXPECT_LT(t["controller"].toObject()["error_px"].toDouble(), 1.0)
            << t["place"].toString().toStdString();
    }
}

// Esc at the first target breaks the check: no result, a failure in the file.
TEST_P(AccuracyCheckSessionTest, EscBreaksTheCheck) {
    if (!HaveDesktop(*session)) {
        return;
    }
    XClient x(Display());
    ASSERT_TRUE(x.Connected());
    const std::string json = dir.File("check.json");
    const pid_t program = Start(Env(), Program::Ctlpanel, {"--check", "--json", json});
    std::optional<XClient::Window> screen = WaitForOnly(x, Screen, 20s);
    ASSERT_TRUE(screen);
    const auto first = controller::check::CheckTargets(Screen.width, Screen.height)[0];
    ASSERT_TRUE(XClient::WaitUntil([&] { return RedAt(x, *screen, first.X - 16, first.Y - 8); }));
    XClient::WaitUntil([&] { return x.Focus(*screen); }, 5s);
    ASSERT_TRUE(x.Type(Escape));
    int status = 0;
    ASSERT_TRUE(Ended(program, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const QJsonObject failure =
        QJsonDocument::fromJson(QByteArray::fromStdString(ReadText(json))).object();
    EXPECT_EQ(failure["error"].toObject()["message"].toString(), "the check was broken off");
    ExpectFollowsTheSchema(json);
}

// -d naming no controller: no window, a failure; several controllers and no
// -d: the device dialog first, then the check on the one chosen.
TEST_P(AccuracyCheckSessionTest, TheControllerIsNamedOrChosenInTheDeviceDialog) {
    if (!HaveDesktop(*session)) {
        return;
    }
    XClient x(Display());
    ASSERT_TRUE(x.Connected());
    const std::string json = dir.File("check.json");
    pid_t program = Start(Env(), Program::Ctlpanel, {"--check", "-d", "9", "--json", json});
    int status = 0;
    ASSERT_TRUE(Ended(program, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(ReadText(json)))
                  .object()["error"]
                  .toObject()["message"]
                  .toString(),
              "no touch-screen controller at 9");
    ExpectFollowsTheSchema(json);
    EXPECT_TRUE(x.Shown().empty()) << Describe(x.Shown());

    Scenario("[controller]\nport = 1-2\n");
    program = Start(Env(), Program::Ctlpanel, {"--check"});
    std::optional<XClient::Window> dialog = WaitForOnly(x, DeviceDialog, 20s);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(x.Focus(*dialog));
    ASSERT_TRUE(ChooseFirstController(x, *dialog));
    ASSERT_TRUE(x.Type('o', {Alt}));
    std::optional<XClient::Window> check = WaitForOnly(x, Screen);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->title, "Accuracy Check");
    XClient::WaitUntil([&] { return x.Focus(*check); }, 5s);
    ASSERT_TRUE(x.Type(Escape));
    ASSERT_TRUE(Ended(program, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

// The drawing test offers the check on its help line; Esc gives the test back.
TEST_P(AccuracyCheckSessionTest, TheDrawingTestOpensTheCheckWithA) {
    if (!HaveDesktop(*session)) {
        return;
    }
    XClient x(Display());
    ASSERT_TRUE(x.Connected());
    Start(Env());
    std::optional<XClient::Window> main = ValidateController(x);
    ASSERT_TRUE(main);
    ASSERT_TRUE(OpenDrawingTest(x, *main));
    std::optional<XClient::Window> test = WaitForOnly(x, Screen);
    ASSERT_TRUE(test);
    EXPECT_EQ(test->title, "Test");
    XClient::WaitUntil([&] { return x.Focus(*test); }, 5s);
    ASSERT_TRUE(x.Type('a'));
    const std::optional<XClient::Window> check = CheckOverTheDrawingTest(x);
    ASSERT_TRUE(check) << Describe(x.Shown());
    const auto first = controller::check::CheckTargets(Screen.width, Screen.height)[0];
    EXPECT_TRUE(XClient::WaitUntil([&] { return RedAt(x, *check, first.X - 16, first.Y - 8); }));
    XClient::WaitUntil([&] { return x.Focus(*check); }, 5s);
    ASSERT_TRUE(x.Type(Escape));
    test = WaitForOnly(x, Screen);
    ASSERT_TRUE(test);
    EXPECT_EQ(test->title, "Test");
}

// From the drawing test, the calibration the failed check offers gives the
// drawing test back, not the main window.
TEST_P(AccuracyCheckSessionTest, AfterTheCalibrationFromTheCheckTheDrawingTestComesBack) {
    if (!HaveDesktop(*session)) {
        return;
    }
    XClient x(Display());
    ASSERT_TRUE(x.Connected());
    Calibrate(x);
    if (HasFatalFailure()) {
        return;
    }
    Scenario("offset = 30 -20\n");
    const std::size_t setsBefore = Sets("01").size();
    Start(Env());
    std::optional<XClient::Window> main = ValidateController(x);
    ASSERT_TRUE(main);
    ASSERT_TRUE(OpenDrawingTest(x, *main));
    std::optional<XClient::Window> test = WaitForOnly(x, Screen);
    ASSERT_TRUE(test);
    XClient::WaitUntil([&] { return x.Focus(*test); }, 5s);
    ASSERT_TRUE(x.Type('a'));
    const std::optional<XClient::Window> check = CheckOverTheDrawingTest(x);
    ASSERT_TRUE(check) << Describe(x.Shown());
    ASSERT_TRUE(TouchTheTargets(x, *check));
    ASSERT_TRUE(x.Type('c'));
    TouchTheCalibrationMarks(x);
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_TRUE(XClient::WaitUntil([&] { return Sets("01").size() == setsBefore + 1; }))
        << ReadText(dir.File("reports.log"));
    test = WaitForOnly(x, Screen);
    ASSERT_TRUE(test);
    EXPECT_EQ(test->title, "Test");
}

INSTANTIATE_TEST_SUITE_P(Sessions, AccuracyCheckSessionTest, BothSessions, SessionParamName);

}  // namespace
}  // namespace program_test
