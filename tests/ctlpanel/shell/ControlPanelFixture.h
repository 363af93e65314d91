#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "common/MessageBoxes.h"
#include "ctlpanel/link/frmUsbDevice.h"
#include "ctlpanel/shell/ControlPanel.h"
#include "ctlpanel/shell/frmMain.h"
#include "platform/desktop/FakeWindowList.h"
#include "platform/notify/SimNotifier.h"
#include "platform/sim/SimBus.h"
#include "support/QtApplication.h"
#include "support/RecordingBoxes.h"
#include "support/TempDir.h"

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
    std::string MachineFileText() const {
        std::ifstream in(machineFile);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    void Make(bool previousInstance = false) {
        registry.emplace(platform::registry::RegistryLocations{machineFile, dir.File("user.reg")});
        panel = std::make_unique<ctlpanel::shell::ControlPanel>(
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

    ctlpanel::link::frmUsbDevice& Dialog() { return *main->DeviceDialog(); }

    // The device dialog validates the line, as a double-click does.
    void ValidateLine(int line) {
        auto* list = Dialog().lstDevices;
        list->setCurrentRow(line);
        Dialog().cmdOK->click();
        QApplication::processEvents();
    }

    TempDir dir;
    std::string machineFile;
    std::string installPath;
    platform::sim::SimBus bus;
    platform::notify::SimNotifier notifier{bus};
    platform::desktop::FakeWindowList windows;
    std::vector<common::BoxRequest> boxes;
    std::optional<platform::registry::Registry> registry;
    std::unique_ptr<ctlpanel::shell::ControlPanel> panel;
    std::unique_ptr<ctlpanel::shell::frmMain> main;
};
