/*
 * Checks that hiding and showing move a cursor counter across the line between -1 and 0. The table
 * works on bare counters. The last test ties a counter to Qt's override cursor, so the application
 * object has to exist first.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include "common/core/CursorSteps.h"
#include "common/windows/PointerDisplay.h"
#include "support/QtApplication.h"

using platform::desktop::CursorCounter;

TEST(PointerDisplay, HideAndShowReachTheOtherSideWhateverTheStart) {
    const struct {
        bool hide;
        int start;
        int end;
        int steps;
    } cases[] = {
        {true, -1, -2, 1}, {true, 0, -1, 1},  {true, 2, -1, 3},
        {false, 0, 1, 1},  {false, -1, 0, 1}, {false, -3, 0, 3},
    };
    for (const auto& c : cases) {
        CursorCounter counter(c.start);
        if (c.hide) {
            common::HideCursor(counter);
        } else {
            common::ShowCursorAgain(counter);
        }
        EXPECT_EQ(counter.Counter(), c.end) << (c.hide ? "hide from " : "show from ") << c.start;
        const int steps = c.hide ? c.start - counter.Counter() : counter.Counter() - c.start;
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(PointerDisplay, TheProgramsPointerIsBlankWhileHidden) {
    TestApplication();
    CursorCounter counter;
    common::DrivePointerFrom(counter);
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    common::HideCursor(counter);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    common::HideCursor(counter);  // deeper, still one blank cursor
    // One call undoes both hides, because showing climbs until the counter reaches 0: from -3 that
    // takes three steps in the table above.
    common::ShowCursorAgain(counter);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
