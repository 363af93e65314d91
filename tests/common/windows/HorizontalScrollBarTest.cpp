#include "common/windows/HorizontalScrollBar.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "support/QtApplication.h"

namespace {

// A window with a button and, after it in the tab order, a bar from 0 to 64
// stepping by 1 and 5.
struct BarWindow {
    BarWindow() {
        button = new QPushButton(QStringLiteral("&OK"), &window);
        bar = new common::HorizontalScrollBar(&window);
        bar->setGeometry(10, 40, 200, 17);
        bar->setRange(0, 64);
        bar->setSingleStep(1);
        bar->setPageStep(5);
        window.show();
        window.activateWindow();
        static_cast<void>(QTest::qWaitForWindowActive(&window));
    }
    QApplication& application = TestApplication();
    QWidget window;
    QPushButton* button;
    common::HorizontalScrollBar* bar;
};

TEST(HorizontalScrollBar, TabReachesItLeftUpPageUpLowerItRightDownPageDownRaiseIt) {
    BarWindow w;
    w.button->setFocus();
    QTest::keyClick(w.button, Qt::Key_Tab);
    EXPECT_TRUE(w.bar->hasFocus());

    const struct {
        Qt::Key key;
        int after;  // from 32
    } cases[] = {
        {Qt::Key_Left, 31},  {Qt::Key_Up, 31},   {Qt::Key_PageUp, 27},
        {Qt::Key_Right, 33}, {Qt::Key_Down, 33}, {Qt::Key_PageDown, 37},
        {Qt::Key_Home, 0},   {Qt::Key_End, 64},  {Qt::Key_A, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        w.bar->setValue(32);
        QTest::keyClick(w.bar, c.key);
        EXPECT_EQ(w.bar->value(), c.after);
    }
    // At an end a step further stays there.
    w.bar->setValue(0);
    QTest::keyClick(w.bar, Qt::Key_PageUp);
    EXPECT_EQ(w.bar->value(), 0);
}

TEST(HorizontalScrollBar, AClickGivesItTheFocus) {
    BarWindow w;
    w.button->setFocus();
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, QPoint(w.bar->width() - 30, 8));
    EXPECT_TRUE(w.bar->hasFocus());
    EXPECT_EQ(w.bar->value(), 5);  // and the click in the groove paged it
}

}  // namespace
