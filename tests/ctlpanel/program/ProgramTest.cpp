#include <chrono>
#include <vector>

#include "ProgramFixture.h"
#include "support/XClient.h"

namespace {

using program_test::ReadAll;

using ProgramTest = program_test::ProgramFixture;

TEST_F(ProgramTest, StartsWithTheDeviceDialogAndASecondStartEnds) {
    Start();
    XClient x(xvfb.Display());
    ASSERT_TRUE(x.Connected());
    std::vector<XClient::Window> windows;
    XClient::WaitUntil(
        [&] {
            windows = x.Shown();
            return !windows.empty();
        },
        std::chrono::seconds(20));
    // Only the device dialog shows, at its size (6645 x 5445 twips at 15 twips a pixel).
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].title, "Tactilis Console");
    EXPECT_EQ(windows[0].width, 443);
    EXPECT_EQ(windows[0].height, 363);

    // No window manager lists the windows here, so the second start cannot
    // find the first and says so.
    const pid_t second = Start();
    int status = 0;
    ASSERT_TRUE(Ended(second, status)) << "the second instance did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(ReadAll(dir.File("boxes")).find("Application is running!"), std::string::npos);
    EXPECT_NE(ReadAll(dir.File("machine.reg")).find("\"CalibrationMode\"=dword:00000001"),
              std::string::npos);
}

}  // namespace
