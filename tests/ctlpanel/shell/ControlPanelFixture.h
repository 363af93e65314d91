#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "common/core/MessageBoxes.h"
#include "ctlpanel/context/ControlPanel.h"
#include "ctlpanel/devices/frmUsbDevice.h"
#include "ctlpanel/shell/frmMain.h"
#include "ctlpanel/touchtest/frmTest.h"
#include "platform/desktop/FakeWindowList.h"
#include "platform/sim/SimBus.h"
#include "platform/sim/SimNotifier.h"
#include "support/QtApplication.h"
#include "support/ReadText.h"
#include "support/RecordingBoxes.h"
#include "support/TempDir.h"

using ByteChanges = std::vector<std::pair<std::size_t, std::uint8_t>>;

// A controller in the given port with the factory's settings, but for the
// bytes changed.
inline platform::sim::SimDevice Controller(const std::string& port,
                                           const ByteChanges& changes = {}) {
    platform::sim::SimDevice device;
    device.Port = port;
    if (!changes.empty()) {
        auto settings = platform::sim::SimController::FactoryConfiguration();
        for (auto [at, value] : changes) {
            settings[at] = value;
        }
        device.Firmware = std::make_shared<platform::sim::SimController>(settings);
    }
    return device;
}

// The control panel on a simulated bus, with an installation record in a
// registry file of its own and a scripted desktop.
class ControlPanelTest : public testing::Test {
protected:
    ControlPanelTest() {
        TestApplication();
        machineFile = dir.File("machine.reg");
        installPath = (dir.Path() / "install").string();
        std::filesystem::create_directories(installPath);
    }

    // The six installation values, and any extra value lines for the key.
    void WriteRecord(const std::string& extra = "") {
        std::ofstream(machineFile)
            << "Windows Registry Editor Version 5.00\n\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane\\TouchScreen\\Ulvin]\n"
               "\"VenderName\"=\"Ulvin Systems\"\n"
               "\"VenderStyle\"=\"13200912\"\n"
               "\"InstallPath\"=\""
            << installPath
            << "\"\n"
               "\"WindowsPath\"=\"/\"\n"
               "\"SystemPath\"=\"/usr/lib\"\n"
               "\"HardwareID\"=\"HID\\\\VID_16FD&PID_5453\"\n"
            << extra;
    }
    std::string MachineFileText() const { return ReadText(machineFile); }

    void Make(bool previousInstance = false) {
        registry.emplace(platform::registry::RegistryLocations{machineFile, dir.File("user.reg")});
        panel = std::make_unique<ctlpanel::ControlPanel>(
            bus, *registry, common::MessageBoxes(std::make_unique<RecordingBoxes>(boxes)), notifier,
            windows, previousInstance);
        main = std::make_unique<ctlpanel::shell::frmMain>(*panel);
    }

    // Loads the main window; the device dialog is then up.
    bool Start() {
        if (!main)
            Make();
        const bool loaded = main->Load();
        QApplication::processEvents();
        return loaded;
    }

    ctlpanel::devices::frmUsbDevice& Dialog() { return *main->DeviceDialog(); }

    // The device dialog validates the line, as a double-click does.
    void ValidateLine(int line) {
        auto* list = Dialog().lstDevices;
        list->setCurrentRow(line);
        Dialog().cmdOK->click();
        QApplication::processEvents();
    }

    // Loads the main window and validates the line in the device dialog.
    testing::AssertionResult StartOn(int line) {
        if (!Start()) {
            return testing::AssertionFailure() << "the main window did not load";
        }
        ValidateLine(line);
        if (!main->isVisible()) {
            return testing::AssertionFailure() << "no main window after validating line " << line;
        }
        return testing::AssertionSuccess();
    }

    // The top-level window of this name that shows; null when none does.
    static QPointer<QWidget> Shown(const QString& objectName) {
        QPointer<QWidget> shown;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == objectName && w->isVisible())
                shown = w;
        }
        return shown;
    }

    // Opens the drawing test by the gesture on Exit; null when none opened.
    QPointer<ctlpanel::touchtest::frmTest> OpenDrawingTest() {
        QTest::mousePress(main->cmdExit, Qt::RightButton,
                          Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        QPointer<ctlpanel::touchtest::frmTest> test;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* t = qobject_cast<ctlpanel::touchtest::frmTest*>(w))
                test = t;
        }
        return test;
    }

    TempDir dir;
    std::string machineFile;
    std::string installPath;
    platform::sim::SimBus bus;
    platform::notify::SimNotifier notifier{bus};
    platform::desktop::FakeWindowList windows;
    std::vector<common::BoxRequest> boxes;
    std::optional<platform::registry::Registry> registry;
    std::unique_ptr<ctlpanel::ControlPanel> panel;
    std::unique_ptr<ctlpanel::shell::frmMain> main;
};
