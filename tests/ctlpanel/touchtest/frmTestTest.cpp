#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <memory>
#include <vector>

#include "TouchTestFixture.h"
#include "common/windows/CommonContext.h"
#include "ctlpanel/touchtest/frmTest.h"
#include "support/QtApplication.h"
#include "support/RecordingBoxes.h"

using namespace ctlpanel::touchtest;

namespace {

const QColor Blue(0, 0, 255);
const QColor White(255, 255, 255);
const QColor Yellow(255, 255, 0);

// The test window over a controller in button mode 2, opened as the main
// window opens it, with a stand-in main window to come back to.
class TouchTestWindow : public touchtest_test::ControllerTest {
protected:
    TouchTestWindow() { TestApplication(); }

    void SetUp() override {
        Open(2);
        context = std::make_unique<common::CommonContext>(
            common::MessageBoxes(std::make_unique<RecordingBoxes>(boxes)));
        main = std::make_unique<QWidget>();
        context->Main.Window = main.get();
        window = std::make_unique<frmTest>(Link(), *context);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 2000));
    }

    void TearDown() override {
        window.reset();
        EXPECT_EQ(boxes.size(), 0u);
    }

    QImage Picture() const { return window->picHome->Picture(); }
    QColor At(int x, int y) const { return Picture().pixelColor(x, y); }
    bool AllWhite() const {
        const QImage p = Picture();
        for (int y = 0; y < p.height(); ++y) {
            for (int x = 0; x < p.width(); ++x) {
                if (p.pixelColor(x, y) != White)
                    return false;
            }
        }
        return true;
    }
    // The run of non-white pixels across a row, centred on x.
    int RunAcross(int x, int y) const {
        int left = x, right = x;
        while (left > 0 && At(left - 1, y) != White) --left;
        while (right + 1 < Picture().width() && At(right + 1, y) != White) ++right;
        return At(x, y) == White ? 0 : right - left + 1;
    }

    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(window->picHome, button, {}, at);
    }
    void MoveTo(QPoint at) { QTest::mouseMove(window->picHome, at); }
    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(window->picHome, button, {}, at);
    }

    bool Lit(int indicator) const {
        const QLabel& label = *window->lblButton[static_cast<std::size_t>(indicator)];
        // As the bar shows it: a label alone would be grabbed on its own background.
        const QImage shown = window->picMesg->grab(label.geometry()).toImage();
        const bool painted = shown.pixelColor(4, 4) == Yellow;
        EXPECT_EQ(painted, label.autoFillBackground());
        return painted;
    }
    std::vector<bool> Indicators() const { return {Lit(0), Lit(1), Lit(2)}; }

    static QColor TextOf(const QLabel& l) { return l.palette().color(QPalette::WindowText); }
    static QColor BackOf(const QLabel& l) { return l.palette().color(QPalette::Window); }
    static bool Bordered(const QLabel& l) { return l.frameShape() != QFrame::NoFrame; }

    std::vector<common::BoxRequest> boxes;
    std::unique_ptr<common::CommonContext> context;
    std::unique_ptr<QWidget> main;
    std::unique_ptr<frmTest> window;
};

TEST_F(TouchTestWindow, CoversTheScreenWithoutABorder) {
    EXPECT_EQ(window->windowTitle(), "Test");
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->geometry(), window->screen()->geometry());
    EXPECT_EQ(window->lblTitle->text(), "TouchScreen Test");
    EXPECT_EQ(TextOf(*window->lblTitle), QColor(255, 0, 0));
    EXPECT_EQ(window->cmdClear->text(), "&Clear");
    EXPECT_EQ(window->cmdExit->text(), "E&xit Test");
    EXPECT_EQ(window->findChild<QLabel*>("lblWidth(2)"), window->lblWidth[2]);
}

TEST_F(TouchTestWindow, BarsAndSurfaceAt1024By768) {
    // Bars of 615 and 555 twips with a one-pixel border; the surface between them.
    EXPECT_EQ(window->picHead->geometry(), QRect(0, 0, 1024, 41));
    EXPECT_EQ(window->picMesg->geometry(), QRect(0, 731, 1024, 37));
    EXPECT_EQ(window->picHome->geometry(), QRect(0, 41, 1024, 690));
    // Inner 585 high: margins of 52.5 twips, 3.5 pixels, rounded to 4.
    EXPECT_EQ(window->imgIcon->geometry(), QRect(5, 5, 32, 32));
    EXPECT_EQ(window->lblTitle->x(), 43);
    EXPECT_EQ(window->cmdExit->geometry(), QRect(939, 5, 81, 32));
    EXPECT_EQ(window->cmdClear->geometry(), QRect(854, 5, 81, 32));
    // Inner 525 high: m = 82.5 twips; R ends m before the inner right edge.
    EXPECT_EQ(window->lblButton[2]->geometry(), QRect(999, 7, 19, 24));
    EXPECT_EQ(window->lblButton[1]->x(), 974);
    EXPECT_EQ(window->lblButton[0]->x(), 949);  // 948.5 rounds to even
}

TEST_F(TouchTestWindow, TheBarReadsRightToLeftWithTheHelpBoxFillingTheRest) {
    std::vector<QWidget*> leftToRight{window->lblHelpBox, window->lblWidthName};
    for (auto* l : window->lblWidth) leftToRight.push_back(l);
    leftToRight.push_back(window->lblColorName);
    for (auto* l : window->lblColor) leftToRight.push_back(l);
    leftToRight.push_back(window->lblButtonName);
    for (auto* l : window->lblButton) leftToRight.push_back(l);
    for (std::size_t i = 1; i < leftToRight.size(); ++i) {
        EXPECT_GT(leftToRight[i]->x(), leftToRight[i - 1]->geometry().right())
            << leftToRight[i]->objectName().toStdString();
    }
    EXPECT_EQ(window->lblHelpBox->x(), 1);
    EXPECT_EQ(window->lblHelpBox->height(), 35);
    EXPECT_TRUE(window->lblHelp->geometry().intersects(window->lblHelpBox->geometry()));
    EXPECT_EQ(BackOf(*window->lblHelp), QColor(192, 192, 192));
}

TEST_F(TouchTestWindow, OpenedWithWidth2AndBlueAndTheControllerInDragDropMode) {
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], ButtonModeWrite(4));
    for (int i = 0; i < WidthCount; ++i) {
        const QLabel& l = *window->lblWidth[static_cast<std::size_t>(i)];
        EXPECT_EQ(l.text(), QStringLiteral(" %1 ").arg(i + 1));
        EXPECT_EQ(TextOf(l), i == 1 ? Yellow : QColor(0, 0, 0)) << i;
        EXPECT_EQ(BackOf(l), i == 1 ? QColor(64, 64, 64) : QColor(224, 224, 224)) << i;
    }
    for (int i = 0; i < ColorCount; ++i) {
        EXPECT_EQ(Bordered(*window->lblColor[static_cast<std::size_t>(i)]), i == 3) << i;
    }
    Press({100, 100});
    Release({100, 100});
    EXPECT_EQ(At(100, 100), Blue);
    EXPECT_EQ(RunAcross(100, 100), 2);
}

TEST_F(TouchTestWindow, EachWidthLabelSelectsItsPenWidthAndTheSelectedOneChangesNothing) {
    const struct {
        int label;
        bool byClick;
    } cases[] = {{3, true}, {3, false}, {0, false}, {2, true}, {1, true}};
    int x = 50;
    for (const auto& c : cases) {
        QLabel* label = window->lblWidth[static_cast<std::size_t>(c.label)];
        if (c.byClick) {
            QTest::mouseClick(label, Qt::LeftButton);
        } else {
            QTest::mousePress(label, Qt::RightButton);  // a press alone selects
        }
        for (int i = 0; i < WidthCount; ++i) {
            EXPECT_EQ(BackOf(*window->lblWidth[static_cast<std::size_t>(i)]) == QColor(64, 64, 64),
                      i == c.label)
                << "after " << c.label << ", label " << i;
        }
        // A vertical stroke is as wide across as the pen.
        Press({x, 100});
        MoveTo({x, 200});
        Release({x, 200});
        EXPECT_EQ(RunAcross(x, 150), c.label + 1) << c.label;
        x += 50;
    }
}

TEST_F(TouchTestWindow, EachColourLabelMovesTheBorderAndDrawsInItsColour) {
    const struct {
        int label;
        QColor pen;
    } cases[] = {{0, QColor(0, 0, 0)},     {1, QColor(255, 0, 0)},   {2, QColor(0, 128, 0)},
                 {4, QColor(255, 0, 255)}, {4, QColor(255, 0, 255)}, {3, Blue}};
    int x = 50;
    for (const auto& c : cases) {
        QTest::mouseClick(window->lblColor[static_cast<std::size_t>(c.label)], Qt::LeftButton);
        for (int i = 0; i < ColorCount; ++i) {
            EXPECT_EQ(Bordered(*window->lblColor[static_cast<std::size_t>(i)]), i == c.label)
                << "after " << c.label << ", label " << i;
        }
        EXPECT_EQ(BackOf(*window->lblColor[static_cast<std::size_t>(c.label)]), c.pen);
        Press({x, 100});
        Release({x, 100});
        EXPECT_EQ(At(x, 100), c.pen) << c.label;
        x += 20;
    }
}

TEST_F(TouchTestWindow, DraggingDrawsOneStrokeThroughEveryPosition) {
    const QPoint path[] = {{100, 100}, {160, 100}, {160, 180}, {40, 300}};
    Press(path[0]);
    for (const QPoint& p : path) MoveTo(p);
    Release(path[3]);
    for (int x = 100; x <= 160; x += 5) EXPECT_EQ(At(x, 100), Blue) << x;
    for (int y = 100; y <= 180; y += 5) EXPECT_EQ(At(160, y), Blue) << y;
    EXPECT_EQ(At(100, 240), Blue);   // midway down the diagonal
    EXPECT_EQ(At(130, 140), White);  // inside the turn nothing
    // What the surface paints, not only the picture it keeps.
    window->picHome->repaint();
    const QImage shown = window->picHome->grab().toImage();
    EXPECT_EQ(shown.pixelColor(130, 100), Blue);
    EXPECT_EQ(shown.pixelColor(160, 140), Blue);
    EXPECT_EQ(shown.pixelColor(130, 140), White);
}

TEST_F(TouchTestWindow, ADrawingSurvivesTheWindowGrowingSmallerAndBackAndKeepsToTheBars) {
    Press({900, 600});
    MoveTo({950, 600});
    Release({950, 600});
    window->setWindowState(Qt::WindowNoState);
    window->resize(500, 400);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->height() == 400; }, 2000));
    EXPECT_EQ(window->picMesg->geometry().bottom(), 399);
    EXPECT_EQ(window->picHome->height(), 400 - 41 - 37);
    window->setWindowState(Qt::WindowFullScreen);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->height() == 768; }, 2000));
    EXPECT_EQ(window->picHome->geometry(), QRect(0, 41, 1024, 690));
    EXPECT_EQ(At(925, 600), Blue);
    EXPECT_EQ(window->picHome->grab().toImage().pixelColor(925, 600), Blue);
}

TEST_F(TouchTestWindow, APressWithoutMovementLeavesOneDotAndAMoveWithoutAButtonNothing) {
    MoveTo({20, 20});
    MoveTo({300, 300});
    EXPECT_TRUE(AllWhite());
    Press({200, 50});
    Release({200, 50});
    EXPECT_EQ(At(200, 50), Blue);
    EXPECT_EQ(RunAcross(200, 50), 2);
    MoveTo({400, 50});
    EXPECT_EQ(At(300, 50), White);
}

TEST_F(TouchTestWindow, ClearEmptiesTheSurfaceAndTheNextStrokeStartsWithADot) {
    Press({300, 300});
    MoveTo({350, 300});
    Release({350, 300});
    window->cmdClear->click();
    EXPECT_TRUE(AllWhite());
    Press({200, 200});
    Release({200, 200});
    EXPECT_EQ(At(200, 200), Blue);
    EXPECT_EQ(At(100, 100), White);  // no line from the origin
    EXPECT_EQ(At(2, 2), White);
}

TEST_F(TouchTestWindow, ClearingWhileTheFingerIsDownDrawsNoLineFromTheOrigin) {
    Press({300, 300});
    window->cmdClear->click();  // its access key works while the finger stays down
    MoveTo({200, 200});
    MoveTo({210, 200});
    Release({210, 200});
    EXPECT_EQ(At(205, 200), Blue);
    EXPECT_EQ(At(100, 100), White);
    EXPECT_EQ(At(250, 250), White);  // nor from where the stroke was before the clear
}

TEST_F(TouchTestWindow, EachButtonLightsItsIndicatorWhileHeldAndOthersNone) {
    const struct {
        Qt::MouseButton button;
        std::vector<bool> lit;
    } cases[] = {
        {Qt::LeftButton, {true, false, false}},
        {Qt::MiddleButton, {false, true, false}},
        {Qt::RightButton, {false, false, true}},
        {Qt::XButton1, {false, false, false}},
    };
    int x = 100;
    for (const auto& c : cases) {
        EXPECT_EQ(Indicators(), (std::vector<bool>{false, false, false}));
        Press({x, 100}, c.button);
        EXPECT_EQ(Indicators(), c.lit) << c.button;
        EXPECT_EQ(At(x, 100), Blue) << "the drawing step happens for " << c.button;
        Release({x, 100}, c.button);
        x += 30;
    }
    EXPECT_EQ(Indicators(), (std::vector<bool>{false, false, false}));
}

TEST_F(TouchTestWindow, ASecondButtonContinuesTheStrokeAndReleasingEitherEndsIt) {
    Press({100, 100}, Qt::LeftButton);
    Press({200, 100}, Qt::RightButton);
    EXPECT_EQ(At(150, 100), Blue);
    EXPECT_EQ(Indicators(), (std::vector<bool>{true, false, true}));
    Release({200, 100}, Qt::RightButton);
    EXPECT_EQ(Indicators(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(window->State().PenDown());
    MoveTo({200, 300});
    EXPECT_EQ(At(200, 200), White);
    Release({200, 300}, Qt::LeftButton);
    EXPECT_EQ(Indicators(), (std::vector<bool>{false, false, false}));
}

TEST_F(TouchTestWindow, AQuickSecondTouchStartsAStrokeOfItsOwn) {
    // Through the window system, which makes a double click of a press that
    // comes soon after a release and close to it.
    QWindow* screen = window->windowHandle();
    const QPoint surface = window->picHome->mapTo(window.get(), QPoint(0, 0));
    QTest::mousePress(screen, Qt::LeftButton, {}, surface + QPoint(300, 300));
    QTest::mouseRelease(screen, Qt::LeftButton, {}, surface + QPoint(300, 300));
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;  // the next touch at once
    QTest::mousePress(screen, Qt::LeftButton, {}, surface + QPoint(302, 301));
    EXPECT_EQ(Indicators(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(window->State().PenDown());
    QTest::mouseMove(screen, surface + QPoint(302, 360));
    QTest::mouseRelease(screen, Qt::LeftButton, {}, surface + QPoint(302, 360));
    EXPECT_EQ(At(302, 330), Blue);
    EXPECT_EQ(Indicators(), (std::vector<bool>{false, false, false}));
}

TEST_F(TouchTestWindow, AnotherWindowTakingTheReleaseEndsTheStrokeAndPutsTheIndicatorOut) {
    Press({100, 100}, Qt::LeftButton);
    Press({120, 100}, Qt::RightButton);
    QWidget other;  // as a message box would, while the finger is down
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 2000));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 2000));
    EXPECT_EQ(Indicators(), (std::vector<bool>{false, false, false}));
    Press({300, 100});
    EXPECT_EQ(At(300, 100), Blue);
    EXPECT_EQ(At(200, 100), White);  // not joined to the stroke before
    EXPECT_EQ(Indicators(), (std::vector<bool>{true, false, false}));
    Release({300, 100});
}

TEST_F(TouchTestWindow, ComingBackToTheWindowKeepsTheChoicesAndSendsNothing) {
    QTest::mouseClick(window->lblWidth[3], Qt::LeftButton);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 2000));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 2000));
    EXPECT_EQ(window->State().SelectedWidth(), 3);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(TouchTestWindow, ExitSendsTheEarlierModeBackAndBringsTheMainWindowBack) {
    Press({100, 100});
    MoveTo({200, 150});
    Release({200, 150});
    EXPECT_EQ(RequestCount(), 1u);  // drawing asks the controller nothing
    QTest::mouseClick(window->cmdExit, Qt::LeftButton);
    EXPECT_EQ(RequestCount(), 2u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(main->isVisible());
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1], ButtonModeWrite(2));
    EXPECT_EQ(ControllerMode(), 2);
    EXPECT_EQ(Link().Config.ButtonMode, 2);
}

TEST_F(TouchTestWindow, TheExitAccessKeyClosesToo) {
    // Through the window system, where shortcuts are matched.
    QTest::keyClick(window->windowHandle(), Qt::Key_X, Qt::AltModifier);
    // The key animates a click, which lands a moment later.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isVisible(); }, 2000));
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1], ButtonModeWrite(2));
}

// The controller left in drag-and-drop mode: the window still closes, and
// the user is told; the main window's line will say the mode it is left in.
TEST_F(TouchTestWindow, APulledControllerStillLetsTheWindowCloseAndSaysTheModeIsNotBack) {
    main->setWindowTitle("Tactilis Console");
    Unplug();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(Link().Config.ButtonMode, 4);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Title, "Tactilis Console");
    EXPECT_EQ(boxes[0].Text, "Fail to Write To USB Device! ( Error: 13h )");
    EXPECT_EQ(boxes[0].Style, 16 + 4096);
    boxes.clear();
}

TEST_F(TouchTestWindow, AControllerPluggedBackInGetsTheEarlierModeWhenTheTestEnds) {
    Unplug();
    PlugBackIn();
    ASSERT_EQ(ControllerMode(), 4);
    QTest::mouseClick(window->cmdExit, Qt::LeftButton);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(ControllerMode(), 2);
    EXPECT_EQ(Sent().back(), ButtonModeWrite(2));
    EXPECT_EQ(Link().Config.ButtonMode, 2);
}

TEST_F(TouchTestWindow, AControllerGoneBeforeTheTestOpensStillGetsAWorkingTest) {
    window->close();
    Unplug();
    main->hide();
    window = std::make_unique<frmTest>(Link(), *context);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 2000));
    EXPECT_EQ(BackOf(*window->lblWidth[1]), QColor(64, 64, 64));
    EXPECT_TRUE(Bordered(*window->lblColor[3]));
    Press({100, 100});
    MoveTo({140, 100});
    Release({140, 100});
    EXPECT_EQ(At(120, 100), Blue);
    QTest::mouseClick(window->cmdExit, Qt::LeftButton);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(Link().Config.ButtonMode, 2);  // the summary will show the mode it had
    // No box: the results of the mode writes are not examined.
}

}  // namespace
