#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "common/core/InstallRecord.h"
#include "common/windows/CommonContext.h"
#include "common/windows/WindowHeader.h"
#include "controller/link/DeviceSelection.h"

class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace ctlpanel::devices {

// Where the user picks the controller to work with. It lists the table of
// controllers, follows it while devices come and go, and validates the
// chosen one by opening it and reading its configuration.
class frmUsbDevice : public QDialog {
    Q_OBJECT
public:
    frmUsbDevice(controller::link::ControllerLink& link, common::CommonContext& common,
                 const common::InstallRecord& record, const std::string& programTitle);
    ~frmUsbDevice() override;

    // After a validation: the line of the controller now in use.
    std::function<void(const std::string& line)> Validated;
    // Exit: the main window closes, and with it the program.
    std::function<void()> ExitRequested;

    // Redraws the list from the device table.
    void ShowHidDevices();

    common::WindowHeader Header;
    QFrame* shpSelection = nullptr;
    QGroupBox* fraSelection = nullptr;
    QLabel* lblSelect = nullptr;
    QListWidget* lstDevices = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdExit = nullptr;

    // Esc: the dialog has no Cancel button, so it stays.
    void reject() override;

protected:
    bool event(QEvent* event) override;

private:
    void Load();
    void Activate();
    void ShowList();
    void ListClicked();
    void Validate();

    controller::link::ControllerLink& link_;
    common::CommonContext& common_;
    const common::InstallRecord& record_;
    std::string programTitle_;
    controller::link::DeviceSelection selection_;
    bool showingList_ = false;
};

}  // namespace ctlpanel::devices
