// The real touchscreenctl in a headless sway session without an X server:
// the outputs are the monitors, and map hands the panel's output to sway,
// which takes it for a panel it does not list yet (none is plugged in
// here), and prints the line for the user's config.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/ReadText.h"
#include "support/RunToEnd.h"
#include "support/Sway.h"
#include "support/TempDir.h"

namespace {

class SwayMap : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveCompositor(sway)) {
            return;
        }
    }
    Ran Ctl(const std::vector<std::string>& arguments) {
        std::vector<std::string> words{std::getenv("TOUCHSCREENCTL_BINARY")};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environment = sway.Environment();
        environment.insert(environment.end(), {"TOUCHSCREEN_HID=sim",
                                               "TOUCHSCREEN_USER_REGISTRY=" + dir.File("user.reg"),
                                               "TOUCHSCREEN_SESSION_DIR=" + dir.File("session")});
        return RunToEnd(std::move(words), std::move(environment), dir);
    }
    Sway sway;
    TempDir dir;
};

TEST_F(SwayMap, TheOutputsAreListedAndTheMappingIsSentWithTheLineForTheConfig) {
    if (IsSkipped()) {
        return;
    }
    const Ran monitors = Ctl({"monitors"});
    ASSERT_EQ(monitors.Status, 0) << monitors.Err;
    EXPECT_NE(monitors.Out.find("HEADLESS-1"), std::string::npos) << monitors.Out;
    EXPECT_NE(monitors.Out.find("HEADLESS-2"), std::string::npos) << monitors.Out;

    const Ran map = Ctl({"map", "-d", "1", "HEADLESS-2"});
    ASSERT_EQ(map.Status, 0) << map.Out << map.Err;
    EXPECT_NE(map.Out.find("monitor HEADLESS-2"), std::string::npos) << map.Out;
    EXPECT_NE(map.Out.find("\n    input 5885:21587:Touch_Controller map_to_output HEADLESS-2\n"),
              std::string::npos)
        << map.Out;
}

}  // namespace
