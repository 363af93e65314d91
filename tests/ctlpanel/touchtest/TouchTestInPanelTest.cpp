// The drawing test as the control panel opens it, on a controller pulled out
// and plugged back in while the test is up.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "ctlpanel/shell/ControlPanelFixture.h"
#include "ctlpanel/touchtest/frmTest.h"

namespace {

using platform::sim::ReceivedReport;

TEST_F(ControlPanelTest, AfterAReplugTheTestGivesTheEarlierModeToTheControllerBackInItsPort) {
    WriteRecord();
    const platform::sim::SimDevice device = Controller("1-1", {{16, 1}});  // stream mode
    bus.Plug(device);
    ASSERT_TRUE(StartOn(0));

    const QPointer<ctlpanel::touchtest::frmTest> test = OpenDrawingTest();
    ASSERT_FALSE(test.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowActive(test.data(), 2000));
    ASSERT_EQ(device.Firmware->CurrentConfiguration()[16], 4);

    // Out and back in while the user draws; the notifications come through.
    bus.Unplug("1-1", 0);
    QApplication::processEvents();
    bus.Plug(device);
    QApplication::processEvents();

    QTest::mouseClick(test->cmdExit, Qt::LeftButton);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(device.Firmware->CurrentConfiguration()[16], 1);
    EXPECT_EQ(panel->Link.Config.ButtonMode, 1);
    EXPECT_TRUE(main->lblVirtualButton->text().startsWith("Stream Mode"))
        << main->lblVirtualButton->text().toStdString();
    // The connection is the controller's new one, and the only one held.
    EXPECT_EQ(bus.OpenHandleCount(), 1u);
}

}  // namespace
