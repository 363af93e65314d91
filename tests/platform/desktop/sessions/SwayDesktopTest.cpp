// sway's outputs and its input mapping, over its IPC. The mapping is sent
// to a real headless sway; sway lists no input device for a panel that is
// not plugged in, so what proves it is sway's reply to the command.

#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/sessions/SwayDesktop.h"
#include "support/Sway.h"

namespace {

using namespace platform::desktop;

const ControllerDevice Controller{"1-1", 0x16FD, 0x5453};

class SwaySession : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveCompositor(sway)) {
            return;
        }
    }
    Sway sway;
};

// Expects two headless outputs of 1024x768 side by side: the second starts at x 1024, and the
// desktop is 1024 + 1024 = 2048 wide.
TEST_F(SwaySession, TheOutputsAreTheMonitors) {
    if (IsSkipped()) {
        return;
    }
    SwayMonitors monitors(sway.Socket());
    const std::optional<DesktopLayout> layout = monitors.Layout();
    ASSERT_TRUE(layout) << monitors.Error();
    EXPECT_EQ(layout->Width, 2048);
    EXPECT_EQ(layout->Height, 768);
    ASSERT_EQ(layout->Monitors.size(), 2u);
    const Monitor* second = FindMonitor(*layout, {"HEADLESS-2", "", 0, 0});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->X, 1024);
    EXPECT_EQ(second->Width, 1024);
    EXPECT_EQ(second->Height, 768);
}

// As sway lists no such device, the identifier has to be made from the controller's ids and the
// name: 0x16FD and 0x5453 become 5885 and 21587 in decimal, and the space in the name becomes an
// underscore.
TEST_F(SwaySession, MapsAPanelNotPluggedInAndGivesTheConfigLine) {
    if (IsSkipped()) {
        return;
    }
    SwayPanelMapper mapper("Touch Controller", sway.Socket());
    EXPECT_TRUE(mapper.Devices(Controller).empty()) << "sway lists a panel here";
    // Kept in a variable of its own because second points into it and is used by Map below.
    const DesktopLayout layout = *SwayMonitors(sway.Socket()).Layout();
    const Monitor* second = FindMonitor(layout, {"HEADLESS-2", "", 0, 0});
    ASSERT_NE(second, nullptr);

    ASSERT_TRUE(mapper.Map(Controller, second, layout)) << mapper.Error();
    EXPECT_EQ(
        mapper.ConfigLines(),
        std::vector<std::string>{"input 5885:21587:Touch_Controller map_to_output HEADLESS-2"});
    // Back onto the whole desktop.
    ASSERT_TRUE(mapper.Map(Controller, nullptr, layout)) << mapper.Error();
    // The list still has one line: the new mapping replaces the earlier one, and a null monitor is
    // written as an asterisk.
    EXPECT_EQ(mapper.ConfigLines(),
              std::vector<std::string>{"input 5885:21587:Touch_Controller map_to_output *"});
}

// Here sway is reached but rejects the command, so the error must tell this apart from a missing
// sway, and no config line may be offered for a mapping that was not accepted.
TEST_F(SwaySession, ARefusedCommandIsAnError) {
    if (IsSkipped()) {
        return;
    }
    // A name sway's command parser cannot take as one identifier.
    SwayPanelMapper mapper("Touch \"Controller", sway.Socket());
    // The monitor itself is a valid one, which leaves the quote in the device name as the cause of
    // the refusal.
    const DesktopLayout layout = *SwayMonitors(sway.Socket()).Layout();
    EXPECT_FALSE(mapper.Map(Controller, &layout.Monitors[0], layout));
    EXPECT_NE(mapper.Error().find("sway refused"), std::string::npos) << mapper.Error();
    EXPECT_TRUE(mapper.ConfigLines().empty());
}

// Uses no fixture, since it needs a socket path that does not exist and no compositor. The mapper
// and the monitor source must both report it.
TEST(SwayDesktop, WithoutSwayTheErrorSaysSo) {
    SwayPanelMapper mapper("Touch Controller", "/nonexistent/sway.sock");
    EXPECT_FALSE(mapper.Map(Controller, nullptr, {}));
    EXPECT_NE(mapper.Error().find("cannot be reached"), std::string::npos) << mapper.Error();
    SwayMonitors monitors("/nonexistent/sway.sock");
    EXPECT_FALSE(monitors.Layout());
    EXPECT_NE(monitors.Error().find("cannot be reached"), std::string::npos);
}

// Feeds JSON straight to SwayLayoutOf, so no sway runs. The mode is 1920x1080 throughout; a turn
// by 90 or 270 swaps it to 1080x1920, and a flipped transform sets ReflectX on top of the turn.
TEST(SwayDesktop, TheTransformTurnsTheMonitor) {
    struct Case {
        const char* transform;
        Rotation turn;
        bool reflected;
        int width, height;
    };
    for (const Case& c : {Case{"normal", Rotation::Normal, false, 1920, 1080},
                          Case{"90", Rotation::Left, false, 1080, 1920},
                          Case{"180", Rotation::Inverted, false, 1920, 1080},
                          Case{"270", Rotation::Right, false, 1080, 1920},
                          Case{"flipped", Rotation::Normal, true, 1920, 1080},
                          Case{"flipped-90", Rotation::Left, true, 1080, 1920}}) {
        SCOPED_TRACE(c.transform);
        // The rect's 100x100 differs from current_mode on purpose of the check: the size must come
        // from the mode, while the position, x 10, comes from the rect.
        const std::string outputs =
            std::string(R"([{"name":"HDMI-A-1","active":true,"make":"GSM","transform":")") +
            c.transform +
            R"(","rect":{"x":10,"y":0,"width":100,"height":100},)"
            R"("current_mode":{"width":1920,"height":1080}},)"
            R"({"name":"DP-1","active":false}])";
        const std::optional<DesktopLayout> layout = SwayLayoutOf(outputs);
        ASSERT_TRUE(layout);
        ASSERT_EQ(layout->Monitors.size(), 1u) << "an inactive output is no monitor";
        const Monitor& m = layout->Monitors[0];
        EXPECT_EQ(m.Turn, c.turn);
        EXPECT_EQ(m.ReflectX, c.reflected);
        EXPECT_EQ(m.Width, c.width);
        EXPECT_EQ(m.Height, c.height);
        EXPECT_EQ(m.X, 10);
        EXPECT_EQ(m.EdidVendor, "GSM");
    }
    // Text that does not parse gives an empty optional, not a layout without monitors.
    EXPECT_FALSE(SwayLayoutOf("not json"));
}

}  // namespace
