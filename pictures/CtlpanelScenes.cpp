#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include "Scenes.h"
#include "common/ScriptedBoxes.h"
#include "ctlpanel/link/ControllerCommands.h"
#include "ctlpanel/link/ControllerDiscovery.h"
#include "ctlpanel/link/frmUsbDevice.h"
#include "ctlpanel/shell/ControlPanel.h"
#include "ctlpanel/shell/frmMain.h"
#include "ctlpanel/touchtest/frmTest.h"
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

// The drawing test over an open controller, shown and active.
ctlpanel::touchtest::frmTest& TouchTest(SceneRun& run) {
    auto world = std::make_shared<PanelWorld>(run, 1);
    run.Owned.push_back(world);
    ctlpanel::link::ControllerLink& link = world->panel->Link;
    std::string failure;
    if (ctlpanel::link::EnumerateControllers(link, failure)) {
        link.Connection.SelectedIndex = 0;
        if (ctlpanel::link::OpenController(link)) {
            ctlpanel::link::ReadConfig(link);
        }
    }
    auto& window = run.Keep(
        std::make_unique<ctlpanel::touchtest::frmTest>(world->panel->Link, world->panel->Common));
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    return window;
}

void Mouse(QWidget& target, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), target.mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

void Choose(QWidget& label) {
    Mouse(label, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton);
    Mouse(label, QEvent::MouseButtonRelease, {2, 2}, Qt::LeftButton, Qt::NoButton);
}

// A wave and a dot in each colour, in widths 1 to 4 and 1 again.
ctlpanel::touchtest::frmTest& TouchTestWithDrawing(SceneRun& run) {
    auto& window = TouchTest(run);
    QWidget& surface = *window.picHome;
    for (int c = 0; c < ctlpanel::touchtest::ColorCount; ++c) {
        Choose(*window.lblColor[static_cast<std::size_t>(c)]);
        Choose(*window.lblWidth[static_cast<std::size_t>(c % ctlpanel::touchtest::WidthCount)]);
        const int y = 60 + 80 * c;
        Mouse(surface, QEvent::MouseButtonPress, {40, y}, Qt::LeftButton, Qt::LeftButton);
        for (int x = 40; x <= 560; x += 8) {
            const int dy = ((x / 8) % 8 < 4 ? (x / 8) % 4 : 4 - (x / 8) % 4) * 10;
            Mouse(surface, QEvent::MouseMove, {x, y + dy}, Qt::NoButton, Qt::LeftButton);
        }
        Mouse(surface, QEvent::MouseButtonRelease, {560, y}, Qt::LeftButton, Qt::NoButton);
        Mouse(surface, QEvent::MouseButtonPress, {620, y}, Qt::LeftButton, Qt::LeftButton);
        Mouse(surface, QEvent::MouseButtonRelease, {620, y}, Qt::LeftButton, Qt::NoButton);
    }
    // A finger held down shows "L" lit.
    Mouse(surface, QEvent::MouseButtonPress, {700, 300}, Qt::LeftButton, Qt::LeftButton);
    return window;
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
        {"touchtest-opened", [](SceneRun& r) -> QWidget& { return TouchTest(r); }},
        {"touchtest-drawing", [](SceneRun& r) -> QWidget& { return TouchTestWithDrawing(r); }},
    };
}
