// The real ctlpanel on a 1920 x 1080 screen whose desktop asks for a scale of
// 1.5 (Xft.dpi 144, as GNOME and KDE set it): the calibration covers the
// screen in its own pixels, draws the designed marks and calibrates for
// 1920 x 1080, while the twips follow the DPI.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "ProgramFixture.h"
#include "controller/calibration/CalibrationValues.h"
#include "support/XClient.h"

namespace {

using namespace std::chrono_literals;
using namespace program_test;

constexpr Size FullHd{1920, 1080};
// At 144 DPI a pixel is 10 twips: the device dialog's 6645 x 5445 twips and
// the main window's 6645 x 4920, halves to even.
constexpr Size ScaledDeviceDialog{664, 544}, ScaledMainWindow{664, 492};

// Merges resources into the server's, as a desktop does at logon.
bool MergeResources(const std::string& display, const std::string& resources) {
    int in[2];
    if (pipe(in) != 0) {
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        close(in[0]);
        close(in[1]);
        setenv("DISPLAY", display.c_str(), 1);
        execlp("xrdb", "xrdb", "-merge", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    const bool written =
        write(in[1], resources.data(), resources.size()) == static_cast<ssize_t>(resources.size());
    close(in[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The calibration values of the first calibration write in the log.
std::optional<controller::link::CalibrationSection> WrittenValues(const std::string& log) {
    for (const std::string& line : Lines(log)) {
        if (auto values = program_test::CalibrationWrite(line)) {
            return values;
        }
    }
    return std::nullopt;
}

class ScaledScreenSessionTest : public ProgramFixture {
protected:
    void SetUp() override {
        session = std::make_unique<DesktopSession>(GetParam(), FullHd.width, FullHd.height);
        if (!HaveDesktop(*session)) {
            return;
        }
        std::ofstream(dir.File("machine.reg")) << packaging::InstallRecordText(dir.Path().string());
        UseCornerCalibration();
        // Held from before the resources are merged: a server that its last
        // client leaves starts afresh, without them.
        x = std::make_unique<XClient>(Display());
        ASSERT_TRUE(x->Connected());
        ASSERT_TRUE(MergeResources(Display(), "Xft.dpi: 144\n")) << "xrdb (x11-xserver-utils)";
    }

    // The device dialog's first line chosen and OK, by keyboard; again while
    // the list was not filled yet, which leaves OK disabled.
    std::optional<XClient::Window> Validate() {
        const std::optional<XClient::Window> dialog =
            WaitForOnly(*x, ScaledDeviceDialog, std::chrono::seconds(20));
        if (!dialog) {
            return std::nullopt;
        }
        for (int tries = 0; tries < 10; ++tries) {
            x->Focus(*dialog);
            x->Type(Down);
            x->Type(Space);
            x->Type('o', {Alt});
            std::optional<XClient::Window> main;
            if (XClient::WaitUntil(
                    [&] {
                        const auto shown = x->Shown();
                        if (shown.size() == 1 && shown[0].width == ScaledMainWindow.width &&
                            shown[0].height == ScaledMainWindow.height) {
                            main = shown[0];
                        }
                        return main.has_value();
                    },
                    std::chrono::seconds(2))) {
                return main;
            }
        }
        ADD_FAILURE() << "no main window; " << Describe(x->Shown());
        return std::nullopt;
    }

    // The calibration of the program started on this bus, its window alone
    // on the screen.
    std::optional<XClient::Window> StartTheCalibration(const std::string& touches) {
        std::ofstream(dir.File("bus.ini"))
            << "[controller]\nport = 1-1\nproduct-string = Touch Controller\n"
            << touches;
        Start({{"TOUCHSCREEN_SIM", dir.File("bus.ini")},
               {"TOUCHSCREEN_SIM_LOG", dir.File("reports.log")}});
        const std::optional<XClient::Window> main = Validate();
        if (!main || !x->Focus(*main) || !x->Type('c', {Alt})) {
            ADD_FAILURE() << "no calibration to start";
            return std::nullopt;
        }
        return WaitForOnly(*x, FullHd);
    }

    std::unique_ptr<XClient> x;
};

TEST_P(ScaledScreenSessionTest, TheCalibrationDrawsInTheScreensOwnPixels) {
    std::ofstream(dir.File("boxes")) << "answer Yes\n";  // to the break question
    const std::optional<XClient::Window> screen = StartTheCalibration("touch = 0 0 up\n");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->x, 0);
    EXPECT_EQ(screen->y, 0);

    // The top-left mark: a red box of 32 x 32 whose lines cross 16 pixels in.
    constexpr int Seen = 48;
    XClient::Pixels mark;
    const auto at = [&](int px, int py) { return mark[static_cast<std::size_t>(py * Seen + px)]; };
    ASSERT_TRUE(XClient::WaitUntil([&] {
        mark = x->Grab(*screen, 0, 0, Seen, Seen);
        return mark.size() == Seen * Seen && at(0, 0) == 0xff0000 && at(31, 31) == 0xff0000;
    })) << "no mark drawn";
    for (const auto& [px, py] : {std::pair{31, 0}, {0, 31}, {31, 20}, {20, 31}}) {
        EXPECT_EQ(at(px, py), 0xff0000u) << px << "," << py << ": the box";
    }
    for (const auto& [px, py] : {std::pair{15, 5}, {5, 15}, {15, 26}, {26, 15}}) {
        EXPECT_EQ(at(px, py), 0x000000u) << px << "," << py << ": a line";
    }
    for (const auto& [px, py] : {std::pair{32, 0}, {0, 32}, {40, 40}, {32, 15}, {15, 32}}) {
        EXPECT_EQ(at(px, py), 0xffffffu) << px << "," << py << ": past the mark";
    }

    ASSERT_TRUE(x->Focus(*screen));
    ASSERT_TRUE(x->Type(Escape));
    EXPECT_TRUE(WaitForOnly(*x, ScaledMainWindow));
}

TEST_P(ScaledScreenSessionTest, TheCalibrationCalibratesForTheWholeScreen) {
    ASSERT_TRUE(StartTheCalibration("touch = 0 0 up\n" + CornerTaps));
    const std::optional<XClient::Window> main = WaitForOnly(*x, ScaledMainWindow, 20s);
    ASSERT_TRUE(main);
    ASSERT_TRUE(CloseAndWaitForTheEnd(*x, *main, started.back()));

    // The corners as the script touches them, on a screen of 1920 x 1080.
    controller::calibration::Readings corners;
    const std::int16_t xs[] = {20, 1000, 1002, 22}, ys[] = {30, 32, 990, 994};
    for (int point = 1; point <= 4; ++point) {
        corners.SampleX[static_cast<std::size_t>(point)] = xs[point - 1];
        corners.SampleY[static_cast<std::size_t>(point)] = ys[point - 1];
    }
    controller::link::CalibrationSection expected;
    controller::calibration::ComputeCornerCalibration(corners, 1920, 1080, expected);
    const auto written = WrittenValues(Log());
    ASSERT_TRUE(written) << Log();
    expected.CalDirection = written->CalDirection;
    EXPECT_EQ(*written, expected) << Log();
}

INSTANTIATE_TEST_SUITE_P(Sessions, ScaledScreenSessionTest, BothSessions, SessionParamName);

}  // namespace
