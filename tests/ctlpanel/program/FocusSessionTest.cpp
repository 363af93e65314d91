// The real ctlpanel's keyboard focus in its main window: on its first
// showing and after each window it opened has closed, a button has the
// keyboard, so that Space presses it.

#include <optional>

#include "ProgramFixture.h"
#include "support/XClient.h"

namespace {

using namespace program_test;

class FocusSessionTest : public ProgramFixture {};

TEST_P(FocusSessionTest, SpacePressesTheButtonThatOpenedTheWindowLastClosed) {
    XClient x(Display());
    ASSERT_TRUE(x.Connected());
    Start();
    std::optional<XClient::Window> main = ValidateController(x);
    ASSERT_TRUE(main);
    const auto comesBackActive = [&] {
        main = WaitForOnly(x, MainWindow);
        return main && XClient::WaitUntil([&] { return x.Active() == main->id; });
    };
    ASSERT_TRUE(comesBackActive()) << "the main window came up without the keyboard";

    // Shown for the first time: USB Device, which opens the device dialog,
    // where the controller in use is still chosen.
    ASSERT_TRUE(x.Type(Space));
    const std::optional<XClient::Window> dialog = WaitForOnly(x, DeviceDialog);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(XClient::WaitUntil([&] { return x.Active() == dialog->id; }));
    ASSERT_TRUE(x.Type('o', {Alt}));
    ASSERT_TRUE(comesBackActive());

    // Opened by shortcut, closed by Esc (their Cancel); then opened again by
    // Space, and closed by Esc again.
    const struct {
        const char* window;
        std::uint32_t letter;
        Size size;
    } cases[] = {
        {"power save", 'p', PowerSave},
        {"virtual button", 'v', VirtualButton},
        {"feedback sound", 'f', FeedbackSound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_TRUE(x.Type(c.letter, {Alt}));
        std::optional<XClient::Window> window = WaitForOnly(x, c.size);
        ASSERT_TRUE(window);
        ASSERT_TRUE(XClient::WaitUntil([&] { return x.Active() == window->id; }));
        ASSERT_TRUE(x.Type(Escape));
        ASSERT_TRUE(comesBackActive());

        ASSERT_TRUE(x.Type(Space));
        window = WaitForOnly(x, c.size);
        ASSERT_TRUE(window) << "Space did not open the window again";
        ASSERT_TRUE(XClient::WaitUntil([&] { return x.Active() == window->id; }));
        ASSERT_TRUE(x.Type(Escape));
        ASSERT_TRUE(comesBackActive());
    }
    EXPECT_EQ(ReadText(dir.File("boxes")), "");
}

INSTANTIATE_TEST_SUITE_P(Sessions, FocusSessionTest, BothSessions, SessionParamName);

}  // namespace
