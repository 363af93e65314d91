#pragma once

#include <QWidget>
#include <memory>

#include "common/windows/WindowHeader.h"
#include "ctlpanel/context/ControlPanel.h"
#include "ctlpanel/shell/PanelWindows.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScreen;

namespace ctlpanel::devices {
class frmUsbDevice;
}

namespace ctlpanel::shell {

// The control panel's main window: one summary line per group of the
// controller's settings and the buttons that open the rest. Loading it is
// the program's start.
class frmMain : public QWidget, public SummaryLines {
    Q_OBJECT
public:
    explicit frmMain(ControlPanel& panel);
    ~frmMain() override;

    // The start. False when the program must end at once (an earlier
    // instance runs, or the installation record cannot be read).
    bool Load();

    ctlpanel::devices::frmUsbDevice* DeviceDialog() const { return usbDevice_.get(); }

    common::WindowHeader Header;
    QPushButton* cmdSerialPort = nullptr;
    QPushButton* cmdUsbDevice = nullptr;
    QFrame* shpUsingDevice = nullptr;
    QLabel* lblUsingDevice = nullptr;
    QPushButton* cmdVirtualButton = nullptr;
    QFrame* shpVirtualButton = nullptr;
    QLabel* lblVirtualButton = nullptr;
    QPushButton* cmdFeedbackSound = nullptr;
    QFrame* shpFeedbackSound = nullptr;
    QLabel* lblFeedbackSound = nullptr;
    QPushButton* cmdMouseSpeed = nullptr;
    QFrame* shpMouseSpeed = nullptr;
    QLabel* lblMouseSpeed = nullptr;
    QPushButton* cmdSleepTime = nullptr;
    QFrame* shpSleepTime = nullptr;
    QLabel* lblSleepTime = nullptr;
    QPushButton* cmdCalibration = nullptr;
    QFrame* shpCalibration = nullptr;
    QComboBox* cboCalibration = nullptr;
    QPushButton* cmdSupport = nullptr;
    QPushButton* cmdExit = nullptr;

    void ShowSummary(const char* labelName, const std::string& caption) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Sets a summary label and fits it to its text.
    static void SetSummary(QLabel& label, const std::string& caption);
    void CloseUpLayout();
    void Activate();
    void Unload();
    void ShowDeviceDialog();
    void OpenPanelWindow(PanelWindow which);
    void OpenPanelWindowOn(PanelWindow which, QScreen* monitor);
    void OpenSupport();
    void OpenAbout();
    void CalibrationChosen(int index);
    void Validated(const std::string& line);
    // When the controller in use has gone, closes the connection and puts the
    // device dialog up, with the list as the bus has it now, in place of the
    // main window; true then.
    bool LeaveLostController();
    // Shows window in place of the main window.
    void ShowInstead(QWidget* window);

    ControlPanel& panel_;
    std::unique_ptr<ctlpanel::devices::frmUsbDevice> usbDevice_;
    bool unloaded_ = false;
};

}  // namespace ctlpanel::shell
