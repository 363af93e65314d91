/*
 * Checks that opening a desktop follows the DISPLAY variable. Without a server to reach, the
 * result is null and the error text says why; with one running, the object comes back with its
 * monitors, mapper and change source filled in. DISPLAY belongs to the whole process, so each test
 * sets it before opening anything.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "XorgDeskFixture.h"
#include "platform/backends/DesktopBackend.h"

using platform::desktop::Desktop;
using platform::desktop::OpenDesktopFromEnvironment;

TEST(OpenDesktopFromEnvironment, WithoutADisplaySaysSo) {
    struct Case {
        const char* display;  // null: not set
        const char* error;
    };
    const Case cases[] = {
        {nullptr, "No desktop to reach: DISPLAY is not set."},
        {"", "No desktop to reach: DISPLAY is not set."},
        {":97", "Cannot reach the X display :97."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display != nullptr ? c.display : "not set");
        if (c.display != nullptr) {
            setenv("DISPLAY", c.display, 1);
        } else {
            // An unset variable and an empty one are separate inputs, though both must give the
            // same message.
            unsetenv("DISPLAY");
        }
        std::string error;
        EXPECT_EQ(OpenDesktopFromEnvironment(error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(XorgDesk, TheDesktopOfDisplayIsItsXServer) {
    if (!ready_) {
        return;
    }
    ASSERT_TRUE(SideBySide()) << xorg_.Error();
    setenv("DISPLAY", xorg_.Display().c_str(), 1);
    std::string error;
    const std::unique_ptr<Desktop> desktop = OpenDesktopFromEnvironment(error);
    ASSERT_NE(desktop, nullptr) << error;
    ASSERT_NE(desktop->Monitors, nullptr);
    ASSERT_NE(desktop->Mapper, nullptr);
    ASSERT_NE(desktop->Changes, nullptr);
    const auto layout = desktop->Monitors->Layout();
    ASSERT_TRUE(layout) << desktop->Monitors->Error();
    // The layout describes the whole desktop, so its width spans both monitors.
    EXPECT_EQ(layout->Width, 2048);
    EXPECT_EQ(layout->Monitors.size(), 2u);
    EXPECT_GE(desktop->Changes->Fd(), 0);
}
