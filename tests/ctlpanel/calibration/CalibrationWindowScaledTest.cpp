#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <memory>

#include "controller/calibration/CalibrationFixture.h"
#include "ctlpanel/calibration/DrawingSurface.h"
#include "ctlpanel/calibration/frmCalibration.h"
#include "support/QtApplication.h"

using namespace ctlpanel::calibration;
using namespace controller::calibration;

namespace {

// The calibration window on a 1280 x 1024 screen of 10 twips to the pixel.
class ScaledCalibrationWindowTest : public OpenController {
protected:
    bool applicationMade = (TestApplication(), true);
    common::CommonContext common{common::MessageBoxes(std::make_unique<QueuedAnswers>(
        seenBoxes, answers, [this] { return common.Cursor.Visible(); }))};
};

TEST_F(ScaledCalibrationWindowTest, DesignPlacesBecomePixelsAtTheScreensTwipsPerPixel) {
    frmCalibration w(link, common, 0, "Tactilis Console");
    EXPECT_EQ(w.lblResolution->text(), "Resolution: 1280 X 1024");
    EXPECT_EQ(w.Run.State.ScreenWidthPx, 1280);
    EXPECT_EQ(w.Run.State.ScreenHeightPx, 1024);
    EXPECT_EQ(w.Area, MeasureSurface(1280, 1024));
    // picMesg 5655 x 975 twips is 565.5 x 97.5 pixels, at 24 in a panel
    // 613.5 wide and 325.5 high, centred on the surface; halves go to even.
    EXPECT_EQ(w.picMesg->geometry(), QRect(24, 132, 566, 98));
    EXPECT_EQ(w.picHome->geometry(), QRect(333, 349, 614, 326));
    EXPECT_EQ(w.picStat->geometry(), QRect(162, 0, 290, 98));

    w.StartCountdown();
    EXPECT_EQ(w.Bar.BarLeft, 207);  // R(24 + 565.5 / 2 - 100)
    EXPECT_EQ(w.Bar.BarRight, 407);
    w.DrawCrossMark(3, true);
    EXPECT_EQ(w.picCalibration->PixelAt(1246, 990), QColor(255, 0, 0));
    EXPECT_EQ(w.picCalibration->PixelAt(1279, 1023), QColor(255, 0, 0));
    EXPECT_EQ(w.picCalibration->PixelAt(1262, 1006), QColor(0, 0, 0));
    w.StopCountdown();
}

}  // namespace
