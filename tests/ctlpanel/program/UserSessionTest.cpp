// The real ctlpanel driven through its windows by keyboard and mouse, as a
// user would: validate the controller, change two settings, exit.

#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ProgramFixture.h"
#include "support/XClient.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

using program_test::Alt;
using program_test::DeviceDialog;
using program_test::FeedbackSound;
using program_test::MainWindow;
using program_test::PageUp;
using program_test::PowerSave;
using program_test::Px;

// The controller's settings as the program will read them: report bytes 0 to
// 37, with a firmware byte and tail the program must send back untouched.
// Bytes 28 to 33 are where a get carries the touch status.
constexpr std::array<std::uint8_t, 38> AsRead = {
    0,    0,                                   // report ID, command
    0x30, 0x00, 0x00, 0x02, 0xd0, 0x03,        // calibration x
    0x32, 0x00, 0xf8, 0x01, 0xc8, 0x03, 0x01,  // calibration y, direction
    9,                                         // power down after 90 s
    2,    1,    0,    4,    5,    0,           // button mode, right button
    0x77,                                      // the firmware's own
    2,    0xdc, 0x05, 20,   0,                 // touch down only, tone 1500, 20
    0,    0,    0,    0,    0,    0,    0xa5, 0x5a, 0xbe, 0xef};

std::string Hex(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0xf]);
    }
    return text;
}

// The configuration as read, sent back with a command and changed bytes.
Bytes AsReadWith(std::uint8_t command,
                 const std::vector<std::pair<std::size_t, std::uint8_t>>& changes) {
    Bytes bytes(AsRead.begin(), AsRead.end());
    bytes[1] = command;
    for (auto [at, value] : changes) {
        bytes[at] = value;
    }
    return bytes;
}

using program_test::Describe;
using program_test::Lines;

// A white summary box with its text drawn, not the root's pattern nor an
// empty box that shows before the window is painted.
bool Painted(const XClient::Pixels& box) {
    std::size_t white = 0, dark = 0;
    for (std::uint32_t p : box) {
        white += p == 0xffffff;
        dark += (p & 0xff) < 0x80 && (p >> 8 & 0xff) < 0x80 && (p >> 16 & 0xff) < 0x80;
    }
    return !box.empty() && white * 10 > box.size() * 6 && dark > 0;
}

class UserSessionTest : public program_test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        const Bytes settings(AsRead.begin() + 2, AsRead.end());
        std::ofstream(dir.File("bus.ini")) << "[controller]\nport = 1-1\n"
                                              "product-string = Touch Controller\nconfig = "
                                           << Hex(settings)
                                           << "\n[device]\nport = 1-2\n"
                                              "product-string = USB Keyboard\n";
    }
};

TEST_P(UserSessionTest, ChangesTwoSettingsThroughTheWindowsAndExits) {
    const pid_t program = Start({{"TOUCHSCREEN_SIM", dir.File("bus.ini")},
                                 {"TOUCHSCREEN_SIM_LOG", dir.File("reports.log")}});
    XClient x(Display());
    ASSERT_TRUE(x.Connected());

    // Pick the controller's line, then OK. The start is slow while other tests run.
    std::optional<XClient::Window> window = WaitForOnly(x, DeviceDialog, std::chrono::seconds(20));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title, "Tactilis Console");
    ASSERT_TRUE(x.Focus(*window));
    ASSERT_TRUE(ChooseFirstController(x, *window));
    ASSERT_TRUE(x.Type('o', {Alt}));

    window = WaitForOnly(x, MainWindow);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title, "Tactilis Console");
    const XClient::Window main = *window;
    // The inside of a summary line's box, by the row's top.
    const auto line = [&](int top) {
        return x.Grab(main, Px(2280) + 2, Px(top) + 2, Px(3855) - 4, Px(435) - 4);
    };
    constexpr int ButtonRow = 2100, SoundRow = 2700, PowerRow = 3300;
    XClient::Pixels button, sound, power;
    ASSERT_TRUE(XClient::WaitUntil([&] {
        button = line(ButtonRow);
        sound = line(SoundRow);
        power = line(PowerRow);
        return Painted(button) && Painted(sound) && Painted(power);
    })) << "the summary lines were never drawn";
    // The configuration read, in the log within a second.
    ASSERT_TRUE(XClient::WaitUntil([&] { return Lines(Log()).size() == 1; })) << Log();

    // Feedback sound: the fourth option, "Both Touch Down & Lift Off", then OK.
    ASSERT_TRUE(x.Focus(main));
    ASSERT_TRUE(x.Type('f', {Alt}));
    window = WaitForOnly(x, FeedbackSound);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title, "Tactilis Console");
    ASSERT_TRUE(x.Focus(*window));
    x.Click(*window, Px(480 + 150) + 8, Px(1320 + 420 + 3 * 600) + Px(375) / 2);
    ASSERT_TRUE(x.Type('o', {Alt}));
    ASSERT_TRUE(WaitForOnly(x, MainWindow));
    EXPECT_TRUE(XClient::WaitUntil([&] {
        const XClient::Pixels now = line(SoundRow);
        return line(ButtonRow) == button && line(PowerRow) == power && Painted(now) && now != sound;
    })) << "the feedback sound line did not change alone";
    sound = line(SoundRow);

    // Power save: a click on the bar's right arrow steps it and gives it the
    // focus, PageUp takes it a page back; Apply, then OK.
    ASSERT_TRUE(x.Focus(main));
    ASSERT_TRUE(x.Type('p', {Alt}));
    window = WaitForOnly(x, PowerSave);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title, "Tactilis Console");
    const XClient::Window powerSave = *window;
    ASSERT_TRUE(x.Focus(powerSave));
    const int barLeft = Px(480 + 240), barTop = Px(1320 + 1440), barWidth = Px(5655 - 480);
    x.Click(powerSave, barLeft + barWidth - 4, barTop + Px(300) / 2);
    ASSERT_TRUE(x.Type(PageUp));
    ASSERT_TRUE(x.Type('a', {Alt}));
    EXPECT_TRUE(XClient::WaitUntil([&] { return Lines(Log()).size() == 3; })) << Log();
    const std::vector<XClient::Window> shown = x.Shown();
    EXPECT_TRUE(shown.size() == 1 && shown[0].id == powerSave.id)
        << "Apply closed the window; " << Describe(shown);
    ASSERT_TRUE(x.Type('o', {Alt}));
    ASSERT_TRUE(WaitForOnly(x, MainWindow));
    EXPECT_TRUE(XClient::WaitUntil([&] {
        const XClient::Pixels now = line(PowerRow);
        return line(ButtonRow) == button && line(SoundRow) == sound && Painted(now) && now != power;
    })) << "the power save line did not change alone";

    ASSERT_TRUE(x.Focus(main));
    ASSERT_TRUE(x.Type('x', {Alt}));
    int status = -1;
    ASSERT_TRUE(Ended(program, status, std::chrono::seconds(10))) << "Exit did not end it";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(x.Shown().empty()) << Describe(x.Shown());

    // The log, written out whole as the program ended: only the two sections'
    // writes, each the configuration as read with the sections applied so far
    // (the bar: 9, a step more, a page less); OK after Apply sends nothing
    // more. The touch status comes back as the read had it: where the click
    // that picked the line left the pointer.
    const std::string device = "sim:1-1:0 ";
    const std::vector<std::string> lines = Lines(Log());
    ASSERT_EQ(lines.size(), 3u) << Log();
    const std::size_t statusAt = (device + "set ").size() + 2 * 28;
    const std::string touch = lines[1].substr(statusAt, 2 * 6);
    const auto withStatus = [&](std::string text) {
        return text.replace(statusAt, touch.size(), touch);
    };
    const std::vector<std::string> expected = {
        device + "get " + Hex(Bytes(38, 0)),
        withStatus(device + "set " + Hex(AsReadWith(4, {{23, 4}}))),
        withStatus(device + "set " + Hex(AsReadWith(2, {{23, 4}, {15, 9 + 1 - 6}}))),
    };
    EXPECT_EQ(lines, expected);

    EXPECT_EQ(ReadText(dir.File("boxes")), "") << "no box should have been shown";
}

INSTANTIATE_TEST_SUITE_P(Sessions, UserSessionTest, BothSessions, SessionParamName);

}  // namespace
