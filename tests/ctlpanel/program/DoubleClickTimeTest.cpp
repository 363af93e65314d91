// The real ctlpanel follows a change of the session's double-click time while
// it runs: a double-click on the device list validates the controller only
// when the two clicks fall within the time live at that moment.

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "ProgramFixture.h"
#include "platform/desktop/LiveDoubleClick.h"
#include "support/XClient.h"

namespace {

using namespace std::chrono_literals;

class DoubleClickTimeTest : public program_test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        std::ofstream(dir.File("bus.ini")) << "[controller]\nport = 1-1\n";
    }

    bool OnlyShown(XClient& x, program_test::Size size, std::chrono::milliseconds timeout) {
        return XClient::WaitUntil(
            [&] {
                const std::vector<XClient::Window> shown = x.Shown();
                return shown.size() == 1 && shown[0].width == size.width &&
                       shown[0].height == size.height;
            },
            timeout);
    }

    // Two clicks on the controller's line, `gap` apart.
    void ClickTwice(XClient& x, const XClient::Window& dialog, std::chrono::milliseconds gap) {
        ClickFirstLine(x, dialog);
        std::this_thread::sleep_for(gap);
        ClickFirstLine(x, dialog);
    }
};

TEST_P(DoubleClickTimeTest, ADoubleClickGoesByTheTimeLiveWhenItIsMade) {
    platform::desktop::SessionDoubleClick store(
        platform::desktop::SessionStore(dir.File("double-click")), nullptr);
    ASSERT_TRUE(store.SetDoubleClick({4, 4, 200}, platform::desktop::SPIF_SENDCHANGE).Time);
    Start({{"TOUCHSCREEN_SIM", dir.File("bus.ini")}});
    XClient x(Display());
    ASSERT_TRUE(x.Connected());
    ASSERT_TRUE(OnlyShown(x, program_test::DeviceDialog, 20s)) << ReadText(dir.File("boxes"));
    const XClient::Window dialog = x.Shown()[0];
    x.Focus(dialog);
    ASSERT_TRUE(WaitForListing(x, dialog));

    // 550 ms apart is two clicks under a time of 200 ms...
    ClickTwice(x, dialog, 550ms);
    EXPECT_FALSE(OnlyShown(x, program_test::MainWindow, 1500ms)) << "validated by two clicks";

    // ...and a double-click once autoapply has made the time 900 ms.
    ASSERT_TRUE(store.SetDoubleClick({4, 4, 900}, platform::desktop::SPIF_SENDCHANGE).Time);
    // Nothing outside the program shows that it has read the new time; it
    // has had the time to.
    std::this_thread::sleep_for(1s);
    ClickTwice(x, dialog, 550ms);
    EXPECT_TRUE(OnlyShown(x, program_test::MainWindow, 5s)) << "the double-click did not validate";
    EXPECT_EQ(ReadText(dir.File("boxes")), "");
}

INSTANTIATE_TEST_SUITE_P(Sessions, DoubleClickTimeTest, BothSessions, SessionParamName);

}  // namespace
