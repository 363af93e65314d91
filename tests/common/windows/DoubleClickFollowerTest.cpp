#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <filesystem>

#include "common/windows/DoubleClickInterval.h"
#include "platform/desktop/LiveDoubleClick.h"
#include "support/QtApplication.h"
#include "support/TempDir.h"

namespace {

using namespace platform::desktop;

// Lets events run until the interval is `expected` or five seconds passed.
int IntervalOnceItIs(int expected) {
    QElapsedTimer timer;
    timer.start();
    while (QApplication::doubleClickInterval() != expected && timer.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return QApplication::doubleClickInterval();
}

// Another program (autoapply) changes the live time; this one follows, also
// when the session folder appears only after it started, and again after
// the file was replaced.
TEST(DoubleClickTimeFollower, TheIntervalFollowsEachChangeOfTheLiveTime) {
    TestApplication();
    TempDir dir;
    const std::string file = dir.File("run/user/double-click");
    SessionDoubleClick mine(SessionStore(file), nullptr);
    const common::DoubleClickTimeFollower follower(mine, mine.StoreFile());
    EXPECT_EQ(QApplication::doubleClickInterval(), DefaultDoubleClickTime);

    SessionDoubleClick theirs(SessionStore(file), nullptr);
    for (const std::int32_t time : {700, 250, 1200}) {
        ASSERT_TRUE(theirs.SetDoubleClick({4, 4, time}, SPIF_SENDCHANGE).Time);
        EXPECT_EQ(IntervalOnceItIs(time), time);
    }
    // A change of width alone leaves the time as it is.
    ASSERT_TRUE(theirs.SystemParametersInfoA(SPI_SETDOUBLECLKWIDTH, 9, SPIF_SENDCHANGE));
    QApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(QApplication::doubleClickInterval(), 1200);
}

}  // namespace
