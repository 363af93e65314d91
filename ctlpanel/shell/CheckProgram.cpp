/*
 * Runs the accuracy check as a program of its own, from finding the controller to the exit status.
 * Start loads the installation record, lists the controllers and opens one directly, or shows the
 * device dialog when there are several and none is named. From then on the work goes on in
 * callbacks from the event loop: the dialog leads to Check, and the check's end leads to End.
 * status_ begins as Fail and becomes Pass only in End, so a run that stops early counts as failed.
 */
#include "ctlpanel/shell/CheckProgram.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "common/core/InstallRecord.h"
#include "common/core/MessageBoxes.h"
#include "controller/link/ControllerCommands.h"
#include "controller/link/ControllerDiscovery.h"
#include "ctlpanel/check/CheckJson.h"
#include "ctlpanel/context/ControlPanel.h"
#include "ctlpanel/devices/frmUsbDevice.h"
#include "ctlpanel/shell/AccuracyCheckWindow.h"
#include "ctlpanel/shell/MainWindowRules.h"

namespace ctlpanel::shell {
namespace {

using namespace controller::link;

// The flush brings out errors of the buffered write, such as a full disk, while they can still be
// returned; left to the destructor they would go unnoticed.
bool WriteFile(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace

CheckProgram::CheckProgram(ControlPanel& panel, CheckCommand command)
    : panel_(panel), command_(std::move(command)) {}

// Defined here, where frmUsbDevice is a complete type, because the header only declares it and the
// unique_ptr needs the full type to delete it.
CheckProgram::~CheckProgram() = default;

// Only records the failure and does not end the program: Start returns false after it, while code
// running in the event loop must ask for the exit itself.
void CheckProgram::Failed(const std::string& message) {
    std::fprintf(stderr, "ctlpanel: %s\n", message.c_str());
    if (command_.JsonFile &&
        !WriteFile(*command_.JsonFile, check::CheckFailureJson(Fail, message))) {
        std::fprintf(stderr, "ctlpanel: cannot write %s\n", command_.JsonFile->c_str());
    }
    status_ = Fail;
}

bool CheckProgram::Start() {
    if (!common::LoadInstallRecord(panel_.Install)) {
        std::fprintf(stderr, "ctlpanel: %s\n", panel_.Install.RecordProblem.c_str());
        common::ShowErrorBox(panel_.Common.Boxes, "Fail to load data from Register File!",
                             ProgramTitle);
        Failed("the installation record did not load");
        return false;
    }
    // The calibration the check may offer runs in the main window's mode.
    const bool modeRead = common::ReadCalibrationMode(panel_.Install);
    panel_.Install.CalibrationMode =
        UsableCalibrationMode(modeRead, panel_.Install.CalibrationMode);
    std::string failure;
    if (!EnumerateControllers(panel_.Link, failure)) {
        Failed("cannot list the HID devices: " + failure);
        return false;
    }
    const DeviceTable& table = panel_.Link.Devices;
    // A named device is looked up even when the table is empty, so the message then tells the
    // address that was not found.
    if (command_.Device || table.DeviceCount == 1) {
        if (!OpenNamed()) {
            return false;
        }
        return Check();
    }
    if (table.DeviceCount == 0) {
        Failed("no touch-screen controller found (USB 16FD:5453)");
        return false;
    }
    // Several, and none named: the user picks one as the control panel has it.
    dialog_ = std::make_unique<devices::frmUsbDevice>(panel_.Link, panel_.Common,
                                                      panel_.Install.Record, ProgramTitle);
    // By now Start has returned true and the event loop runs, so a check that cannot open has to
    // exit here; there is no caller left to read a false.
    dialog_->Validated = [this](const std::string&) {
        dialog_->hide();
        if (!Check()) {
            QCoreApplication::exit(status_);
        }
    };
    dialog_->ExitRequested = [this] {
        dialog_->hide();
        End(std::nullopt);
    };
    dialog_->show();
    return true;
}

bool CheckProgram::OpenNamed() {
    const DeviceTable& table = panel_.Link.Devices;
    // -1 stands for no match yet. A sole controller is taken as row 0, but a named device resets
    // this: one controller at another address must not be checked in place of the one asked for.
    std::int16_t index = table.DeviceCount == 1 ? 0 : -1;
    if (command_.Device) {
        index = -1;
        for (std::int16_t i = 0; i < table.DeviceCount; ++i) {
            if (AddressNames(*command_.Device, table.Rows[static_cast<std::size_t>(i)])) {
                // The loop goes on after a match to find out whether the address is ambiguous.
                // With matches in rows 0 and 2, index is 0 when row 2 matches, and the start fails
                // instead of picking one.
                if (index >= 0) {
                    Failed(command_.Device->Text + " names more than one controller interface");
                    return false;
                }
                index = i;
            }
        }
        if (index < 0) {
            Failed("no touch-screen controller at " + command_.Device->Text);
            return false;
        }
    }
    // The selection has to be in place before the open below; ControllerInUse also reads the index
    // later to tell which controller a monitor belongs to.
    panel_.Link.Connection.SelectedIndex = index;
    panel_.Link.Connection.SelectedDevInst = table.Rows[static_cast<std::size_t>(index)].DevInst;
    if (!OpenController(panel_.Link) || !ReadConfig(panel_.Link)) {
        // The error text is taken before the connection is closed, so that it tells of the failed
        // open or read.
        Failed("cannot open " + table.Rows[static_cast<std::size_t>(index)].DevicePath + ": " +
               LastErrorText(panel_.Link));
        CloseController(panel_.Link);
        return false;
    }
    return true;
}

bool CheckProgram::Check() {
    if (!OpenAccuracyCheck(panel_, command_.Mark, [this](const auto& result) { End(result); })) {
        Failed("no screen to show the check on");
        return false;
    }
    return true;
}

// Reached from the check's finish and from leaving the device dialog; an empty result means broken
// off in both cases.
void CheckProgram::End(const std::optional<controller::check::CheckResult>& result) {
    CloseController(panel_.Link);
    if (!result) {
        Failed("the check was broken off");
    } else {
        for (const std::string& line : controller::check::ResultLines(*result)) {
            std::printf("%s\n", line.c_str());
        }
        std::fflush(stdout);
        status_ = result->Pass ? Pass : Fail;
        // An unwritten JSON file turns even a passing check into exit status 1, so a script that
        // reads the file is not misled by a 0.
        if (command_.JsonFile && !WriteFile(*command_.JsonFile, check::CheckJson(*result))) {
            std::fprintf(stderr, "ctlpanel: cannot write %s\n", command_.JsonFile->c_str());
            status_ = Fail;
        }
    }
    // Queued: the window that called is still closing.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [status = status_] { QCoreApplication::exit(status); },
        Qt::QueuedConnection);
}

}  // namespace ctlpanel::shell
