#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <functional>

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

// A desktop with a time of its own, counting how often it is asked for one.
class CountingDesktop : public DesktopMouse {
public:
    bool HasDoubleClickTime() const override {
        ++asked;
        return true;
    }
    std::optional<std::int32_t> DoubleClickTime() const override { return 640; }
    bool SetDoubleClickTime(std::int32_t) override { return false; }

    mutable int asked = 0;
};

struct FirstInput {
    const char* name;
    std::function<void(QWidget&)> send;
    bool starts;
};

void PrintTo(const FirstInput& input, std::ostream* out) {
    *out << input.name;
}

class DoubleClickTimeFromFirstPressTest : public testing::TestWithParam<FirstInput> {};

// The desktop is not asked until a press, which may begin a double-click; other
// input leaves it alone.
TEST_P(DoubleClickTimeFromFirstPressTest, OnlyAPressStartsFollowingTheLiveTime) {
    TestApplication();
    TempDir dir;
    CountingDesktop desktop;
    SessionDoubleClick live(SessionStore(dir.File("double-click")), &desktop);
    QWidget window;
    window.resize(100, 100);
    window.show();
    QApplication::setDoubleClickInterval(400);
    const common::DoubleClickTimeFromFirstPress follow(live, live.StoreFile());
    QApplication::processEvents();
    ASSERT_EQ(desktop.asked, 0);

    GetParam().send(window);
    EXPECT_EQ(follow.Following(), GetParam().starts);
    EXPECT_EQ(desktop.asked > 0, GetParam().starts);
    EXPECT_EQ(QApplication::doubleClickInterval(), GetParam().starts ? 640 : 400);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DoubleClickTimeFromFirstPressTest,
    testing::Values(
        FirstInput{"LeftPress", [](QWidget& w) { QTest::mousePress(&w, Qt::LeftButton); }, true},
        FirstInput{"RightPress", [](QWidget& w) { QTest::mousePress(&w, Qt::RightButton); }, true},
        FirstInput{"DoubleClickEvent",
                   [](QWidget& w) {
                       QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5),
                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                       QApplication::sendEvent(&w, &e);
                   },
                   true},
        FirstInput{"Move", [](QWidget& w) { QTest::mouseMove(&w, QPoint(20, 20)); }, false},
        FirstInput{"Release", [](QWidget& w) { QTest::mouseRelease(&w, Qt::LeftButton); }, false},
        FirstInput{"Key", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_A); }, false}),
    [](const testing::TestParamInfo<FirstInput>& input) { return std::string(input.param.name); });

// Once started, it follows as DoubleClickTimeFollower does: the time of the
// session store first, then each change of it; later presses read nothing anew.
TEST(DoubleClickTimeFromFirstPress, AfterThePressTheIntervalFollowsTheSessionStore) {
    TestApplication();
    TempDir dir;
    const std::string file = dir.File("double-click");
    SessionDoubleClick theirs(SessionStore(file), nullptr);
    ASSERT_TRUE(theirs.SetDoubleClick({4, 4, 300}, SPIF_SENDCHANGE).Time);
    SessionDoubleClick mine(SessionStore(file), nullptr);
    QWidget window;
    window.resize(100, 100);
    window.show();
    const common::DoubleClickTimeFromFirstPress follow(mine, mine.StoreFile());

    QTest::mouseClick(&window, Qt::LeftButton);
    EXPECT_EQ(QApplication::doubleClickInterval(), 300);
    ASSERT_TRUE(theirs.SetDoubleClick({4, 4, 850}, SPIF_SENDCHANGE).Time);
    EXPECT_EQ(IntervalOnceItIs(850), 850);
}

}  // namespace
