#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "Scenes.h"
#include "common/ScriptedBoxes.h"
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
    };
}
