/*
 * Drives the main window and the device dialog on a simulated bus, from start to exit, and checks
 * what the user sees against what the controller, the registry file and the bus hold. A test
 * writes the installation record and plugs its controllers first, then starts the program;
 * validating a line in the device dialog opens the connection and brings up the main window, which
 * steps aside for each further window tested here. The rules for the support button and the test
 * gesture are also tried as plain functions, without a window.
 */
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cerrno>

#include "ControlPanelFixture.h"
#include "common/core/FileExists.h"
#include "common/windows/WindowPlacement.h"
#include "controller/settings/SummaryTexts.h"
#include "ctlpanel/shell/MainWindowRules.h"
#include "ctlpanel/touchtest/frmTest.h"

using namespace ctlpanel::shell;
using platform::sim::SimDevice;

namespace {

TEST_F(ControlPanelTest, StartShowsTheDeviceDialogInsteadOfTheMainWindow) {
    WriteRecord();
    bus.Plug(Controller("1-1"));
    ASSERT_TRUE(Start());
    EXPECT_FALSE(main->isVisible());
    ASSERT_TRUE(Dialog().isVisible());
    EXPECT_EQ(Dialog().windowTitle(), "Tactilis Console");
    ASSERT_EQ(Dialog().lstDevices->count(), 1);
    EXPECT_EQ(Dialog().lstDevices->item(0)->text(),
              "Device #1 Touch Controller ( 16FD-5453-0100 )");
    // Nothing is chosen on the user's behalf at the first start, so OK has no line to validate and
    // stays disabled.
    EXPECT_TRUE(Dialog().lstDevices->selectedItems().isEmpty());
    EXPECT_FALSE(Dialog().cmdOK->isEnabled());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ControlPanelTest, DoubleClickValidatesAndTheSummaryFollowsTheControllerRead) {
    WriteRecord();
    // The idle time counts in steps of ten seconds: 15 steps are 150 s, shown below as 2 Min. 30
    // Sec. Byte 16 is the button mode, where 2 reads as Lift Off Mode.
    bus.Plug(Controller("1-1", {{15, 15} /* 2 min 30 s */, {16, 2}, {17, 0}, {23, 4}}));
    ASSERT_TRUE(Start());

    QListWidget* list = Dialog().lstDevices;
    // The item's rectangle is in the viewport's coordinates, so the mouse events must go to the
    // viewport and not to the list itself.
    const QRect line = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
    // A single click only chooses the line and enables OK; it takes the double-click to validate
    // it and open the main window.
    EXPECT_TRUE(Dialog().cmdOK->isEnabled());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line.center());
    QApplication::processEvents();

    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->lblUsingDevice->text(), "Device #1 Touch Controller ( 16FD-5453-0100 )");
    EXPECT_EQ(main->lblVirtualButton->text(), "Lift Off Mode, RBF Disable");
    EXPECT_EQ(main->lblFeedbackSound->text(), "Both Touch Down & Lift Off");
    EXPECT_EQ(main->lblSleepTime->text(), "Power Down When Idle  2 Min.  30 Sec.");
    EXPECT_NE(panel->Link.Connection.ControllerHandle, platform::hid::InvalidHidHandle);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ControlPanelTest, AFailedReadKeepsTheMainWindowHiddenAndSaysWhy) {
    WriteRecord();
    bus.Plug(Controller("1-1"));
    ASSERT_TRUE(Start());
    // The dialog must list the controller before it turns bad, so the start and the validation are
    // separate steps here instead of one StartOn, which would also report the hidden main window
    // as a failure.
    SimDevice refusing = Controller("1-1");
    refusing.Faults.FeatureError = EIO;
    bus.Plug(refusing);  // same place: the controller now refuses its reports
    QApplication::processEvents();
    ValidateLine(0);
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(Dialog().isVisible());
    ASSERT_EQ(boxes.size(), 1u);
    // The error number is shown in hexadecimal with an h behind it; EIO is 5, so it reads the same
    // either way.
    EXPECT_EQ(boxes[0].Text, "Fail to Read From USB Device! ( Error: 5h )");
    EXPECT_EQ(boxes[0].Title, "  Validate USB Device");
    // A controller that opened but could not be read must not stay connected, or the dialog would
    // be up with a handle still held.
    EXPECT_EQ(panel->Link.Connection.ControllerHandle, platform::hid::InvalidHidHandle);
}

TEST_F(ControlPanelTest, ReopeningTheDeviceDialogClosesTheConnection) {
    WriteRecord();
    bus.Plug(Controller("1-1"));
    bus.Plug(Controller("1-2"));
    // The second of two controllers is used, so that finding row 1 current at the end shows the
    // choice was remembered and not just the first line taken.
    ASSERT_TRUE(StartOn(1));
    main->cmdUsbDevice->click();
    QApplication::processEvents();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_EQ(panel->Link.Connection.ControllerHandle, platform::hid::InvalidHidHandle);
    // The handle in the link being invalid is not enough: the bus counts what is really open, and
    // would show a handle forgotten without being closed.
    EXPECT_EQ(bus.OpenHandleCount(), 0u);
    EXPECT_EQ(Dialog().lstDevices->currentRow(), 1);
}

TEST_F(ControlPanelTest, TheListFollowsTheBusWhileTheDialogIsUp) {
    WriteRecord();
    bus.Plug(Controller("1-1"));
    ASSERT_TRUE(StartOn(0));
    main->cmdUsbDevice->click();
    QApplication::processEvents();
    // No events are run inside the loop, so the dialog has to cope with the whole storm when they
    // are run afterwards. Ports 2-0 to 2-2 are plugged in turn, some of them while still occupied,
    // and each odd round unplugs the next port. The last round, i = 19, plugs 2-1 and unplugs 2-2,
    // which leaves 2-0 and 2-1 beside 1-1.
    for (int i = 0; i < 20; ++i) {  // a storm of arrivals and removals
        bus.Plug(Controller("2-" + std::to_string(i % 3)));
        if (i % 2 == 1)
            bus.Unplug("2-" + std::to_string((i + 1) % 3), 0);
    }
    bus.Plug(platform::sim::ForeignDevice("3-1"));
    QApplication::processEvents();
    // The expected lines come from the link's own table, so this checks that the dialog and the
    // table agree in number, order and text, whatever order the storm left.
    const auto& table = panel->Link.Devices;
    ASSERT_EQ(Dialog().lstDevices->count(), table.DeviceCount);
    for (int i = 0; i < table.DeviceCount; ++i) {
        EXPECT_EQ(Dialog().lstDevices->item(i)->text().toStdString(),
                  controller::link::ListLine(table.Rows[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(Dialog().lstDevices->currentRow(), 0);  // the chosen controller, found again
}

TEST_F(ControlPanelTest, TheLayoutClosesUpTheUnusedRows) {
    WriteRecord();
    ASSERT_TRUE(Start());
    EXPECT_EQ(main->size(), common::TwipsRect(*main, 0, 0, 6645, 4920).size());
    struct Place {
        QWidget* control;
        double left, top, width, height;
    };
    // All places are in twips, converted by TwipsRect for this window. Rows are 600 apart, from
    // 1500 to 3900, and neighbours in a row are 105 apart: 480 + 1695 + 105 = 2280. The wide
    // frames and the Exit button share a right edge: 2280 + 3855 = 5160 + 975 = 6135. Moving one
    // control means keeping these sums.
    const std::vector<Place> places = {
        {main->cmdUsbDevice, 480, 1500, 1695, 435},
        {main->shpUsingDevice, 2280, 1500, 3855, 435},
        {main->cmdVirtualButton, 480, 2100, 1695, 435},
        {main->shpVirtualButton, 2280, 2100, 3855, 435},
        {main->cmdFeedbackSound, 480, 2700, 1695, 435},
        {main->shpFeedbackSound, 2280, 2700, 3855, 435},
        {main->cmdSleepTime, 480, 3300, 1695, 435},
        {main->shpSleepTime, 2280, 3300, 3855, 435},
        {main->cmdCalibration, 480, 3900, 1695, 435},
        {main->shpCalibration, 2280, 3900, 1695, 435},
        {main->cmdSupport, 4080, 3900, 975, 435},
        {main->cmdExit, 5160, 3900, 975, 435},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.control->geometry(), common::TwipsRect(*main, p.left, p.top, p.width, p.height))
            << p.control->objectName().toStdString();
    }
    // Only the corner is compared, so width and height are given as 0. The label sits 120 twips
    // inside its frame at 2280, 3300, and the combo box 60 inside its own at 2280, 3900.
    EXPECT_EQ(main->lblSleepTime->pos(), common::TwipsRect(*main, 2400, 3420, 0, 0).topLeft());
    EXPECT_EQ(main->cboCalibration->pos(), common::TwipsRect(*main, 2340, 3960, 0, 0).topLeft());
    for (QWidget* unused : std::vector<QWidget*>{main->cmdSerialPort, main->cmdMouseSpeed,
                                                 main->shpMouseSpeed, main->lblMouseSpeed}) {
        // The main window is itself hidden behind the device dialog at this point, so isVisible
        // would be false for every control. isHidden is true only for those hidden on their own
        // account.
        EXPECT_TRUE(unused->isHidden());
        EXPECT_FALSE(unused->isEnabled());
    }
    EXPECT_EQ(main->Header.lblSystem->text(), "Tactilis Console Version 1.0.0-USB");
}

TEST_F(ControlPanelTest, TheCalibrationModeIsWrittenBackAtEveryStart) {
    struct Case {
        const char* stored;
        int shown;
        const char* written;
    };
    // Only a stored dword 0 selects the first line. Numbers out of range, a value of the wrong
    // type and a missing value all end up as 1, and the file is corrected to match.
    const std::vector<Case> cases = {
        {"\"CalibrationMode\"=dword:00000005\n", 1, "dword:00000001"},
        {"\"CalibrationMode\"=dword:ffffffff\n", 1, "dword:00000001"},
        {"\"CalibrationMode\"=dword:00000000\n", 0, "dword:00000000"},
        {"\"CalibrationMode\"=\"1\"\n", 1, "dword:00000001"},
        {"", 1, "dword:00000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The main window refers to the panel, so it goes first. With it gone, Start makes both
        // anew and reads the record just written, which replaces the whole file and with it the
        // value stored by the previous case.
        main.reset();
        panel.reset();
        WriteRecord(c.stored);
        ASSERT_TRUE(Start());
        EXPECT_EQ(main->cboCalibration->currentIndex(), c.shown);
        EXPECT_EQ(main->cboCalibration->currentText(),
                  c.shown == 0 ? " 4 points, mode 1" : " 4 points, mode 2");
        EXPECT_NE(MachineFileText().find(std::string("\"CalibrationMode\"=") + c.written),
                  std::string::npos)
            << MachineFileText();
    }
    // A user's choice is stored at once.
    main->cboCalibration->setCurrentIndex(0);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test emits it by hand.
    emit main->cboCalibration->activated(0);
    EXPECT_NE(MachineFileText().find("\"CalibrationMode\"=dword:00000000"), std::string::npos);
}

TEST_F(ControlPanelTest, WithoutTheInstallationRecordTheProgramEnds) {
    WriteRecord();
    // Opening the stream empties the file, so the record written above is gone and only the header
    // is left.
    std::ofstream(machineFile) << "Windows Registry Editor Version 5.00\n";  // no record at all
    Make();
    EXPECT_FALSE(Start());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Fail to load data from Register File!");
    EXPECT_EQ(boxes[0].Title, "Tactilis Console");
    // The start gave up before a device dialog was made, so callers must expect null here.
    EXPECT_EQ(main->DeviceDialog(), nullptr);
}

TEST_F(ControlPanelTest, ASecondStartBringsTheFirstForwardWithoutReadingTheRegistry) {
    // Window 7 carries the program's title and stands for the first instance; window 9 is there to
    // show that the title decides which one is raised.
    windows.Windows() = {{7, 0, "Tactilis Console"}, {9, 0, "Other"}};
    Make(true);
    EXPECT_FALSE(Start());
    EXPECT_EQ(windows.Raised(), std::vector<platform::desktop::WindowId>{7});
    EXPECT_TRUE(boxes.empty());
    // No record was written in this test, so the file could only exist if the second start had
    // touched the registry.
    EXPECT_FALSE(std::filesystem::exists(machineFile));  // not even created

    windows.Windows() = {{9, 0, "Other"}};
    // Make replaces the panel before the main window, so the old window must be gone first or it
    // would outlive the panel it refers to.
    main.reset();
    Make(true);
    EXPECT_FALSE(Start());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text,
              "Application is running!\r\rPlease find and select the running window from Taskbar.");
    EXPECT_FALSE(std::filesystem::exists(machineFile));
}

class SupportButtonTest : public ControlPanelTest {
protected:
    // Creates a small file in the installation folder; in these tests its name matters, not its
    // content.
    void Touch(const std::string& name) { std::ofstream(installPath + "/" + name) << "x"; }
};

TEST_F(SupportButtonTest, TheVendorFilesDecideTheButton) {
    struct Case {
        bool cut, sheet;
        const char* caption;
        bool enabled;
        bool hasPicturePath;
    };
    // The cut file wins over the sheet: with it the button has no caption and is disabled. Without
    // it, the sheet makes the button Support and its absence makes it About. The picture path is
    // filled in both of those cases, so a path does not prove that the sheet exists.
    const std::vector<Case> cases = {
        {true, true, "", false, false},
        {false, true, "S&upport", true, true},
        {false, false, "&About", true, true},
        {true, false, "", false, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(installPath + "/Brandsheet.Cut");
        std::filesystem::remove(installPath + "/Brandsheet.Bmp");
        if (c.cut)
            Touch("brandsheet.cut");  // letter case does not matter
        if (c.sheet)
            Touch("Brandsheet.Bmp");
        std::filesystem::remove(installPath + "/brandsheet.cut");
        if (c.cut)
            Touch("brandsheet.cut");
        const SupportButton b = ChooseSupportButton(installPath, common::FileExists);
        EXPECT_EQ(b.Caption, c.caption);
        EXPECT_EQ(b.Enabled, c.enabled);
        EXPECT_EQ(!b.SupportPicturePath.empty(), c.hasPicturePath);
        // Removed under the name it was written with: where the file system tells letter case
        // apart, the capitalised removal at the top of the loop does not reach it, and it would
        // decide the next case.
        std::filesystem::remove(installPath + "/brandsheet.cut");
    }
}

TEST_F(SupportButtonTest, ADeletedSupportSheetOpensTheAboutWindow) {
    Touch("Brandsheet.Bmp");
    WriteRecord();
    bus.Plug(Controller("1-1"));
    ASSERT_TRUE(StartOn(0));
    EXPECT_EQ(main->cmdSupport->text(), "S&upport");
    // The caption was chosen while the sheet still existed. Removing it now means the click has to
    // look again instead of relying on what the start found.
    std::filesystem::remove(installPath + "/Brandsheet.Bmp");
    main->cmdSupport->click();
    QApplication::processEvents();
    EXPECT_FALSE(main->isVisible());
    const QPointer<QWidget> about = Shown("frmAbout");
    ASSERT_FALSE(about.isNull());
    about->close();
    QApplication::processEvents();
    EXPECT_TRUE(main->isVisible());  // the about window brings it back
}

TEST(TestGestureTest, OnlyTheRightButtonWithShiftCtrlAndAlt) {
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    EXPECT_TRUE(IsTestGesture(Qt::RightButton, all));
    // The keypad flag is ignored, but one more real modifier such as Meta, below, spoils the
    // gesture.
    EXPECT_TRUE(IsTestGesture(Qt::RightButton, all | Qt::KeypadModifier));
    EXPECT_FALSE(IsTestGesture(Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier));
    EXPECT_FALSE(IsTestGesture(Qt::RightButton, all | Qt::MetaModifier));
    EXPECT_FALSE(IsTestGesture(Qt::LeftButton, all));
    EXPECT_FALSE(IsTestGesture(Qt::MiddleButton, all));
}

TEST_F(ControlPanelTest, CalibrationRunsFullScreenInTheChosenModeAndBringsTheMainWindowBack) {
    // The edge set, as the combo box's second line has it stored.
    WriteRecord("\"CalibrationMode\"=dword:00000001\n");
    SimDevice controller = Controller("1-1");
    // One tap is a sample without touch, three equal samples with touch and another without, so
    // that each point is seen pressed, held steady and lifted before the next one begins.
    auto tap = [](std::int16_t x, std::int16_t y) {
        using platform::sim::TouchSample;
        return std::vector<TouchSample>{
            TouchSample{0, 0, false, 1, 1}, TouchSample{x, y, true, 1, 1},
            TouchSample{x, y, true, 1, 1}, TouchSample{x, y, true, 1, 1},
            TouchSample{0, 0, false, 1, 1}};
    };
    std::vector<platform::sim::TouchSample> script;
    // The raw points follow the marks of the edge set: top, right, bottom, left.
    for (const auto& [x, y] : std::vector<std::pair<std::int16_t, std::int16_t>>{
             {510, 30}, {1000, 380}, {514, 990}, {22, 386}}) {
        const auto part = tap(x, y);
        script.insert(script.end(), part.begin(), part.end());
    }
    // The firmware is held by a shared pointer, so the test can still script it and read its
    // settings through its own device after plugging it in.
    bus.Plug(controller);
    ASSERT_TRUE(StartOn(0));
    ASSERT_EQ(main->cboCalibration->currentIndex(), 1);
    // From now on: the validation's read is a status read too, as every get is.
    controller.Firmware->SetTouchScript(script);

    main->cmdCalibration->click();
    const QPointer<QWidget> calibration = Shown("frmCalibration");
    ASSERT_FALSE(calibration.isNull());
    EXPECT_TRUE(calibration->isFullScreen());
    EXPECT_EQ(calibration->geometry(), QRect(0, 0, 1024, 768));
    EXPECT_FALSE(main->isVisible());
    // The rounds are limited so that a calibration that never finishes fails the checks below
    // instead of hanging the run.
    for (int i = 0; i < 1000 && !main->isVisible(); ++i) {
        QApplication::processEvents();
    }
    // Deferred deletions are not carried out by processEvents in a loop like the one above, so
    // they are forced here; otherwise the pointer to the closed window might not be null yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(calibration.isNull());  // unloaded
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text.rfind("CALIBRATION IS COMPLETE.", 0), 0u);
    // 6, 512, 1016, 15, 383, 1016, direction 0: kept by the default answer.
    const std::vector<std::uint8_t> expected = {0x06, 0x00, 0x00, 0x02, 0xf8, 0x03, 0x0f,
                                                0x00, 0x7f, 0x01, 0xf8, 0x03, 0x00};
    // The settings hold six 16-bit values, low byte first, from byte 2, and the direction in byte
    // 14: 0xf8, 0x03 is 0x03f8, or 1016. The middle values lie between opposite taps: 512 between
    // 510 and 514, 383 between 380 and 386.
    const auto& held = controller.Firmware->CurrentConfiguration();
    EXPECT_EQ(std::vector<std::uint8_t>(held.begin() + 2, held.begin() + 15), expected);
}

TEST_F(ControlPanelTest, TheGestureOnExitOpensTheTestAndALeftClickExits) {
    WriteRecord();
    // A button mode other than drag and drop.
    const SimDevice device = Controller("1-1", {{16, 1}});
    bus.Plug(device);
    ASSERT_TRUE(StartOn(0));
    // Searches the received reports from the newest back for a Set whose byte 1 is 3 and gives its
    // button mode, byte 16; -1 when there is none.
    const auto modeSent = [&device]() -> int {
        const auto& received = device.Firmware->Received();
        for (auto r = received.rbegin(); r != received.rend(); ++r) {
            if (r->kind == platform::sim::ReceivedReport::Kind::Set && r->bytes[1] == 3)
                return r->bytes[16];
        }
        return -1;
    };
    // Alt is missing, so the right click neither opens the test nor exits.
    QTest::mouseClick(main->cmdExit, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(main->isVisible());
    const QPointer<ctlpanel::touchtest::frmTest> test = OpenDrawingTest();
    ASSERT_FALSE(test.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowActive(test.data(), 2000));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(main->isVisible());
    // The drawing test puts the controller into drag and drop, mode 4. As the controller began in
    // mode 1, the 1 seen after closing must have been sent to restore it.
    EXPECT_EQ(modeSent(), 4);
    QTest::mouseClick(test->cmdExit, Qt::LeftButton);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(modeSent(), 1);
    // The summary comes back with the mode given back, not the test's.
    EXPECT_TRUE(main->lblVirtualButton->text().startsWith("Stream Mode"))
        << main->lblVirtualButton->text().toStdString();
    EXPECT_EQ(panel->Link.Config.ButtonMode, 1);
    EXPECT_TRUE(QTest::qWaitFor([&test] { return test.isNull(); }, 2000));  // closed for good
    // With the left button the modifiers make no difference: the same keys that open the test with
    // the right button still exit.
    QTest::mouseClick(main->cmdExit, Qt::LeftButton,
                      Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(main->DeviceDialog(), nullptr);  // unloaded, and the connection with it
    EXPECT_EQ(bus.OpenHandleCount(), 0u);
}

}  // namespace
