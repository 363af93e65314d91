#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ControlPanelFixture.h"
#include "ctlpanel/calibration/DrawingSurface.h"
#include "ctlpanel/calibration/frmCalibration.h"
#include "ctlpanel/shell/DemoPointerTouch.h"
#include "platform/sim/PanelWiring.h"

using ctlpanel::calibration::frmCalibration;
using platform::sim::SimDevice;

namespace {

// Someone with a mouse on the simulated bus: presses on each cross mark as
// the screen asks for it and lets go when told to lift off.
class MouseUser : public QObject {
public:
    MouseUser() {
        connect(&look_, &QTimer::timeout, this, [this] { Look(); });
        look_.start(5);
    }
    int Presses = 0;

private:
    void Look() {
        frmCalibration* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* c = qobject_cast<frmCalibration*>(top); c != nullptr && c->isVisible())
                w = c;
        }
        if (w == nullptr || !w->picCalibration->isVisible())
            return;
        const bool liftAsked = !w->lblMesg3->isHidden();
        if (!pressed_ && !liftAsked && w->Run.State.CurrentPoint != 0) {
            // The middle of the cross: where its two lines meet.
            const auto mark =
                ctlpanel::calibration::CrossMarkOf(w->Run.State.CurrentPoint, w->Area);
            if (!mark)
                return;
            at_ = QPoint(mark->LineX, mark->LineY);
            QTest::mousePress(w->picCalibration, Qt::LeftButton, {}, at_);
            pressed_ = true;
            ++Presses;
        } else if (pressed_ && liftAsked) {
            QTest::mouseRelease(w->picCalibration, Qt::LeftButton, {}, at_);
            pressed_ = false;
        }
    }

    QTimer look_;
    QPoint at_;
    bool pressed_ = false;
};

// However the panel is wired, a calibration with the mouse on the marks
// finds the wiring and the same six values: the marks' centres at 15 and
// 1006 across (raw 15, 1006) and 15 and 750 down (raw 20, 1000) on 1024 x 768.
TEST_F(ControlPanelTest, ThePointerCalibratesASimulatedPanelOfAnyWiring) {
    for (std::uint8_t wiring = 0; wiring < 8; ++wiring) {
        SCOPED_TRACE(static_cast<int>(wiring));
        main.reset();
        panel.reset();
        boxes.clear();
        WriteRecord("\"CalibrationMode\"=dword:00000000\n");
        const SimDevice controller = Controller("1-1");
        controller.Firmware->SetWiring(wiring);
        bus.Plug(controller);
        ctlpanel::shell::DemoPointerTouch pointer(bus);
        QApplication::instance()->installEventFilter(&pointer);
        ASSERT_TRUE(StartOn(0));

        MouseUser user;
        main->cmdCalibration->click();
        for (int i = 0; i < 3000 && !main->isVisible(); ++i) {
            QTest::qWait(1);
        }
        ASSERT_TRUE(main->isVisible());
        EXPECT_EQ(user.Presses, 4);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text.rfind("CALIBRATION IS COMPLETE.", 0), 0u);
        // 0, 510, 1022, 0, 510, 1021 and the wiring as the direction.
        const std::vector<std::uint8_t> expected = {0x00, 0x00, 0xfe, 0x01, 0xfe, 0x03,  0x00,
                                                    0x00, 0xfe, 0x01, 0xfd, 0x03, wiring};
        const auto& held = controller.Firmware->CurrentConfiguration();
        EXPECT_EQ(std::vector<std::uint8_t>(held.begin() + 2, held.begin() + 15), expected);
    }
}

TEST(DemoPointerWiring, TheScreenReachesTheRawRangeThroughTheWiring) {
    using platform::sim::RawFromScreen;
    using platform::sim::RawPoint;
    struct Case {
        double fx, fy;
        std::uint8_t wiring;
        RawPoint raw;
    };
    const std::vector<Case> cases = {
        {0.0, 0.0, 0, {0, 0}},       {1.0, 1.0, 0, {1023, 1023}}, {0.25, 0.75, 0, {256, 767}},
        {0.25, 0.75, 1, {767, 767}}, {0.25, 0.75, 2, {256, 256}}, {0.25, 0.75, 3, {767, 256}},
        {0.25, 0.75, 4, {767, 256}}, {0.25, 0.75, 5, {767, 767}}, {0.25, 0.75, 6, {256, 256}},
        {0.25, 0.75, 7, {256, 767}}, {-0.5, 1.5, 0, {0, 1023}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RawFromScreen(c.fx, c.fy, c.wiring), c.raw)
            << c.fx << "," << c.fy << " wiring " << int(c.wiring);
    }
}

}  // namespace
