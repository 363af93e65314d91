// A second start of either program while the first runs behind another
// program's window, or minimised: the first comes to the front and takes the
// keyboard, the second ends at once and says nothing.

#include <sys/wait.h>

#include <optional>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "support/XClient.h"

namespace {

using namespace program_test;

using SecondStartTest = ProgramFixture;

TEST_P(SecondStartTest, BringsTheFirstToTheFront) {
    enum class Hidden { BehindAnother, Minimised };
    struct Case {
        Program program;
        std::vector<std::string> arguments;
        const char* title;
        Size size;
        Hidden hidden;
    };
    const Case cases[] = {
        {Program::Ctlpanel, {}, "Tactilis Console", DeviceDialog, Hidden::BehindAnother},
        {Program::Autoapply, {"/SDC"}, "Tactilis Autoload", Editor, Hidden::BehindAnother},
        // Only a window manager minimises; the first's box would strand it otherwise.
        {Program::Ctlpanel, {}, "Tactilis Console", DeviceDialog, Hidden::Minimised},
    };
    XClient x(Display());
    ASSERT_TRUE(x.Connected());
    for (const Case& c : cases) {
        if (c.hidden == Hidden::Minimised && !UnderWindowManager()) {
            continue;
        }
        SCOPED_TRACE(std::string(c.title) +
                     (c.hidden == Hidden::Minimised ? ", minimised" : ", behind another"));
        const pid_t first = Start({}, c.program, c.arguments);
        const std::optional<XClient::Window> running =
            WaitForOnly(x, c.size, std::chrono::seconds(20));
        ASSERT_TRUE(running);
        ASSERT_EQ(running->title, c.title);

        const xcb_window_t other = x.OpenOther("Another program", Screen.width, Screen.height);
        ASSERT_TRUE(XClient::WaitUntil([&] {
            const std::vector<XClient::Window> shown = x.Shown();
            return !shown.empty() && shown.back().id == other && x.Active() == other;
        })) << "the other program's window is not in front; "
            << Describe(x.Shown());

        const pid_t second = Start({}, c.program, c.arguments);
        int status = -1;
        ASSERT_TRUE(Ended(second, status)) << "the second start did not end";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_TRUE(XClient::WaitUntil([&] {
            const std::vector<XClient::Window> shown = x.Shown();
            return !shown.empty() && shown.back().id == running->id && x.Active() == running->id;
        })) << "the first is not in front and active; "
            << Describe(x.Shown()) << "; active window " << x.Active() << ", the first's "
            << running->id;
        EXPECT_EQ(ReadAll(dir.File("boxes")), "");
        EXPECT_TRUE(Running(first));

        kill(first, SIGTERM);
        Ended(first, status);
        xcb_destroy_window(x.Connection(), other);
        ASSERT_TRUE(XClient::WaitUntil([&] { return x.Shown().empty(); })) << Describe(x.Shown());
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, SecondStartTest, BothSessions, SessionParamName);

}  // namespace
