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

// The six calibration values of a calibration write in the log.
std::optional<controller::link::CalibrationSection> WrittenValues(const std::string& log) {
    const std::string start = "sim:1-1:0 set 0001";
    for (const std::string& line : Lines(log)) {
        if (line.rfind(start, 0) == 0) {
            const auto at = [&](int field) {
                const std::size_t i = start.size() + 4 * static_cast<std::size_t>(field);
                const int low = std::stoi(line.substr(i, 2), nullptr, 16);
                const int high = std::stoi(line.substr(i + 2, 2), nullptr, 16);
                return static_cast<std::int16_t>(low | high << 8);
            };
            controller::link::CalibrationSection values;
            values.CalLeft = at(0);
            values.CalCenterX = at(1);
            values.CalRight = at(2);
            values.CalTop = at(3);
            values.CalCenterY = at(4);
            values.CalBottom = at(5);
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
        ASSERT_TRUE(MergeResources(Display(), "Xft.dpi: 144\n")) << "xrdb (x11-xserver-utils)";
    }

    // The calibration of the program started on this bus, its window alone
    // on the screen.
    std::optional<XClient::Window> StartTheCalibration(XClient& x, const std::string& touches) {
        std::ofstream(dir.File("bus.ini"))
            << "[controller]\nport = 1-1\nproduct-string = Touch Controller\n" << touches;
        Start({{"TOUCHSCREEN_SIM", dir.File("bus.ini")},
               {"TOUCHSCREEN_SIM_LOG", dir.File("reports.log")}});
        const std::optional<XClient::Window> main = ValidateControllerByKeyboard(x);
        if (!main || !x.Focus(*main) || !x.Type('c', {Alt})) {
            ADD_FAILURE() << "no calibration to start";
            return std::nullopt;
        }
        return WaitForOnly(x, FullHd);
    }
};

TEST_P(ScaledScreenSessionTest, TheCalibrationDrawsInTheScreensOwnPixels) {
    XClient x(Display());
    ASSERT_TRUE(x.Connected());
    std::ofstream(dir.File("boxes")) << "answer Yes\n";  // to the break question
    const std::optional<XClient::Window> screen = StartTheCalibration(x, "touch = 0 0 up\n");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->x, 0);
    EXPECT_EQ(screen->y, 0);

    // The top-left mark: a red box of 32 x 32 whose lines cross 16 pixels in.
    constexpr int Seen = 48;
    XClient::Pixels mark;
    const auto at = [&](int px, int py) { return mark[static_cast<std::size_t>(py * Seen + px)]; };
    ASSERT_TRUE(XClient::WaitUntil([&] {
        mark = x.Grab(*screen, 0, 0, Seen, Seen);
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

    ASSERT_TRUE(x.Focus(*screen));
    ASSERT_TRUE(x.Type(Escape));
    EXPECT_TRUE(WaitForOnly(x, MainWindow));
}

TEST_P(ScaledScreenSessionTest, TheCalibrationCalibratesForTheWholeScreen) {
    XClient x(Display());
    ASSERT_TRUE(x.Connected());
    ASSERT_TRUE(StartTheCalibration(x, "touch = 0 0 up\n" + CornerTaps));
    const std::optional<XClient::Window> main = WaitForOnly(x, MainWindow, 20s);
    ASSERT_TRUE(main);
    ASSERT_TRUE(CloseAndWaitForTheEnd(x, *main, started.back()));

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
