/*
 * Pins the counting behind ShowCursor: a call returns the count after its own step, and the cursor
 * is visible from 0 upward.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/CursorCounter.h"

using platform::desktop::CursorCounter;

TEST(CursorCounter, StepsAndReportsTheNewCounter) {
    CursorCounter counter;
    EXPECT_EQ(counter.ShowCursor(false), -1);
    EXPECT_EQ(counter.ShowCursor(false), -2);
    EXPECT_EQ(counter.ShowCursor(true), -1);
    EXPECT_FALSE(counter.Visible());
    EXPECT_EQ(counter.ShowCursor(true), 0);
    EXPECT_TRUE(counter.Visible());
}

TEST(CursorCounter, TellsTheListenerOnlyWhenVisibilityChanges) {
    CursorCounter counter(1);
    std::vector<bool> changes;
    counter.SetListener([&](bool visible) { changes.push_back(visible); });
    counter.ShowCursor(false);  // 0, still visible
    counter.ShowCursor(false);  // -1
    counter.ShowCursor(false);  // -2
    counter.ShowCursor(true);   // -1
    counter.ShowCursor(true);   // 0
    // Of the five steps only 0 to -1 and -1 to 0 cross the boundary, so the listener hears one
    // false and one true.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}
