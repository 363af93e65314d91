// The real ctlpanel and the input a user gives it that the toolkit could get
// wrong: a Ctrl+click in the device list, the keys on a scroll bar and in a
// group of options, Esc and a close request on a Yes/No question.

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramFixture.h"
#include "support/XClient.h"

namespace {

using namespace std::chrono_literals;

using namespace program_test;

// One controller whose power-down time is 9 (90 s), and corners touched for
// a calibration.
const std::string Bus =
    "[controller]\nport = 1-1\nproduct-string = Touch Controller\n"
    "config = 2800 0002 D703 2800 0002 D703 00 09 04 01 01 03 03 01 5A 02 E803 1E00"
    " 46 57 32 2E 30 37 13 37 C0 DE\n"
    "touch = 0 0 up\n" +
    CornerTaps;

// The sets the controller received whose command byte is this one.
std::vector<std::string> Sets(const std::string& log, const std::string& command) {
    std::vector<std::string> found;
    const std::string start = "sim:1-1:0 set 00" + command;
    for (const std::string& line : Lines(log)) {
        if (line.rfind(start, 0) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

class InputSessionTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        std::ofstream(dir.File("bus.ini")) << Bus;
        UseCornerCalibration();
    }

    // The program on the bus above, its reports logged; with real message
    // boxes on the screen when realBoxes.
    void Launch(bool realBoxes = false) {
        Environment environment = {{"TOUCHSCREEN_SIM", dir.File("bus.ini")},
                                   {"TOUCHSCREEN_SIM_LOG", dir.File("reports.log")}};
        if (realBoxes) {
            environment.push_back({"TOUCHSCREEN_BOXES", ""});
        }
        program = Start(environment);
        client = std::make_unique<XClient>(Display());
        ASSERT_TRUE(client->Connected());
    }

    // The window of this size, once it is the only one shown.
    std::optional<XClient::Window> WaitForOnly(Size size,
                                               std::chrono::milliseconds timeout = GenerousWait) {
        return ProgramFixture::WaitForOnly(*client, size, timeout);
    }
    std::optional<XClient::Window> Titled(const std::string& title) {
        for (const XClient::Window& w : client->Shown()) {
            if (w.title == title) {
                return w;
            }
        }
        return std::nullopt;
    }

    // The program started and its device dialog, focused; slow to come
    // while other tests run.
    std::optional<XClient::Window> LaunchToTheDeviceDialog(bool realBoxes = false) {
        Launch(realBoxes);
        if (HasFatalFailure()) {
            return std::nullopt;
        }
        std::optional<XClient::Window> dialog = WaitForOnly(DeviceDialog, 20s);
        if (dialog) {
            client->Focus(*dialog);
        }
        return dialog;
    }

    // Then its line clicked and OK pressed, as a hand validates.
    bool ClickedThroughTheDeviceDialog() {
        const std::optional<XClient::Window> dialog = LaunchToTheDeviceDialog();
        if (!dialog) {
            ADD_FAILURE() << "no device dialog";
            return false;
        }
        if (!WaitForListing(*client, *dialog)) {
            return false;
        }
        ClickFirstLine(*client, *dialog);
        return client->Type('o', {Alt});
    }

    std::unique_ptr<XClient> client;
    pid_t program = 0;
};

TEST_P(InputSessionTest, ACtrlClickUndoesTheChoiceAndOkThenAsksForADevice) {
    const std::optional<XClient::Window> dialog = LaunchToTheDeviceDialog();
    ASSERT_TRUE(dialog);
    XClient& x = *client;
    // Each click later than the double-click time (500 ms) after the one
    // before, or the two make a double-click, which validates.
    const auto apart = [] { std::this_thread::sleep_for(800ms); };
    ASSERT_TRUE(WaitForListing(x, *dialog));
    ClickFirstLine(x, *dialog);
    apart();
    ASSERT_TRUE(ClickFirstLine(x, *dialog, {Control}));
    ASSERT_TRUE(x.Type('o', {Alt}));

    const std::string asked =
        "beep\nbox\t  Validate USB Device\tPlease Select a USB Device!\t4112\t1\n";
    EXPECT_TRUE(XClient::WaitUntil([&] { return ReadText(dir.File("boxes")) == asked; }))
        << ReadText(dir.File("boxes"));
    // Nothing was opened or read, and the dialog stays.
    EXPECT_EQ(Log(), "");
    ASSERT_TRUE(WaitForOnly(DeviceDialog));

    // Chosen again, the line validates.
    apart();
    ClickFirstLine(x, *dialog);
    ASSERT_TRUE(x.Type('o', {Alt}));
    EXPECT_TRUE(WaitForOnly(MainWindow));
    // The report log reaches the file within a second.
    EXPECT_TRUE(XClient::WaitUntil([&] { return Lines(Log()).size() == 1u; })) << Log();
}

TEST_P(InputSessionTest, AnArrowKeyChoosesTheOnlyLineAndOkValidatesIt) {
    // The list has the focus and its line is current, not chosen; an arrow
    // that cannot move still chooses the line.
    for (const std::uint32_t key : {Down, Up, End}) {
        SCOPED_TRACE(key);
        const std::optional<XClient::Window> dialog = LaunchToTheDeviceDialog();
        ASSERT_TRUE(dialog);
        XClient& x = *client;
        ASSERT_TRUE(WaitForListing(x, *dialog));
        ASSERT_TRUE(x.Type(key));
        ASSERT_TRUE(x.Type('o', {Alt}));
        EXPECT_TRUE(WaitForOnly(MainWindow));
        EXPECT_EQ(ReadText(dir.File("boxes")), "");
        StopStarted();
        std::ofstream(dir.File("boxes"), std::ios::trunc).flush();
    }
}

TEST_P(InputSessionTest, TabReachesTheSleepTimeBarAndUpAndPageUpLowerIt) {
    ASSERT_TRUE(ClickedThroughTheDeviceDialog());
    XClient& x = *client;

    // Each round opens the dialog, where one Tab from OK (the disabled Apply
    // is passed over) reaches the bar, types, and OK applies what the bar
    // shows.
    const struct {
        const char* name;
        std::vector<std::uint32_t> keys;
        int value;
    } rounds[] = {
        {"PageUp, Up, Left: towards the minimum", {PageUp, Up, Left}, 9 - 6 - 1 - 1},
        {"Right, Down, PageDown: towards the maximum", {Right, Down, PageDown}, 1 + 1 + 1 + 6},
        {"End", {End}, 30},
        {"Home", {Home}, 0},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.name);
        std::optional<XClient::Window> main = WaitForOnly(MainWindow);
        ASSERT_TRUE(main);
        x.Focus(*main);
        ASSERT_TRUE(x.Type('p', {Alt}));
        std::optional<XClient::Window> powerSave = WaitForOnly(PowerSave);
        ASSERT_TRUE(powerSave);
        x.Focus(*powerSave);
        const std::size_t sent = Sets(Log(), "02").size();
        ASSERT_TRUE(x.Type(Tab));
        for (std::uint32_t key : round.keys) {
            ASSERT_TRUE(x.Type(key));
        }
        ASSERT_TRUE(x.Type('o', {Alt}));
        std::vector<std::string> writes;
        EXPECT_TRUE(XClient::WaitUntil([&] {
            writes = Sets(Log(), "02");
            return writes.size() == sent + 1;
        })) << Log();
        ASSERT_FALSE(writes.empty());
        // Byte 15 of the report, in hex after the device and "set ".
        const std::string byte15 =
            writes.back().substr(std::string("sim:1-1:0 set ").size() + 30, 2);
        EXPECT_EQ(std::stoi(byte15, nullptr, 16), round.value) << writes.back();
    }
    EXPECT_EQ(ReadText(dir.File("boxes")), "");
}

TEST_P(InputSessionTest, TabEntersAnOptionGroupOnTheChosenOptionAndUpChoosesTheOneAbove) {
    ASSERT_TRUE(ClickedThroughTheDeviceDialog());
    XClient& x = *client;

    // One Tab from OK wraps to the first group of options; Up there chooses
    // the option above the stored one, and OK applies it.
    const struct {
        const char* name;
        char key;
        Size size;
        const char* command;
        std::size_t offset;  // of the field's byte, in hex after "set "
        int value;
    } rounds[] = {
        {"virtual button: Drag Drop Mode to Touch Down Mode", 'v', VirtualButton, "03", 2 * 16, 3},
        {"feedback sound: Touch Down Only to Silence", 'f', FeedbackSound, "04", 2 * 23, 1},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.name);
        std::optional<XClient::Window> main = WaitForOnly(MainWindow);
        ASSERT_TRUE(main);
        x.Focus(*main);
        ASSERT_TRUE(x.Type(static_cast<std::uint32_t>(round.key), {Alt}));
        std::optional<XClient::Window> settings = WaitForOnly(round.size);
        ASSERT_TRUE(settings);
        x.Focus(*settings);
        const std::size_t sent = Sets(Log(), round.command).size();
        ASSERT_TRUE(x.Type(Tab));
        ASSERT_TRUE(x.Type(Up));
        ASSERT_TRUE(x.Type('o', {Alt}));
        std::vector<std::string> writes;
        EXPECT_TRUE(XClient::WaitUntil([&] {
            writes = Sets(Log(), round.command);
            return writes.size() == sent + 1;
        })) << Log();
        ASSERT_FALSE(writes.empty());
        const std::string field =
            writes.back().substr(std::string("sim:1-1:0 set ").size() + round.offset, 2);
        EXPECT_EQ(std::stoi(field, nullptr, 16), round.value) << writes.back();
    }
    EXPECT_EQ(ReadText(dir.File("boxes")), "");
}

TEST_P(InputSessionTest, TheCalibrationQuestionWaitsForYesOrNoThroughEscAndACloseRequest) {
    // A real box: the scripted ones answer before any key could reach them.
    Launch(true);
    XClient& x = *client;
    // By keyboard only, for the scripted touches.
    std::optional<XClient::Window> main = ValidateControllerByKeyboard(x);
    ASSERT_TRUE(main);
    x.Focus(*main);
    ASSERT_TRUE(x.Type('c', {Alt}));

    std::optional<XClient::Window> question;
    ASSERT_TRUE(XClient::WaitUntil(
        [&] { return (question = Titled("TouchScreen Calibration")).has_value(); }, 10s))
        << Describe(x.Shown()) << "\n"
        << Log();
    // The four corners were taken and the new values written once.
    ASSERT_TRUE(XClient::WaitUntil([&] { return Sets(Log(), "01").size() == 1u; })) << Log();

    x.Focus(*question);
    ASSERT_TRUE(x.Type(Escape));
    x.RequestClose(*question);
    // Nothing shows that the question passed over them; it has had the time
    // to go if it were to.
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(Titled("TouchScreen Calibration")) << "the question went; " << Describe(x.Shown());
    EXPECT_EQ(Sets(Log(), "01").size(), 1u) << "the old calibration came back\n" << Log();

    // Enter gives the default, Yes: the new values stay, the main window returns.
    x.Focus(*question);
    ASSERT_TRUE(x.Type(Return));
    main = WaitForOnly(MainWindow);
    ASSERT_TRUE(main);
    ASSERT_TRUE(CloseAndWaitForTheEnd(x, *main, program));
    EXPECT_EQ(Sets(Log(), "01").size(), 1u) << Log();
}

INSTANTIATE_TEST_SUITE_P(Sessions, InputSessionTest, BothSessions, SessionParamName);

}  // namespace
