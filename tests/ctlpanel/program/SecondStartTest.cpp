// A second start of either program while the first runs behind another
// program's window, or minimised: the first comes to the front and takes the
// keyboard, the second ends at once and says nothing. That holds too when the
// first's main window is hidden behind a window it opened, whose caption is
// not the program's: the window shown is the one that comes.

#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "support/XClient.h"

namespace {

using namespace program_test;

using SecondStartTest = ProgramFixture;

// Each case starts a program, brings it to the window under test, hides that window, starts the
// same program again and checks which window ends up in front. The steps that differ are held as
// functions in a table, since they can run only once the first start is up. One X client serves
// all the cases.
TEST_P(SecondStartTest, BringsTheFirstToTheFront) {
    XClient x(Display());
    ASSERT_TRUE(x.Connected());

    // How the first gets to show the window that is to come to the front.
    using Reach = std::function<std::optional<XClient::Window>()>;
    // The size is captured by value because the returned function runs from the table, long after
    // this call has ended.
    const auto firstWindow = [&](Size size) -> Reach {
        return [&x, this, size] { return WaitForOnly(x, size, std::chrono::seconds(20)); };
    };
    // Passes the device dialog, focuses the main window and lets open act on it. The wait then
    // asks for the opened window alone, so the main window must no longer be shown.
    const auto overTheMainWindow = [&](std::function<bool(const XClient::Window&)> open,
                                       Size size) -> Reach {
        return [&x, this, open, size]() -> std::optional<XClient::Window> {
            const std::optional<XClient::Window> main = ValidateController(x);
            if (!main || !x.Focus(*main) || !open(*main)) {
                // The failure names the step that went wrong; the empty result then ends the test
                // at the assertion on running.
                ADD_FAILURE() << "the main window did not open its window";
                return std::nullopt;
            }
            return WaitForOnly(x, size);
        };
    };
    // The window is ignored because overTheMainWindow has already given it the focus.
    const auto keys = [&x](std::uint32_t letter) {
        return [&x, letter](const XClient::Window&) { return x.Type(letter, {Alt}); };
    };
    const auto drawingTest = [&x](const XClient::Window& main) { return OpenDrawingTest(x, main); };

    // The editor's About: a double click on its icon.
    const Reach editorsAbout = [&x, this]() -> std::optional<XClient::Window> {
        const std::optional<XClient::Window> editor =
            WaitForOnly(x, Editor, std::chrono::seconds(20));
        // The middle of the icon: 5220 + 390 = 5610 across and 360 + 390 = 750 down, before Px
        // converts them.
        const int iconX = Px(5220 + 780 / 2), iconY = Px(360 + 780 / 2);
        if (!editor || !x.Focus(*editor) || !x.DoubleClick(*editor, iconX, iconY)) {
            ADD_FAILURE() << "no editor to open About from";
            return std::nullopt;
        }
        return WaitForOnly(x, About);
    };

    // Once in front, the window still answers its own keys.
    using Answers = std::function<bool()>;
    // The letter must close the window in front, and the window of the given size must then be the
    // only one shown.
    const auto givesBack = [&](std::uint32_t letter, Size main) -> Answers {
        return [&x, this, letter, main] {
            return x.Type(letter, {Alt}) && WaitForOnly(x, main).has_value();
        };
    };
    const auto givesBackTheMainWindow = [&](std::uint32_t letter) {
        return givesBack(letter, MainWindow);
    };
    // Escape does not close the calibration at once but raises a question, so the sign of an
    // answer is the box noted in the file. The match is at the very start of the text, which works
    // because each case begins without the file.
    const Answers asksToBreakTheCalibration = [&] {
        if (!x.Type(Escape)) {
            return false;
        }
        return XClient::WaitUntil([&] {
            return ReadText(dir.File("boxes")).rfind("box\tTouchScreen Calibration\t", 0) == 0;
        });
    };

    enum class Hidden { BehindAnother, Minimised };
    struct Case {
        const char* what;
        Program program;
        Reach reach;
        const char* title;
        Hidden hidden;
        // Null where the case ends with the window in front and no key is tried.
        Answers answers;
    };
    const Case cases[] = {
        {"device dialog", Program::Ctlpanel, firstWindow(DeviceDialog), "Tactilis Console",
         Hidden::BehindAnother, nullptr},
        {"editor", Program::Autoapply, firstWindow(Editor), "Tactilis Autoload",
         Hidden::BehindAnother, nullptr},
        // Only a window manager minimises; the first's box would strand it otherwise.
        {"device dialog", Program::Ctlpanel, firstWindow(DeviceDialog), "Tactilis Console",
         Hidden::Minimised, nullptr},
        {"about", Program::Ctlpanel, overTheMainWindow(keys('a'), About), " About",
         Hidden::BehindAnother, givesBackTheMainWindow('o')},
        {"power save", Program::Ctlpanel, overTheMainWindow(keys('p'), PowerSave),
         "Tactilis Console", Hidden::BehindAnother, givesBackTheMainWindow('c')},
        {"drawing test", Program::Ctlpanel, overTheMainWindow(drawingTest, Screen), "Test",
         Hidden::BehindAnother, givesBackTheMainWindow('x')},
        {"calibration", Program::Ctlpanel, overTheMainWindow(keys('c'), Screen), "Calibration",
         Hidden::BehindAnother, asksToBreakTheCalibration},
        {"about", Program::Ctlpanel, overTheMainWindow(keys('a'), About), " About",
         Hidden::Minimised, givesBackTheMainWindow('o')},
        {"editor's about", Program::Autoapply, editorsAbout, " About", Hidden::BehindAnother,
         givesBack('o', Editor)},
    };
    for (const Case& c : cases) {
        // These cases are left out, not failed, in the session without a window manager.
        if (c.hidden == Hidden::Minimised && !UnderWindowManager()) {
            continue;
        }
        SCOPED_TRACE(std::string(c.what) +
                     (c.hidden == Hidden::Minimised ? ", minimised" : ", behind another"));
        // Boxes of an earlier case would spoil both the check for no box and the calibration's
        // check. The missing file reads as empty text.
        std::filesystem::remove(dir.File("boxes"));
        // The editor is what a user starts; the logon start applies and ends.
        const std::vector<std::string> arguments = c.program == Program::Autoapply
                                                       ? std::vector<std::string>{"/SDC"}
                                                       : std::vector<std::string>{};
        const pid_t first = Start({}, c.program, arguments);
        const std::optional<XClient::Window> running = c.reach();
        ASSERT_TRUE(running);
        // The size cannot tell the drawing test from the calibration, as both fill the screen; the
        // caption does.
        ASSERT_EQ(running->title, c.title);

        // Stays 0 in a minimised case, which tells the clean-up below that there is no window to
        // destroy.
        xcb_window_t other = 0;
        if (c.hidden == Hidden::Minimised) {
            ASSERT_TRUE(x.Minimise(*running)) << Describe(x.Shown());
        } else {
            other = x.OpenOther("Another program", Screen.width, Screen.height);
            // The last window in the list is the topmost. Without this wait the first could still
            // be in front when the second starts, and the check below would pass though nothing
            // had been raised.
            ASSERT_TRUE(XClient::WaitUntil([&] {
                const std::vector<XClient::Window> shown = x.Shown();
                return !shown.empty() && shown.back().id == other && x.Active() == other;
            })) << "the other program's window is not in front; "
                << Describe(x.Shown());
        }

        const pid_t second = Start({}, c.program, arguments);
        int status = -1;
        // The status means something only once the process has ended, so a second start that
        // lingers stops the test here.
        ASSERT_TRUE(Ended(second, status)) << "the second start did not end";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        // Being on top and having the keyboard are checked together, and by id, so a new window of
        // the same look would not pass.
        EXPECT_TRUE(XClient::WaitUntil([&] {
            const std::vector<XClient::Window> shown = x.Shown();
            return !shown.empty() && shown.back().id == running->id && x.Active() == running->id;
        })) << "the first is not in front and active; "
            << Describe(x.Shown()) << "; active window " << x.Active() << ", the first's "
            << running->id;
        EXPECT_EQ(ReadText(dir.File("boxes")), "");
        EXPECT_TRUE(Running(first));
        if (other != 0) {
            xcb_destroy_window(x.Connection(), other);
            // The other window has to be gone before the keys are tried: givesBack waits for one
            // window alone and would otherwise still count this one.
            ASSERT_TRUE(XClient::WaitUntil([&] {
                const std::vector<XClient::Window> shown = x.Shown();
                return shown.size() == 1 && shown[0].id == running->id;
            })) << Describe(x.Shown());
        }
        if (c.answers) {
            EXPECT_TRUE(c.answers())
                << "the window in front did not answer its keys; " << Describe(x.Shown())
                << "; boxes: " << ReadText(dir.File("boxes"));
        }

        // Ends the first from whatever state its answer left it in, even with the calibration's
        // question raised. Its exit status is not checked, as it was told to stop.
        kill(first, SIGTERM);
        Ended(first, status);
        // A window left over would be counted in the next case, whose waits expect a single one.
        ASSERT_TRUE(XClient::WaitUntil([&] { return x.Shown().empty(); })) << Describe(x.Shown());
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, SecondStartTest, BothSessions, SessionParamName);

}  // namespace
