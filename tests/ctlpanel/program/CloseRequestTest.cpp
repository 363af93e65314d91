// A window manager's close request (its close box, Alt+F4) sent to every
// window of both programs, and windows destroyed by another client: none
// leaves a program running without a window.

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "ProgramFixture.h"
#include "WindowHints.h"
#include "support/XClient.h"

namespace {

using namespace program_test;

class CloseRequestTest : public ProgramFixture {
protected:
    void ExpectEndsWithoutWindow(XClient& x, pid_t program) {
        int status = -1;
        ASSERT_TRUE(Ended(program, status, std::chrono::seconds(10)))
            << "still running; " << Describe(x.Shown());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_TRUE(XClient::WaitUntil([&] { return x.Shown().empty(); })) << Describe(x.Shown());
    }
};

TEST_P(CloseRequestTest, EveryWindowAnswersAsItsDesignSays) {
    XClient x(Display());
    ASSERT_TRUE(x.Connected());

    // The device dialog acts as its Exit, and the program can start again.
    pid_t program = Start();
    std::optional<XClient::Window> window = WaitForOnly(x, DeviceDialog, std::chrono::seconds(20));
    ASSERT_TRUE(window);
    EXPECT_TRUE(CarriesHints(x, *window, Frame::FixedDialog));
    x.RequestClose(*window);
    ExpectEndsWithoutWindow(x, program);

    program = Start();
    std::optional<XClient::Window> main = ValidateController(x);
    ASSERT_TRUE(main);
    EXPECT_TRUE(CarriesHints(x, *main, Frame::FixedDialog));

    // Each window the main window opens gives it back; the settings dialogs as
    // Cancel, About as OK, the drawing test as Exit Test. The calibration asks
    // first (below).
    const auto keys = [&x](std::uint32_t letter) {
        return [&x, letter](const XClient::Window&) { return x.Type(letter, {Alt}); };
    };
    struct Case {
        const char* window;
        std::function<bool(const XClient::Window& main)> open;
        Size size;
        Frame frame;
    };
    const Case cases[] = {
        {"feedback sound", keys('f'), FeedbackSound, Frame::FixedDialog},
        {"virtual button", keys('v'), VirtualButton, Frame::FixedDialog},
        {"power save", keys('p'), PowerSave, Frame::FixedDialog},
        {"about", keys('a'), About, Frame::FixedDialog},
        {"drawing test", [&x](const XClient::Window& m) { return OpenDrawingTest(x, m); }, Screen,
         Frame::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_TRUE(x.Focus(*main));
        ASSERT_TRUE(c.open(*main));
        window = WaitForOnly(x, c.size);
        ASSERT_TRUE(window);
        // It takes the keyboard by itself.
        EXPECT_TRUE(XClient::WaitUntil([&] { return x.Active() == window->id; }))
            << "active " << x.Active() << ", the window " << window->id;
        EXPECT_TRUE(CarriesHints(x, *window, c.frame));
        x.RequestClose(*window);
        window = WaitForOnly(x, MainWindow);
        ASSERT_TRUE(window);
        main = window;
        EXPECT_TRUE(XClient::WaitUntil([&] { return x.Active() == main->id; }))
            << "the main window came back without the keyboard";
    }

    // The main window acts as its Exit.
    x.RequestClose(*main);
    ExpectEndsWithoutWindow(x, program);

    // The double-click editor acts as its Cancel: nothing is applied.
    program = Start({}, Program::Autoapply, {"/SDC"});
    window = WaitForOnly(x, Editor, std::chrono::seconds(20));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title, "Tactilis Autoload");
    EXPECT_TRUE(CarriesHints(x, *window, Frame::FixedDialog));
    x.RequestClose(*window);
    ExpectEndsWithoutWindow(x, program);
    EXPECT_FALSE(std::filesystem::exists(dir.File("double-click")));
    EXPECT_EQ(ReadText(dir.File("boxes")), "");
}

TEST_P(CloseRequestTest, AQuestionIsAnsweredByItsButtonsAlone) {
    XClient x(Display());
    ASSERT_TRUE(x.Connected());
    // Real boxes this time, on the screen.
    const pid_t program = Start({{"TOUCHSCREEN_BOXES", ""}});
    std::optional<XClient::Window> main = ValidateController(x);
    ASSERT_TRUE(main);
    ASSERT_TRUE(x.Focus(*main));
    ASSERT_TRUE(x.Type('c', {Alt}));
    std::optional<XClient::Window> calibration = WaitForOnly(x, Screen);
    ASSERT_TRUE(calibration);
    ASSERT_TRUE(x.Focus(*calibration));
    ASSERT_TRUE(x.Type(Escape));

    std::optional<XClient::Window> question;
    ASSERT_TRUE(XClient::WaitUntil([&] {
        for (const XClient::Window& w : x.Shown()) {
            if (w.title == "TouchScreen Calibration") {
                question = w;
            }
        }
        return question.has_value();
    })) << Describe(x.Shown());
    EXPECT_TRUE(CarriesHints(x, *question, Frame::FixedDialog));

    x.RequestClose(*question);
    // Nothing shows that the question passed over the request; it has had
    // the time to go if it were to.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    bool stays = false;
    for (const XClient::Window& w : x.Shown()) {
        stays = stays || w.id == question->id;
    }
    EXPECT_TRUE(stays) << "the question went; " << Describe(x.Shown());
    EXPECT_TRUE(Running(program));

    // Its No still answers it, and the run goes on.
    ASSERT_TRUE(x.Focus(*question));
    ASSERT_TRUE(x.Type('n'));
    EXPECT_TRUE(XClient::WaitUntil([&] {
        const std::vector<XClient::Window> shown = x.Shown();
        return shown.size() == 1 && shown[0].id == calibration->id;
    })) << Describe(x.Shown());
}

// A close request during the calibration is a break only once the user has
// answered Yes to the question Esc asks; No lets the run go on.
TEST_P(CloseRequestTest, TheCalibrationAsksBeforeAStop) {
    XClient x(Display());
    ASSERT_TRUE(x.Connected());
    std::ofstream(dir.File("boxes")) << "answer No\nanswer Yes\n";
    const pid_t program = Start();
    std::optional<XClient::Window> main = ValidateController(x);
    ASSERT_TRUE(main);
    ASSERT_TRUE(x.Focus(*main));
    ASSERT_TRUE(x.Type('c', {Alt}));
    const std::optional<XClient::Window> calibration = WaitForOnly(x, Screen);
    ASSERT_TRUE(calibration);
    EXPECT_TRUE(CarriesHints(x, *calibration, Frame::None));

    const std::string question =
        "box\tTouchScreen Calibration\tAre you sure you want to break calibration?\t4388\t";
    const std::string answers = "answer No\nanswer Yes\n";
    x.RequestClose(*calibration);
    ASSERT_TRUE(XClient::WaitUntil([&] {
        return ReadText(dir.File("boxes")) == answers + question + "7\n";
    })) << ReadText(dir.File("boxes"));
    // Nothing shows that the run went on; it has had the time to end if it were to.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(WaitForOnly(x, Screen));
    EXPECT_TRUE(Running(program));

    x.RequestClose(*calibration);
    main = WaitForOnly(x, MainWindow);
    ASSERT_TRUE(main);
    EXPECT_EQ(ReadText(dir.File("boxes")), answers + question + "7\n" + question + "6\n");
}

// A window another client destroys counts as closed as its user closes it:
// a window the main window opened as its close request (the calibration as
// a break, as the window to ask from is gone), and the main window comes
// back; the main window as Exit, and the program can start again; the
// double-click editor as Cancel.
TEST_P(CloseRequestTest, AWindowDestroyedFromOutsideCountsAsClosed) {
    XClient x(Display());
    ASSERT_TRUE(x.Connected());
    pid_t program = Start();
    std::optional<XClient::Window> main = ValidateController(x);
    ASSERT_TRUE(main);
    const struct {
        const char* window;
        std::uint32_t letter;
        Size size;
    } cases[] = {
        {"about", 'a', About},
        {"power save", 'p', PowerSave},
        {"calibration", 'c', Screen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_TRUE(x.Focus(*main));
        ASSERT_TRUE(x.Type(c.letter, {Alt}));
        const std::optional<XClient::Window> window = WaitForOnly(x, c.size);
        ASSERT_TRUE(window);
        x.Destroy(*window);
        main = WaitForOnly(x, MainWindow);
        ASSERT_TRUE(main);
        EXPECT_TRUE(XClient::WaitUntil([&] { return x.Active() == main->id; }))
            << "the main window came back without the keyboard";
    }
    EXPECT_EQ(ReadText(dir.File("boxes")), "");

    x.Destroy(*main);
    ExpectEndsWithoutWindow(x, program);
    program = Start();
    EXPECT_TRUE(WaitForOnly(x, DeviceDialog, std::chrono::seconds(20)));
    EXPECT_TRUE(Running(program));
    StopStarted();

    // The double-click editor as its Cancel: nothing is applied.
    program = Start({}, Program::Autoapply, {"/SDC"});
    const std::optional<XClient::Window> editor = WaitForOnly(x, Editor, std::chrono::seconds(20));
    ASSERT_TRUE(editor);
    x.Destroy(*editor);
    ExpectEndsWithoutWindow(x, program);
    EXPECT_FALSE(std::filesystem::exists(dir.File("double-click")));
}

INSTANTIATE_TEST_SUITE_P(Sessions, CloseRequestTest, BothSessions, SessionParamName);

}  // namespace
