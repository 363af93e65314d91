#include <gtest/gtest.h>

#include "TouchTestFixture.h"
#include "ctlpanel/touchtest/TestState.h"

using namespace ctlpanel::touchtest;
using touchtest_test::ControllerTest;

namespace {

Stroke Dot(int x, int y) {
    return {Stroke::Kind::Dot, {x, y}, {x, y}};
}
Stroke Line(PixelPoint from, PixelPoint to) {
    return {Stroke::Kind::Line, from, to};
}

TEST(TouchTestState, AtLoadNothingIsSelectedYetAndThePenIsUp) {
    const TestState s;
    EXPECT_FALSE(s.PenDown());
    EXPECT_EQ(s.SelectedWidth(), 0);
    EXPECT_EQ(s.SelectedColor(), 0);
    EXPECT_FALSE(s.ButtonModeTaken());
}

TEST(TouchTestState, SelectingAWidthMovesTheSelectionAndSetsThePen) {
    TestState s;
    EXPECT_EQ(s.SelectWidth(2), (SelectionChange{0, 2}));
    EXPECT_EQ(s.PenWidth(), 3);
    EXPECT_EQ(s.SelectWidth(2), std::nullopt);
    EXPECT_EQ(s.SelectWidth(3), (SelectionChange{2, 3}));
    EXPECT_EQ(s.PenWidth(), 4);
    EXPECT_EQ(s.SelectWidth(0), (SelectionChange{3, 0}));
    EXPECT_EQ(s.PenWidth(), 1);
    for (int outside : {-1, 4}) {
        EXPECT_EQ(s.SelectWidth(outside), std::nullopt) << outside;
    }
    EXPECT_EQ(s.SelectedWidth(), 0);
}

TEST(TouchTestState, EachColourLabelGivesItsPenColour) {
    TestState s;
    const Rgb expected[] = {0x000000, 0xFF0000, 0x008000, 0x0000FF, 0xFF00FF};
    for (int i : {1, 2, 3, 4, 0}) {
        const int before = s.SelectedColor();
        EXPECT_EQ(s.SelectColor(i), (SelectionChange{before, i}));
        EXPECT_EQ(s.PenColour(), expected[i]) << i;
    }
    EXPECT_EQ(s.SelectColor(0), std::nullopt);
    EXPECT_EQ(s.SelectColor(5), std::nullopt);
    EXPECT_EQ(s.PenColour(), 0x000000u);
}

TEST(TouchTestState, IndicatorsForLeftMiddleAndRightOnly) {
    EXPECT_EQ(IndicatorOf(1), 0);  // L
    EXPECT_EQ(IndicatorOf(4), 1);  // M
    EXPECT_EQ(IndicatorOf(2), 2);  // R
    for (int other : {0, 3, 8, 16}) {
        EXPECT_EQ(IndicatorOf(other), std::nullopt) << other;
    }
}

TEST(TouchTestState, AStrokeStartsWithADotAndFollowsEveryPosition) {
    TestState s;
    EXPECT_EQ(s.Move({5, 5}), std::nullopt);  // no button held
    EXPECT_EQ(s.Press({10, 20}), Dot(10, 20));
    EXPECT_TRUE(s.PenDown());
    EXPECT_EQ(s.Move({15, 22}), Line({10, 20}, {15, 22}));
    EXPECT_EQ(s.Move({30, 40}), Line({15, 22}, {30, 40}));
    s.Release();
    EXPECT_FALSE(s.PenDown());
    EXPECT_EQ(s.Move({50, 50}), std::nullopt);
    EXPECT_EQ(s.CurrentPoint(), (PixelPoint{30, 40}));
    EXPECT_EQ(s.Press({60, 70}), Dot(60, 70));  // not joined to the last stroke
}

TEST(TouchTestState, ASecondButtonContinuesTheStrokeAndEitherReleaseEndsIt) {
    TestState s;
    s.Press({1, 1});
    s.Move({4, 4});
    EXPECT_EQ(s.Press({6, 8}), Line({4, 4}, {6, 8}));
    s.Release();
    EXPECT_EQ(s.Move({9, 9}), std::nullopt);
}

TEST(TouchTestState, ClearingPutsThePointBackButNoLineComesFromTheOrigin) {
    TestState idle;
    idle.Press({40, 40});
    idle.Release();
    idle.Clear();
    EXPECT_EQ(idle.CurrentPoint(), (PixelPoint{0, 0}));
    EXPECT_EQ(idle.Press({12, 13}), Dot(12, 13));

    TestState drawing;  // cleared by its access key while the finger is down
    drawing.Press({40, 40});
    drawing.Clear();
    EXPECT_TRUE(drawing.PenDown());
    EXPECT_EQ(drawing.Move({41, 42}), Dot(41, 42));
    EXPECT_EQ(drawing.Move({43, 44}), Line({41, 42}, {43, 44}));

    TestState pressing;
    pressing.Press({40, 40});
    pressing.Clear();
    EXPECT_EQ(pressing.Press({7, 9}), Dot(7, 9));
    EXPECT_EQ(pressing.Move({8, 9}), Line({7, 9}, {8, 9}));
}

class TouchTestButtonMode : public ControllerTest {};

TEST_F(TouchTestButtonMode, ActivationSendsDragDropAndUnloadSendsTheModeBack) {
    Open(2);
    TestState s;
    const auto activation = s.Activate(Link());
    ASSERT_TRUE(activation.has_value());
    EXPECT_EQ(activation->Width, (SelectionChange{0, 1}));
    EXPECT_EQ(activation->Color, (SelectionChange{0, 3}));
    EXPECT_EQ(s.PenWidth(), 2);
    EXPECT_EQ(s.PenColour(), 0x0000FFu);
    EXPECT_EQ(Link().Config.ButtonMode, 4);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], ButtonModeWrite(4));
    EXPECT_EQ(ControllerMode(), 4);

    s.Unload(Link());
    EXPECT_EQ(Link().Config.ButtonMode, 2);
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1], ButtonModeWrite(2));
    EXPECT_EQ(ControllerMode(), 2);

    s.Unload(Link());
    s.Activate(Link());
    EXPECT_EQ(Sent().size(), 2u);  // an unloaded window sends nothing more
}

TEST_F(TouchTestButtonMode, ALaterActivationKeepsTheRememberedModeAndTheChoices) {
    Open(1);
    TestState s;
    s.Activate(Link());
    s.SelectWidth(3);
    s.SelectColor(0);
    EXPECT_EQ(s.Activate(Link()), std::nullopt);
    EXPECT_EQ(s.SelectedWidth(), 3);
    EXPECT_EQ(s.SelectedColor(), 0);
    EXPECT_EQ(Sent().size(), 1u);
    s.Unload(Link());
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1], ButtonModeWrite(1));
}

TEST_F(TouchTestButtonMode, AWindowNeverActivatedLeavesTheModeAlone) {
    Open(3);
    TestState s;
    s.Unload(Link());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Link().Config.ButtonMode, 3);
}

// The controller is pulled while the test runs: the earlier mode must not
// go to the dead connection only.
TEST_F(TouchTestButtonMode, AfterAPullTheModeGoesToTheControllerOpenAgainOrIsReportedUnsent) {
    struct Case {
        const char* name;
        bool back;
        bool sent;
        std::uint8_t copy;  // what the program's copy says the controller holds
    };
    const std::vector<Case> cases = {
        {"plugged back in", true, true, 2},
        {"gone for good", false, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(2);
        TestState s;
        ASSERT_TRUE(s.Activate(Link()).has_value());
        ASSERT_EQ(ControllerMode(), 4);
        Unplug();
        if (c.back)
            PlugBackIn();
        EXPECT_EQ(s.Unload(Link()), c.sent);
        EXPECT_EQ(ControllerMode(), c.back ? 2 : 4);
        EXPECT_EQ(Link().Config.ButtonMode, c.copy);
        if (c.back) {
            EXPECT_EQ(Sent().back(), ButtonModeWrite(2));
            EXPECT_NE(Link().Connection.ControllerHandle, platform::hid::InvalidHidHandle);
        } else {
            EXPECT_EQ(controller::link::LastErrorText(Link()), "Error: 13h");
        }
        Unplug();
    }
}

TEST_F(TouchTestButtonMode, ARefusedWriteStillLetsTheTestRunAndClose) {
    Open(2);
    Unplug();
    TestState s;
    ASSERT_TRUE(s.Activate(Link()).has_value());
    EXPECT_EQ(s.SelectedWidth(), 1);
    // The controller never took the test's mode: nothing to report.
    EXPECT_TRUE(s.Unload(Link()));
    EXPECT_EQ(Link().Config.ButtonMode, 2);  // the copy is right again for the main window
}

}  // namespace
