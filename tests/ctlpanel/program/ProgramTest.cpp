/*
 * Starts the real ctlpanel in a desktop session and judges it from outside, through an X client on
 * the same display. The tests find windows by their size and count, drive them with keys, and read
 * the files the program leaves in the test's directory: its registry file and the boxes file,
 * where a message box would be noted. Each test starts its own program and has to get past the
 * device dialog before it can reach the main window.
 */
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "ProgramFixture.h"
#include "support/XClient.h"

namespace {

using namespace program_test;

using ProgramTest = ProgramFixture;

TEST_P(ProgramTest, StartsWithTheDeviceDialogAlone) {
    Start();
    XClient x(Display());
    ASSERT_TRUE(x.Connected());
    std::vector<XClient::Window> windows;
    // The result is not asserted here: after 20 seconds without a window the list is still empty,
    // and the count below fails with a description of it.
    XClient::WaitUntil(
        [&] {
            windows = x.Shown();
            return !windows.empty();
        },
        std::chrono::seconds(20));
    // Only the device dialog shows, at its size.
    ASSERT_EQ(windows.size(), 1u) << Describe(windows);
    EXPECT_EQ(windows[0].title, "Tactilis Console");
    EXPECT_EQ(windows[0].width, DeviceDialog.width);
    EXPECT_EQ(windows[0].height, DeviceDialog.height);
    EXPECT_NE(ReadText(dir.File("machine.reg")).find("\"CalibrationMode\"=dword:00000001"),
              std::string::npos);
}

TEST_P(ProgramTest, EnterInTheDeviceDialogValidatesTheChosenController) {
    Start();
    XClient x(Display());
    ASSERT_TRUE(x.Connected());
    std::optional<XClient::Window> dialog = WaitForOnly(x, DeviceDialog, std::chrono::seconds(20));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(x.Focus(*dialog));
    // Enter with nothing chosen does nothing: OK is not enabled yet.
    ASSERT_TRUE(x.Type(Return));
    // Nothing shows that Enter was passed over; it has had the time to act.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(x.Shown().size(), 1u);
    EXPECT_EQ(ReadText(dir.File("boxes")), "");

    ASSERT_TRUE(ChooseFirstController(x, *dialog));
    // The same key as before, so the choice made in between is what lets it through.
    ASSERT_TRUE(x.Type(Return));
    EXPECT_TRUE(WaitForOnly(x, MainWindow));
    EXPECT_EQ(ReadText(dir.File("boxes")), "");
}

TEST_P(ProgramTest, TheFullScreenWindowsCoverTheScreen) {
    Start();
    XClient x(Display());
    ASSERT_TRUE(x.Connected());
    std::optional<XClient::Window> main = ValidateController(x);
    ASSERT_TRUE(main);

    // Gives back the last lone window it saw even when the wait fails; the expectation only
    // records the failure, as a lambda with a return value cannot use ASSERT.
    const auto coversTheScreen = [&](const char* what) {
        std::optional<XClient::Window> shown;
        const bool covers = XClient::WaitUntil([&] {
            const std::vector<XClient::Window> windows = x.Shown();
            if (windows.size() == 1) {
                shown = windows[0];
            }
            return shown && shown->x == 0 && shown->y == 0 && shown->width == Screen.width &&
                   shown->height == Screen.height;
        });
        EXPECT_TRUE(covers) << what << "; " << Describe(x.Shown());
        return shown;
    };

    ASSERT_TRUE(x.Focus(*main));
    ASSERT_TRUE(OpenDrawingTest(x, *main));
    const std::optional<XClient::Window> test = coversTheScreen("the drawing test");
    ASSERT_TRUE(test);
    ASSERT_TRUE(x.Focus(*test));
    ASSERT_TRUE(x.Type('x', {Alt}));
    // Waiting for the main window alone makes sure the drawing test has gone before Alt+C is
    // typed.
    main = WaitForOnly(x, MainWindow);
    ASSERT_TRUE(main);

    ASSERT_TRUE(x.Focus(*main));
    ASSERT_TRUE(x.Type('c', {Alt}));
    coversTheScreen("the calibration");
}

INSTANTIATE_TEST_SUITE_P(Sessions, ProgramTest, BothSessions, SessionParamName);

}  // namespace
