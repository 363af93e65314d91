/*
 * Drives the calibration window over a simulated controller, from its layout and drawing to whole
 * runs that end by completion, Esc, the countdown or closing. Make builds the window with a timer
 * that does not fire during a test and with a Pump hook. The run calls that hook while it waits,
 * so onPump is where a test plays the user in the middle of a run. Message boxes take their
 * replies from answers and are recorded in seenBoxes, and onBox looks at the window while a box is
 * up. Script, answers and hooks must be set before RunShown, since showing the window starts the
 * run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>

#include "common/core/NumberText.h"
#include "controller/calibration/CalibrationFixture.h"
#include "ctlpanel/calibration/DrawingSurface.h"
#include "ctlpanel/calibration/frmCalibration.h"
#include "support/QtApplication.h"

using namespace ctlpanel::calibration;
using namespace controller::calibration;
using Sends = std::vector<std::string>;

namespace {

constexpr int ADay = 24 * 3600 * 1000;

// The calibration window over an open simulated controller, on a 1024 x 768
// screen, with a stand-in main window to come back to.
class CalibrationWindowTest : public OpenController {
protected:
    // The callbacks reach common through this while common is still being built. That works
    // because they run only when a box opens, after construction.
    CalibrationWindowTest()
        : common(common::MessageBoxes(std::make_unique<QueuedAnswers>(
              seenBoxes, answers, [this] { return common.Cursor.Visible(); },
              [this](const common::BoxRequest& r) { OnBox(r); }))) {
        common.Main.Window = &main;
    }

    // The new window is built before the previous one is destroyed, and a reference from an
    // earlier Make is stale afterwards. Mode 0 begins at point 1, the top left corner, and mode 1
    // at point 5.
    frmCalibration& Make(std::int32_t mode = 0) {
        window = std::make_unique<frmCalibration>(link, common, mode, "Tactilis Console");
        window->TickInterval = ADay;  // ticks come from the tests only
        window->Pump = [this] {
            QCoreApplication::processEvents();
            ++pumps;
            // Keeps a run that does not end from hanging the test: it reports a failure and asks
            // the run to break. The count goes on over all windows made in one test, as Make does
            // not reset it.
            if (pumps > 100000) {
                ADD_FAILURE() << "the run never ended";
                window->Run.State.BreakRequested = true;
            } else if (onPump) {
                onPump();
            }
        };
        return *window;
    }

    // Shows the window, which runs the calibration, and waits until it closed.
    void RunShown() {
        window->show();
        // Waits for both the window to go and the run to end. The limit of 100 rounds makes a
        // window that stays open fail the check below instead of blocking the test.
        for (int i = 0; i < 100 && (window->isVisible() || window->Running()); ++i) {
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(window->isVisible());
    }

    void OnBox(const common::BoxRequest& request) {
        if (request.Text == CompleteQuestion) {
            surfaceShownAtQuestion = window->picCalibration->isVisible();
        }
        if (onBox) {
            onBox(request);
        }
    }

    // The application comes before anything that draws.
    bool applicationMade = (TestApplication(), true);
    common::CommonContext common;
    // Declared before window, as common is, so that the calibration window is destroyed while both
    // still exist.
    QWidget main;
    std::unique_ptr<frmCalibration> window;
    std::function<void()> onPump;
    std::function<void(const common::BoxRequest&)> onBox;
    int pumps = 0;
    // Starts as true, so that the check for false also fails if the completion question did not
    // come up.
    bool surfaceShownAtQuestion = true;
};

// Starts with no finger on the panel, so the run need not wait for a lift-off. The taps then go
// clockwise from the top left corner: top right, bottom right, bottom left.
const std::vector<platform::sim::TouchSample> CornerTaps =
    touch::Join({touch::Lifted(), touch::Tap(20, 30), touch::Tap(1000, 32), touch::Tap(1002, 990),
                 touch::Tap(22, 994)});

TEST_F(CalibrationWindowTest, LoadMeasuresTheScreenAndCentresThePanel) {
    frmCalibration& w = Make();
    EXPECT_EQ(w.lblResolution->text(), "Resolution: 1024 X 768");
    EXPECT_EQ(w.Run.State.ScreenWidthPx, 1024);
    EXPECT_EQ(w.Run.State.ScreenHeightPx, 768);
    EXPECT_EQ(w.windowTitle(), "Calibration");
    EXPECT_EQ(w.picCalibration->geometry(), QRect(0, 0, 1024, 768));
    EXPECT_EQ(w.Area, MeasureSurface(1024, 768));
    // 409 wide (377 and two margins of 16), 217 high, in the middle of the surface.
    EXPECT_EQ(w.picHome->geometry(), QRect(308, 276, 409, 217));
    EXPECT_EQ(w.picMesg->geometry(), QRect(16, 88, 377, 65));
    // Centred in the panel: (409 - 193) / 2 is 108.
    EXPECT_EQ(w.picStat->geometry(), QRect(108, 0, 193, 65));
    // Label sizes depend on the font, so the expected places are worked out from the real label.
    // The 275.5 is the panel's top before rounding, (768 - 217) / 2.
    EXPECT_EQ(w.lblTitle->x(), common::RoundToInt32((1024 - w.lblTitle->width()) / 2.0));
    EXPECT_EQ(w.lblTitle->y(), common::RoundToInt32(275.5 - 1.5 * w.lblTitle->height()));
    EXPECT_EQ(w.lblMesg3->y(), common::RoundToInt32((65 - w.lblMesg3->height()) / 2.0));
    EXPECT_EQ(w.lblHelp->text(), "Press ESC key to break calibration");
    EXPECT_EQ(w.lblTitle->text(), "TouchScreen Calibration");
    // The controls must carry these object names, because findChild looks them up by name.
    for (const char* name : {"picCalibration", "picHome", "picStat", "lblResolution", "picMesg",
                             "lblMesg1", "lblMesg2", "lblMesg3", "lblHelp", "lblTitle", "Timer1"}) {
        EXPECT_NE(w.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    }
}

TEST_F(CalibrationWindowTest, ACrossMarkIsDrawnAndErasedWithoutATrace) {
    frmCalibration& w = Make();
    w.DrawCrossMark(1, true);
    // The mark is a red frame around a black cross. Pixels 0 and 31 lie on the frame, row and
    // column 15 on the cross, and (5, 5) between them stays white, as does (32, 32) just outside.
    EXPECT_EQ(w.picCalibration->PixelAt(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(w.picCalibration->PixelAt(31, 20), QColor(255, 0, 0));
    EXPECT_EQ(w.picCalibration->PixelAt(15, 15), QColor(0, 0, 0));
    EXPECT_EQ(w.picCalibration->PixelAt(5, 15), QColor(0, 0, 0));
    EXPECT_EQ(w.picCalibration->PixelAt(15, 25), QColor(0, 0, 0));
    EXPECT_EQ(w.picCalibration->PixelAt(5, 5), QColor(255, 255, 255));
    EXPECT_EQ(w.picCalibration->PixelAt(32, 32), QColor(255, 255, 255));
    w.DrawCrossMark(6, true);
    EXPECT_EQ(w.picCalibration->PixelAt(1023, 366), QColor(255, 0, 0));
    EXPECT_EQ(w.picCalibration->PixelAt(1006, 370), QColor(0, 0, 0));
    w.DrawCrossMark(1, false);
    w.DrawCrossMark(6, false);
    w.DrawCrossMark(0, true);  // no point yet: nothing
    for (int y = 0; y < 768; y += 1) {
        // Every row is checked, but only in columns that run through the left mark, 0 to 31, or
        // the right one, 990 to 1023. ASSERT stops at the first leftover pixel instead of
        // reporting hundreds.
        for (int x : {0, 5, 15, 31, 990, 1006, 1023}) {
            ASSERT_EQ(w.picCalibration->PixelAt(x, y), QColor(255, 255, 255)) << x << "," << y;
        }
    }
}

TEST_F(CalibrationWindowTest, PromptsAndIndicatorShowWhatTheRunAsks) {
    frmCalibration& w = Make();
    w.ShowTouchPrompt("TOP-RIGHT");
    EXPECT_EQ(w.lblMesg1->text(), "Please touch on the center of Cross Mark that");
    EXPECT_EQ(w.lblMesg2->text(), "show on the TOP-RIGHT of the screen");
    EXPECT_EQ(w.lblMesg2->x(), w.lblMesg1->x());
    // isHidden tells whether the label itself was hidden. isVisible would be false for each label
    // here, because the window has not been shown.
    EXPECT_FALSE(w.lblMesg1->isHidden());
    EXPECT_FALSE(w.lblMesg2->isHidden());
    EXPECT_TRUE(w.lblMesg3->isHidden());
    w.ShowLiftPrompt("NEXT STEP!");
    EXPECT_EQ(w.lblMesg3->text(), "PLEASE LIFT OFF TO NEXT STEP!");
    EXPECT_FALSE(w.lblMesg3->isHidden());
    EXPECT_TRUE(w.lblMesg1->isHidden());
    EXPECT_TRUE(w.lblMesg2->isHidden());

    w.SetTouchIndicator(true);
    EXPECT_EQ(w.picStat->palette().color(QPalette::Window), QColor(255, 255, 0));
    w.SetTouchIndicator(false);
    EXPECT_EQ(w.picStat->palette().color(QPalette::Window), QColor(255, 255, 255));
}

TEST_F(CalibrationWindowTest, TheCountdownBarSitsUnderTheMessageBoxAndFillsWithTicks) {
    frmCalibration& w = Make();
    w.StartCountdown();
    // The exact place is 104.5, and halves go to the even number, so 104 and not 105. The bar is
    // 200 wide, which leaves 10 pixels for each of the 20 segments.
    EXPECT_EQ(w.Bar.BarLeft, 104);  // R(16 + 377 / 2 - 100)
    EXPECT_EQ(w.Bar.BarRight, 304);
    EXPECT_EQ(w.Bar.BarTop, common::RoundToInt32(168 + 2.0 * w.lblHelp->height()));
    EXPECT_TRUE(w.Timer1->isActive());
    const int top = w.Bar.BarTop;
    EXPECT_EQ(w.picHome->PixelAt(103, top - 2), QColor(0, 0, 0));
    EXPECT_EQ(w.picHome->PixelAt(305, top + 12), QColor(0, 0, 0));

    w.Tick();
    // The first segment covers 106 to 113, and 114 belongs to the gap before the next one.
    EXPECT_EQ(w.picHome->PixelAt(106, top), QColor(255, 0, 0));
    EXPECT_EQ(w.picHome->PixelAt(113, top + 10), QColor(255, 0, 0));
    EXPECT_NE(w.picHome->PixelAt(114, top), QColor(255, 0, 0));
    // Clearing wipes the segments and restarts the count but leaves the timer running. Had the
    // earlier tick still counted, the last round of the loop below would be the 20th tick and
    // would already request the break.
    w.ClearCountdown();
    EXPECT_EQ(w.picHome->PixelAt(106, top), w.picHome->Background());
    EXPECT_TRUE(w.Timer1->isActive());

    for (int i = 0; i < 19; ++i) {
        w.Tick();
        EXPECT_FALSE(w.Run.State.BreakRequested) << i;
    }
    w.Tick();
    EXPECT_TRUE(w.Run.State.BreakRequested);
    EXPECT_FALSE(w.Timer1->isActive());
    // The 20th segment starts 19 steps of 10 after the first, at 296, and ends at 303.
    EXPECT_EQ(w.picHome->PixelAt(303, top), QColor(255, 0, 0));
    w.Tick();  // no 21st segment
    EXPECT_EQ(w.picHome->PixelAt(306, top), w.picHome->Background());

    w.StopCountdown();
    EXPECT_EQ(w.picHome->PixelAt(106, top), w.picHome->Background());
    EXPECT_EQ(w.picHome->PixelAt(303, top), w.picHome->Background());
}

TEST_F(CalibrationWindowTest, ShowingTheWindowRunsTheCalibrationAndBringsTheMainWindowBack) {
    // Bytes 2 to 14 of the configuration report: the factory calibration, and
    // 5, 511, 1017, 10, 511, 1013 with direction 0 from the four taps.
    const auto& start = platform::sim::SimController::FactoryConfiguration();
    const std::vector<std::uint8_t> factory(start.begin() + 2, start.begin() + 15);
    // Six 16-bit values, low byte first, and then the direction: 0xf9, 0x03 is 3 * 256 + 249, or
    // 1017.
    const std::vector<std::uint8_t> computed = {0x05, 0x00, 0xff, 0x01, 0xf9, 0x03, 0x0a,
                                                0x00, 0xff, 0x01, 0xf5, 0x03, 0x00};
    struct Case {
        const char* name;
        int answer;
        Sends sent;
        std::vector<std::uint8_t> kept;
    };
    // Both runs write the computed calibration before they ask. Answering No adds a second "write
    // 1", which puts the factory values back. Each of the four points gives one "action 5".
    const std::vector<Case> cases = {
        {"kept",
         common::box::ResultYes,
         {"write 3", "action 5", "action 5", "action 5", "action 5", "write 1", "action 0",
          "write 3"},
         computed},
        {"restored",
         common::box::ResultNo,
         {"write 3", "action 5", "action 5", "action 5", "action 5", "write 1", "action 0",
          "write 1", "write 3"},
         factory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh controller has the factory calibration and an empty record, so the first case
        // cannot influence the second. Connect comes after the exchange so that the link opens the
        // new one.
        device.Firmware = std::make_shared<platform::sim::SimController>();
        Connect();
        seenBoxes.clear();
        // Hidden first, so that finding it visible at the end shows that the run brought it back.
        main.hide();
        Firmware().SetTouchScript(CornerTaps);
        answers = {c.answer};
        frmCalibration& w = Make();
        bool crossSeen = false;
        bool touchingSeen = false;
        // The cross and the yellow indicator show only for a while during the run, so each
        // sighting is kept in a flag and checked afterwards.
        onPump = [&] {
            if (w.Run.State.CurrentPoint == 1 && !crossSeen) {
                crossSeen = w.picCalibration->PixelAt(0, 0) == QColor(255, 0, 0) &&
                            w.picCalibration->PixelAt(15, 15) == QColor(0, 0, 0) &&
                            w.lblMesg2->text() == "show on the TOP-LEFT of the screen" &&
                            !common.Cursor.Visible();
            }
            if (w.picStat->palette().color(QPalette::Window) == QColor(255, 255, 0)) {
                touchingSeen = true;
            }
        };
        RunShown();
        EXPECT_TRUE(crossSeen);
        EXPECT_TRUE(touchingSeen);
        EXPECT_EQ(Sent(), c.sent);
        const std::vector<std::uint8_t> first = LastWrite(1);
        ASSERT_EQ(first.size(), 38u);
        // This is the latest calibration write: the computed one if it was kept, the second one if
        // it was restored. The controller's own configuration must agree with it.
        EXPECT_EQ(std::vector<std::uint8_t>(first.begin() + 2, first.begin() + 15), c.kept);
        EXPECT_EQ(std::vector<std::uint8_t>(Firmware().CurrentConfiguration().begin() + 2,
                                            Firmware().CurrentConfiguration().begin() + 15),
                  c.kept);
        ASSERT_EQ(seenBoxes.size(), 1u);
        EXPECT_EQ(seenBoxes[0].Request.Text, CompleteQuestion);
        EXPECT_TRUE(seenBoxes[0].PointerVisible);
        EXPECT_FALSE(surfaceShownAtQuestion);
        // The last mark is gone once its point is in.
        EXPECT_EQ(w.picCalibration->PixelAt(0, 767), QColor(255, 255, 255));
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(common.Cursor.Visible());
        EXPECT_EQ(LastWrite(3)[18], 1);  // the automatic right button back on
    }
}

TEST_F(CalibrationWindowTest, EscOnTheSurfaceAsksAndYesEndsTheRun) {
    Firmware().SetTouchScript(touch::Lifted());
    frmCalibration& w = Make();
    answers = {common::box::ResultYes};
    bool pressed = false;
    onPump = [&] {
        if (!pressed && w.Run.State.CurrentPoint == 1) {
            // Set before the keys are sent, so that a Pump call made while Esc is being handled
            // does not press it again.
            pressed = true;
            QTest::keyClick(w.picCalibration, Qt::Key_A);  // any other key is ignored
            EXPECT_TRUE(seenBoxes.empty());
            QTest::keyClick(w.picCalibration, Qt::Key_Escape);
        }
    };
    onBox = [&](const common::BoxRequest&) {
        // While the question is up: mark erased, prompt and help hidden, no countdown.
        EXPECT_TRUE(w.picMesg->isHidden());
        EXPECT_TRUE(w.lblHelp->isHidden());
        EXPECT_EQ(w.picCalibration->PixelAt(0, 0), QColor(255, 255, 255));
        EXPECT_FALSE(w.Timer1->isActive());
    };
    RunShown();
    ASSERT_EQ(seenBoxes.size(), 1u);
    EXPECT_EQ(seenBoxes[0].Request.Text, "Are you sure you want to break calibration?");
    EXPECT_EQ(seenBoxes[0].Request.Title, "TouchScreen Calibration");
    EXPECT_TRUE(seenBoxes[0].PointerVisible);
    // The message box is unhidden once the question is answered, although Yes ends the run.
    EXPECT_FALSE(w.picMesg->isHidden());
    // Without "action 5" and "write 1" no point was taken and the stored calibration was not
    // touched. The closing "write 3" is sent after a break too.
    EXPECT_EQ(Sent(), (Sends{"write 3", "action 0", "action 4", "write 3"}));
    EXPECT_TRUE(LastWrite(1).empty());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(common.Cursor.Visible());
}

TEST_F(CalibrationWindowTest, TwentySecondsWithoutATouchEndTheRunAsABreak) {
    Firmware().SetTouchScript(touch::Lifted());
    frmCalibration& w = Make(1);
    // Each pump stands for one tick of the countdown, so the twenty seconds pass without any real
    // waiting.
    onPump = [&] { w.Tick(); };
    RunShown();
    // Running out of time ends the run without the question that Esc brings up.
    EXPECT_TRUE(seenBoxes.empty());
    EXPECT_EQ(w.Run.State.CurrentPoint, 5);
    EXPECT_EQ(Sent(), (Sends{"write 3", "action 4", "write 3"}));
}

TEST_F(CalibrationWindowTest, ClosingTheWindowDuringTheRunEndsTheRunFirst) {
    struct Case {
        const char* name;
        std::vector<platform::sim::TouchSample> script;
        std::function<bool(frmCalibration&)> closeNow;
        Sends sent;
    };
    const std::vector<Case> cases = {
        {"waiting for a point",
         touch::Lifted(),
         [](frmCalibration& w) { return w.Run.State.CurrentPoint == 1; },
         {"write 3", "action 4", "write 3"}},
        // The run clears its break flag when the panel is first free; the
        // close still ends it at the first point.
        {"waiting for the lift-off at the start",
         touch::Join({{platform::sim::TouchSample{300, 300, true, 20, 1}}, touch::Lifted()}),
         [](frmCalibration& w) { return !w.lblMesg3->isHidden(); },
         {"write 3", "action 3", "action 4", "write 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.Firmware = std::make_shared<platform::sim::SimController>();
        Connect();
        main.hide();
        Firmware().SetTouchScript(c.script);
        frmCalibration& w = Make();
        onPump = [&] {
            // The condition can hold on more than one pump, so close may be called again while the
            // run is still ending.
            if (c.closeNow(w))
                w.close();
        };
        RunShown();
        // Closing still lets the run send its final "action 4" and "write 3", and writes no
        // calibration.
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_TRUE(seenBoxes.empty());
        EXPECT_TRUE(main.isVisible());
        // The hook refers to this round's window and case, so it is dropped before they go.
        onPump = {};
    }
}

}  // namespace
