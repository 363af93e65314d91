#include <gtest/gtest.h>

#include "ctlpanel/monitors/TouchTurns.h"

using ctlpanel::monitors::TouchTurns;

namespace {

// Two monitors, turns of 2.5 s with 0.3 s of allowance, three rounds: 15 s.
TEST(TouchTurnsTest, ATouchBelongsToTheTurnItAnswers) {
    const TouchTurns turns{2, 2500, 300, 3};
    const struct {
        std::int64_t ms;
        int shown;
        int touched;
    } cases[] = {
        {0, 0, 0},
        {2499, 0, 0},
        // The second monitor lights, but a touch this soon set off for the first.
        {2500, 1, 0},
        {2799, 1, 0},
        {2800, 1, 1},
        {4999, 1, 1},
        // The second round.
        {5000, 0, 1},
        {5300, 0, 0},
        {7900, 1, 1},
        // The last turn ends at 15 s; its allowance still counts, then nothing.
        {14999, 1, 1},
        {15000, -1, 1},
        {15299, -1, 1},
        {15300, -1, -1},
        {-1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(turns.ShownAt(c.ms), c.shown);
        EXPECT_EQ(turns.TouchedAt(c.ms), c.touched);
        EXPECT_EQ(turns.Over(c.ms), c.ms >= 15300);
    }
}

TEST(TouchTurnsTest, WithoutMonitorsNothingIsShownNorTouched) {
    const TouchTurns none{0, 2500, 300, 3};
    EXPECT_EQ(none.ShownAt(0), -1);
    EXPECT_EQ(none.TouchedAt(100), -1);
}

}  // namespace
