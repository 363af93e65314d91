#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "Scenes.h"
#include "common/ScriptedBoxes.h"
#include "ctlpanel/calibration/frmCalibration.h"
#include "ctlpanel/link/ControllerCommands.h"
#include "ctlpanel/link/ControllerDiscovery.h"
#include "ctlpanel/link/frmUsbDevice.h"
#include "ctlpanel/shell/ControlPanel.h"
#include "ctlpanel/shell/frmMain.h"
#include "platform/desktop/FakeWindowList.h"
#include "platform/notify/SimNotifier.h"
#include "platform/sim/SimBus.h"

namespace {

// A control panel on a simulated bus with a registry of its own.
struct PanelWorld {
    explicit PanelWorld(SceneRun& run, int controllers) {
        const QString installPath = run.Plain.path();
        QFile file(dir.filePath(QStringLiteral("machine.reg")));
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane\\TouchScreen\\Ulvin]\r\n"
                                  "\"VenderName\"=\"Ulvin Systems\"\r\n"
                                  "\"VenderStyle\"=\"13200912\"\r\n"
                                  "\"InstallPath\"=\"%1\"\r\n"
                                  "\"WindowsPath\"=\"/\"\r\n\"SystemPath\"=\"/usr/lib\"\r\n"
                                  "\"HardwareID\"=\"HID\\\\VID_16FD&PID_5453\"\r\n")
                       .arg(installPath)
                       .toUtf8());
        file.close();
        for (int i = 0; i < controllers; ++i) {
            platform::sim::SimDevice device;
            device.Port = "1-" + std::to_string(i + 1);
            bus.Plug(device);
        }
        registry = std::make_unique<platform::registry::Registry>(platform::registry::RegistryLocations{
            dir.filePath(QStringLiteral("machine.reg")).toStdString(),
            dir.filePath(QStringLiteral("user.reg")).toStdString()});
        panel = std::make_unique<ctlpanel::shell::ControlPanel>(
            bus, *registry,
            common::MessageBoxes(std::make_unique<common::ScriptedBoxes>(
                dir.filePath(QStringLiteral("boxes")).toStdString())),
            notifier, windows, false);
    }
    QTemporaryDir dir;
    platform::sim::SimBus bus;
    platform::notify::SimNotifier notifier{bus};
    platform::desktop::FakeWindowList windows;
    std::unique_ptr<platform::registry::Registry> registry;
    std::unique_ptr<ctlpanel::shell::ControlPanel> panel;
};

// The main window loaded, so that its device dialog is up.
ctlpanel::shell::frmMain& LoadedPanel(SceneRun& run, int controllers) {
    auto world = std::make_shared<PanelWorld>(run, controllers);
    run.Owned.push_back(world);
    auto& main = run.Keep(std::make_unique<ctlpanel::shell::frmMain>(*world->panel));
    main.Load();
    QApplication::processEvents();
    return main;
}

ctlpanel::link::frmUsbDevice& DeviceDialog(SceneRun& run, int controllers, int select) {
    auto& main = LoadedPanel(run, controllers);
    auto* dialog = main.DeviceDialog();
    dialog->ShowHidDevices();
    if (select >= 0) {
        dialog->lstDevices->setCurrentRow(select);
    }
    return *dialog;
}

// The calibration window held still, in the state the operations draw, over
// a controller that was opened and read.
ctlpanel::calibration::frmCalibration& Calibration(
    SceneRun& run, std::int32_t mode,
    const std::function<void(ctlpanel::calibration::frmCalibration&)>& arrange) {
    auto world = std::make_shared<PanelWorld>(run, 1);
    run.Owned.push_back(world);
    ctlpanel::link::ControllerLink& link = world->panel->Link;
    std::string failure;
    ctlpanel::link::EnumerateControllers(link, failure);
    link.Connection.SelectedIndex = 0;
    ctlpanel::link::OpenController(link);
    ctlpanel::link::ReadConfig(link);
    auto& window = run.Keep(std::make_unique<ctlpanel::calibration::frmCalibration>(
        link, world->panel->Common, mode, ctlpanel::shell::ProgramTitle));
    window.RunsWhenShown = false;
    arrange(window);
    // The picture shows the bar as it stands; no tick may come after it.
    window.Timer1->stop();
    return window;
}

// Waiting for the touch on a point, the countdown some seconds on.
void Waiting(ctlpanel::calibration::frmCalibration& w, std::int16_t point, const std::string& name,
             int seconds) {
    w.DrawCrossMark(point, true);
    w.ShowTouchPrompt(name);
    w.SetTouchIndicator(false);
    w.StartCountdown();
    for (int i = 0; i < seconds; ++i) {
        w.Tick();
    }
}

}  // namespace

std::vector<Scene> CtlpanelScenes() {
    return {
        {"usbdevice-empty", [](SceneRun& r) -> QWidget& { return DeviceDialog(r, 0, -1); }},
        {"usbdevice-one-line", [](SceneRun& r) -> QWidget& { return DeviceDialog(r, 1, -1); }},
        {"usbdevice-selected", [](SceneRun& r) -> QWidget& { return DeviceDialog(r, 2, 1); }},
        {"main-after-validation",
         [](SceneRun& r) -> QWidget& {
             auto& dialog = DeviceDialog(r, 1, 0);
             dialog.cmdOK->click();
             QApplication::processEvents();
             return *r.Windows.back();
         }},
        {"calibration-start-lift",
         [](SceneRun& r) -> QWidget& {
             return Calibration(r, 0, [](auto& w) {
                 w.ShowLiftPrompt("START CALIBRATION!");
                 w.SetTouchIndicator(true);
             });
         }},
        {"calibration-corner-waiting",
         [](SceneRun& r) -> QWidget& {
             return Calibration(r, 0, [](auto& w) { Waiting(w, 2, "TOP-RIGHT", 7); });
         }},
        {"calibration-corner-touched",
         [](SceneRun& r) -> QWidget& {
             return Calibration(r, 0, [](auto& w) {
                 Waiting(w, 2, "TOP-RIGHT", 7);
                 w.SetTouchIndicator(true);
                 w.ClearCountdown();
             });
         }},
        {"calibration-corner-lift",
         [](SceneRun& r) -> QWidget& {
             return Calibration(r, 0, [](auto& w) {
                 Waiting(w, 2, "TOP-RIGHT", 3);
                 w.SetTouchIndicator(true);
                 w.StopCountdown();
                 w.DrawCrossMark(2, false);
                 w.ShowLiftPrompt("NEXT STEP!");
             });
         }},
        {"calibration-edge-waiting",
         [](SceneRun& r) -> QWidget& {
             return Calibration(r, 1, [](auto& w) { Waiting(w, 8, "LEFT", 19); });
         }},
        {"calibration-break-question",
         [](SceneRun& r) -> QWidget& {
             return Calibration(r, 0, [](auto& w) {
                 Waiting(w, 3, "DOWN-RIGHT", 5);
                 w.DrawCrossMark(3, false);
                 w.StopCountdown();
                 w.SetPromptShown(false);
             });
         }},
        {"calibration-complete",
         [](SceneRun& r) -> QWidget& {
             return Calibration(r, 0, [](auto& w) { w.HideDrawingSurface(); });
         }},
    };
}
