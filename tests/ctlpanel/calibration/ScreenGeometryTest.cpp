/*
 * Pins the arithmetic of the calibration screen to worked numbers: the measured surface, the eight
 * cross marks placed on it, the centred panel and the countdown bar. CrossMarkOf works from the
 * area that MeasureSurface returns, while LayOutPanel takes its sizes directly. Countdown keeps
 * state between calls: Start sets the bar and its timer, Tick hands out one segment at a time up
 * to the twentieth, and Clear and Stop both take the bar back to no segments.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ctlpanel/calibration/ScreenGeometry.h"

using namespace ctlpanel::calibration;

namespace {

TEST(ScreenGeometry, MeasuresTheSurfaceWithHalvesToEven) {
    EXPECT_EQ(MeasureSurface(1024, 768), (SurfaceGeometry{0, 0, 1023, 767, 511, 383, 16, 16}));
    // 1365 / 2 - 1 = 681.5 goes to 682; 1023 / 2 - 1 = 510.5 to 510.
    EXPECT_EQ(MeasureSurface(1365, 1023), (SurfaceGeometry{0, 0, 1364, 1022, 682, 510, 16, 16}));
}

TEST(ScreenGeometry, CrossMarksOnA1024By768Surface) {
    const SurfaceGeometry area = MeasureSurface(1024, 768);
    // Points 1 to 4 go clockwise round the corners from the top left, 5 to 8 through the middles
    // of the top, right, bottom and left edges. The arms are uneven: point 5 has its centre at 511
    // and spans 494 to 526, 17 to the left and 15 to the right.
    const std::vector<CrossMarkShape> expected = {
        {0, 0, 31, 31, 15, 15},           {990, 0, 1023, 31, 1006, 15},
        {990, 734, 1023, 767, 1006, 750}, {0, 734, 31, 767, 15, 750},
        {494, 0, 526, 31, 511, 15},       {990, 366, 1023, 398, 1006, 383},
        {494, 734, 526, 767, 511, 750},   {0, 366, 31, 398, 15, 383},
    };
    for (std::int16_t point = 1; point <= 8; ++point) {
        SCOPED_TRACE(point);
        const auto shape = CrossMarkOf(point, area);
        ASSERT_TRUE(shape.has_value());
        EXPECT_EQ(*shape, expected[static_cast<std::size_t>(point - 1)]);
    }
    for (int none : {0, 9, -1, 25}) {
        EXPECT_FALSE(CrossMarkOf(static_cast<std::int16_t>(none), area).has_value()) << none;
    }
}

TEST(ScreenGeometry, CentresThePanelOnTheSurface) {
    // The design sizes at 15 twips per pixel on a 1024 x 768 surface.
    PanelSizes s;
    s.SurfaceWidth = 1024;
    s.SurfaceHeight = 768;
    s.HomeHeight = 217;
    s.MesgLeft = 16;
    s.MesgWidth = 377;
    s.TitleWidth = 308;
    s.TitleHeight = 32;
    s.StatWidth = 193;
    s.StatHeight = 65;
    s.Mesg3Height = 16;
    const PanelLayout p = LayOutPanel(s);
    // The width is 16 + 377 + 16, the message with its left margin on both sides; the left edge is
    // then (1024 - 409) / 2. The layout keeps such halves instead of rounding them.
    EXPECT_DOUBLE_EQ(p.HomeWidth, 409);
    EXPECT_DOUBLE_EQ(p.HomeLeft, 307.5);
    EXPECT_DOUBLE_EQ(p.HomeTop, 275.5);
    EXPECT_DOUBLE_EQ(p.TitleTop, 227.5);
    EXPECT_DOUBLE_EQ(p.TitleLeft, 358);
    EXPECT_DOUBLE_EQ(p.StatLeft, 108);
    EXPECT_DOUBLE_EQ(p.MesgLeft, 16);
    EXPECT_DOUBLE_EQ(p.Mesg3Top, 24.5);
}

TEST(ScreenGeometry, CountdownFillsTwentySegmentsAndThenExpires) {
    Countdown c;
    EXPECT_FALSE(c.Tick().has_value());  // idle before the first start
    EXPECT_EQ(c.BarLeft, 0);

    const BarBox frame = c.Start(168, 13, 16, 377);
    EXPECT_EQ(frame, (BarBox{103, 192, 305, 206}));
    EXPECT_EQ(c.BarTop, 194);
    EXPECT_EQ(c.BarBottom, 204);
    EXPECT_EQ(c.BarLeft, 104);  // R(104.5)
    EXPECT_EQ(c.BarRight, 304);
    EXPECT_TRUE(c.TimerOn);

    std::vector<Countdown::Segment> segments;
    while (auto s = c.Tick()) {
        segments.push_back(*s);
        // Ends the test if Tick never runs out, which would otherwise loop forever.
        ASSERT_LE(segments.size(), 20u);
    }
    ASSERT_EQ(segments.size(), 20u);
    // Segments start 10 pixels apart, so the twentieth is at 106 + 19 * 10 = 296.
    EXPECT_EQ(segments.front().Box, (BarBox{106, 194, 113, 204}));
    EXPECT_EQ(segments.back().Box, (BarBox{296, 194, 303, 204}));
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        EXPECT_FALSE(segments[i].Expired) << i;
    }
    EXPECT_TRUE(segments.back().Expired);
    EXPECT_FALSE(c.TimerOn);
    EXPECT_EQ(c.SegmentsShown, 20);
}

TEST(ScreenGeometry, ClearingRestartsTheBarAndStoppingEndsTheTimer) {
    Countdown c;
    c.Start(168, 13, 16, 377);
    c.Tick();
    c.Tick();
    EXPECT_EQ(c.Clear(), (BarBox{104, 194, 304, 204}));
    EXPECT_TRUE(c.TimerOn);  // clearing keeps the timer as it is
    auto first = c.Tick();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->Box.Left, 106);  // BarLeft + 2 again

    EXPECT_EQ(c.Stop(), (BarBox{104, 194, 304, 204}));
    EXPECT_FALSE(c.TimerOn);
    EXPECT_EQ(c.SegmentsShown, 0);
    EXPECT_FALSE(c.Tick().has_value());
}

}  // namespace
