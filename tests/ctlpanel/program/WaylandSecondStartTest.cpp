// A second start in a Wayland session, while the first's window is behind
// another program's: the first's shown window takes the focus (as sway's
// tree says) with the second's activation token, and the second ends at
// once with 0 and shows nothing.

#include <functional>
#include <string>
#include <vector>

#include "WaylandFixture.h"

namespace {

using namespace wayland_test;
using namespace std::chrono_literals;

using WaylandSecondStartTest = WaylandFixture;

TEST_F(WaylandSecondStartTest, BringsTheFirstsShownWindowForward) {
    if (IsSkipped()) {
        return;
    }
    struct Window {
        std::string title;
        Size size;
    };
    struct Case {
        const char* what;
        Program program;
        std::vector<std::string> arguments;
        // Keys that open the window that is to come, from the first one shown.
        std::function<bool()> open;
        Window shown;
        // The other program, whose window goes over the first's.
        Program other;
        std::vector<std::string> otherArguments;
        Window otherShown;
    };
    const auto nothing = [] { return true; };
    const auto about = [&] {
        return ValidateByKeyboard().has_value() && sway->Type({"-M", "alt", "a", "-m", "alt"});
    };
    const Case cases[] = {
        {"device dialog",
         Program::Ctlpanel,
         {},
         nothing,
         {"Tactilis Console", DeviceDialog},
         Program::Autoapply,
         {"/SDC"},
         {"Tactilis Autoload", Editor}},
        {"about over the main window",
         Program::Ctlpanel,
         {},
         about,
         {" About", About},
         Program::Autoapply,
         {"/SDC"},
         {"Tactilis Autoload", Editor}},
        {"editor",
         Program::Autoapply,
         {"/SDC"},
         nothing,
         {"Tactilis Autoload", Editor},
         Program::Ctlpanel,
         {},
         {"Tactilis Console", DeviceDialog}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pid_t first = Start(c.program, c.arguments);
        ASSERT_TRUE(
            WaitForWindow(c.program == Program::Ctlpanel ? "Tactilis Console" : "Tactilis Autoload",
                          c.program == Program::Ctlpanel ? DeviceDialog : Editor, 20s));
        ASSERT_TRUE(c.open());
        const std::optional<SwayWindow> running = WaitForWindow(c.shown.title, c.shown.size);
        ASSERT_TRUE(running);

        const pid_t other = Start(c.other, c.otherArguments);
        ASSERT_TRUE(WaitUntil([&] {
            const std::optional<SwayWindow> focused = sway->Focused();
            return focused && focused->pid == other;
        })) << "the other program's window did not take the focus; "
            << Describe(sway->Windows());

        const pid_t second = Start(c.program, c.arguments);
        EXPECT_EQ(Ended(second), 0);
        EXPECT_TRUE(WaitUntil([&] {
            const std::optional<SwayWindow> focused = sway->Focused();
            return focused && focused->pid == first && focused->title == c.shown.title &&
                   focused->width == c.shown.size.width;
        })) << "the first is not focused; "
            << Describe(sway->Windows());
        EXPECT_EQ(ReadText(dir.File("boxes")), "");
        for (const SwayWindow& w : sway->Windows()) {
            EXPECT_NE(w.pid, second) << "the second start showed \"" << w.title << "\"";
        }

        for (const pid_t pid : {first, other}) {
            kill(pid, SIGTERM);
            EXPECT_TRUE(Ended(pid));
        }
        ASSERT_TRUE(NoWindowLeft()) << Describe(sway->Windows());
    }
}

}  // namespace
