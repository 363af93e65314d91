// The calibration as the control panel runs it, on a controller pulled out
// while the user is at it.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <cerrno>
#include <vector>

#include "ctlpanel/shell/ControlPanelFixture.h"

namespace {

using platform::sim::ReceivedReport;
using platform::sim::TouchSample;

// One controller, validated in the main window, calibrated by its corners.
class CalibrationInPanelTest : public ControlPanelTest {
protected:
    void SetUp() override {
        WriteRecord("\"CalibrationMode\"=dword:00000000\n");
        bus.Plug(controller);
        ASSERT_TRUE(StartOn(0));
    }

    // The first point taken, then this answer. Set after the validation,
    // whose read would take a step of the script.
    void ScriptFirstPointThen(const TouchSample& next) {
        controller.Firmware->SetTouchScript(
            {TouchSample{0, 0, false, 1, 1}, TouchSample{20, 30, true, 1, 1},
             TouchSample{20, 30, true, 1, 1}, TouchSample{20, 30, true, 1, 1}, next});
    }

    const platform::sim::SimDevice controller = Controller("1-1");
};

TEST_F(CalibrationInPanelTest, AControllerPulledDuringTheCalibrationEndsItWithABox) {
    ASSERT_EQ(panel->Link.Devices.DeviceCount, 1);
    // No finger ever comes for the second point.
    ScriptFirstPointThen(TouchSample{0, 0, false, 1, 1});

    // Pulled the moment the controller hears that its first point is in.
    bool pulled = false;
    controller.Firmware->SetReportListener([&](const ReceivedReport& r) {
        if (!pulled && r.kind == ReceivedReport::Kind::Set && r.bytes[1] == 129 &&
            r.bytes[4] == 5) {
            pulled = bus.Unplug("1-1", 0);
        }
    });
    QElapsedTimer clock;
    clock.start();
    main->cmdCalibration->click();
    const QPointer<QWidget> calibration = Shown("frmCalibration");
    ASSERT_FALSE(calibration.isNull());
    while (!calibration.isNull() && clock.elapsed() < 15000) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QApplication::processEvents();

    EXPECT_TRUE(pulled);
    // Long before the twenty seconds of the countdown.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(calibration.isNull());
    // Nothing is left to work with: the user picks a controller again.
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_EQ(panel->Link.Connection.ControllerHandle, platform::hid::InvalidHidHandle);
    EXPECT_EQ(Dialog().lstDevices->count(), 0);
    EXPECT_FALSE(Dialog().cmdOK->isEnabled());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Title, "TouchScreen Calibration");
    EXPECT_EQ(boxes[0].Text, "Fail to Read From USB Device! ( Error: 13h )");
    // The list follows the bus; nothing was written before the controller went.
    EXPECT_EQ(panel->Link.Devices.DeviceCount, 0);
    for (const ReceivedReport& r : controller.Firmware->Received()) {
        EXPECT_FALSE(r.kind == ReceivedReport::Kind::Set && r.bytes[1] == 1)
            << "calibration written";
    }
    EXPECT_EQ(panel->Link.Config.CalibrationData.CalLeft, 40);
}

// Still on the bus but answering no read once its first point is in: the
// wait for the lift-off gives up with the read box, nothing is written, and
// the main window comes back with the same controller, which is still there.
TEST_F(CalibrationInPanelTest, AControllerThatKeepsRefusingAfterAPointEndsTheCalibrationWithABox) {
    const std::string line = main->lblUsingDevice->text().toStdString();
    ScriptFirstPointThen(platform::sim::Refused(EPROTO));
    controller.Firmware->ClearReceived();

    QElapsedTimer clock;
    clock.start();
    main->cmdCalibration->click();
    while (!main->isVisible() && clock.elapsed() < 15000) {
        QApplication::processEvents();
    }
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_EQ(main->lblUsingDevice->text().toStdString(), line);
    EXPECT_NE(panel->Link.Connection.ControllerHandle, platform::hid::InvalidHidHandle);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Title, "TouchScreen Calibration");
    EXPECT_EQ(boxes[0].Text, "Fail to Read From USB Device! ( Error: 47h )");
    std::vector<int> actions;
    for (const ReceivedReport& r : controller.Firmware->Received()) {
        if (r.kind == ReceivedReport::Kind::Set) {
            EXPECT_NE(r.bytes[1], 1) << "calibration written";
            if (r.bytes[1] == 129)
                actions.push_back(r.bytes[4]);
        }
    }
    EXPECT_EQ(actions, (std::vector<int>{5, 4}));
    EXPECT_EQ(panel->Link.Config.CalibrationData.CalLeft, 40);
}

}  // namespace
