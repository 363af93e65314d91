#include <gtest/gtest.h>

#include "ctlpanel/touchtest/TestLayout.h"

using namespace ctlpanel::touchtest;

namespace {

TEST(TouchTestHeaderLayout, IconTitleAndButtonsInABarOf615) {
    const HeaderLayout l = LayOutHeader({15360, 615}, IconSize, {2400, 330}, HeadButtonSize.Width);
    EXPECT_EQ(l.Icon, (TwipPoint{67.5, 67.5}));
    EXPECT_EQ(l.Title, (TwipPoint{682.5, 142.5}));
    EXPECT_EQ(l.Exit, (TwipRect{14077.5, 67.5, 1215, 480}));
    EXPECT_EQ(l.Clear, (TwipRect{12795, 67.5, 1215, 480}));
}

TEST(TouchTestHeaderLayout, MarginsFollowTheInnerHeight) {
    // A bordered bar of 585 inside: the same rules, smaller margins.
    const HeaderLayout l = LayOutHeader({15330, 585}, IconSize, {2400, 331}, HeadButtonSize.Width);
    const double m = 52.5;
    EXPECT_EQ(l.Icon, (TwipPoint{m, m}));
    EXPECT_DOUBLE_EQ(l.Title.Left - (l.Icon.Left + IconSize.Width), 2 * m);
    EXPECT_DOUBLE_EQ(l.Title.Top, 127);
    EXPECT_DOUBLE_EQ(15330 - (l.Exit.Left + l.Exit.Width), m);
    EXPECT_DOUBLE_EQ(l.Exit.Left - (l.Clear.Left + l.Clear.Width), m);
    EXPECT_DOUBLE_EQ(l.Exit.Top + l.Exit.Height + m, 585);
}

MessageBarDesign Design(double innerWidth) {
    MessageBarDesign d;
    d.Inner = {innerWidth, 555};
    d.WidthName = {480, 195};
    d.ColorName = {450, 195};
    d.ButtonName = {600, 210};
    d.HelpHeight = 360;
    return d;
}

TEST(TouchTestMessageBar, RightToLeftWithGapsOfOneMarginInAGroupAndTwoBetween) {
    const MessageBarLayout l = LayOutMessageBar(Design(15360));
    EXPECT_DOUBLE_EQ(l.Margin, 97.5);
    const struct {
        const char* what;
        TwipPoint got;
        TwipPoint expected;
    } cases[] = {
        {"R", l.Buttons[2], {14977.5, 97.5}},     {"M", l.Buttons[1], {14595, 97.5}},
        {"L", l.Buttons[0], {14212.5, 97.5}},     {"Button", l.ButtonName, {13515, 172.5}},
        {"colour 4", l.Colors[4], {12915, 97.5}}, {"colour 3", l.Colors[3], {12412.5, 97.5}},
        {"colour 2", l.Colors[2], {11910, 97.5}}, {"colour 1", l.Colors[1], {11407.5, 97.5}},
        {"colour 0", l.Colors[0], {10905, 97.5}}, {"Color", l.ColorName, {10357.5, 180}},
        {" 4 ", l.Widths[3], {9757.5, 97.5}},     {" 3 ", l.Widths[2], {9255, 97.5}},
        {" 2 ", l.Widths[1], {8752.5, 97.5}},     {" 1 ", l.Widths[0], {8250, 97.5}},
        {"Width", l.WidthName, {7672.5, 180}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
    EXPECT_EQ(l.HelpBox, (TwipRect{0, 0, 7477.5, 555}));
    EXPECT_EQ(l.Help, (TwipRect{97.5, 97.5, 7282.5, 360}));
}

TEST(TouchTestMessageBar, TooNarrowABarLeavesTheHelpBoxEmptyNotNegative) {
    const MessageBarLayout l = LayOutMessageBar(Design(6000));
    EXPECT_EQ(l.HelpBox.Width, 0);
    EXPECT_EQ(l.Help.Width, 0);
    EXPECT_LT(l.WidthName.Left, 0);  // the labels themselves run off the left edge
}

TEST(TouchTestSurface, FillsTheSpaceBetweenTheBars) {
    EXPECT_EQ(SurfaceBetweenBars({15360, 11520}, HeadHeight, MesgHeight),
              (TwipRect{0, 615, 15360, 10350}));
    EXPECT_EQ(SurfaceBetweenBars({15360, 1000}, HeadHeight, MesgHeight),
              (TwipRect{0, 615, 15360, 0}));
}

}  // namespace
