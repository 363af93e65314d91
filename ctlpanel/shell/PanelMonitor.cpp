/*
 * Ties the controller in use to a monitor and maps its pointer there. The tie is stored in
 * panel.Monitors under the controller's port: LookUpPanelScreen reads it, KeepPanelScreen writes
 * it, and both mapping functions hand it to MapController. Qt's screens and the desktop's layout
 * are two separate lists, matched by connector name, so a monitor counts here only when both have
 * it. MapPanel speaks to the user in a message box, while MapPanelNow returns its lines to the
 * caller.
 */
#include "ctlpanel/shell/PanelMonitor.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <optional>
#include <string>

#include "common/core/MessageBoxes.h"
#include "controller/calibration/CalibrationRun.h"
#include "controller/monitor/KeepMapped.h"
#include "ctlpanel/context/ControlPanel.h"

namespace ctlpanel::shell {
namespace {

namespace desktop = platform::desktop;

// On xcb a screen's name is its RandR output's connector.
QScreen* ScreenNamed(const std::string& connector) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name().toStdString() == connector) {
            return screen;
        }
    }
    return nullptr;
}

// Nothing when the desktop cannot be reached; callers then go without a monitor choice instead of
// failing.
std::optional<desktop::DesktopLayout> Layout(ControlPanel& panel) {
    if (panel.Desktop == nullptr || !panel.Desktop->Monitors) {
        return std::nullopt;
    }
    return panel.Desktop->Monitors->Layout();
}

}  // namespace

desktop::ControllerDevice ControllerInUse(const ControlPanel& panel) {
    desktop::ControllerDevice device;
    const auto& link = panel.Link;
    const int index = link.Connection.SelectedIndex;
    // An index outside the table, such as -1, leaves the device as constructed, and callers test
    // for its empty port.
    if (index >= 0 && index < link.Devices.DeviceCount) {
        const auto& row = link.Devices.Rows[static_cast<std::size_t>(index)];
        device.Port = row.Port;
        device.VendorID = row.VendorID;
        device.ProductID = row.ProductID;
    }
    return device;
}

PanelScreen LookUpPanelScreen(ControlPanel& panel) {
    PanelScreen where;
    // Both fields stay empty here, which callers take as no known screen and nothing to search
    // for.
    if (QGuiApplication::screens().size() < 2) {
        return where;
    }
    const std::optional<desktop::DesktopLayout> layout = Layout(panel);
    if (!layout || layout->Monitors.size() < 2) {
        return where;
    }
    const std::string port = ControllerInUse(panel).Port;
    // The kept monitor counts only if it is in the present layout and Qt shows it too. If either
    // fails, for instance because it is unplugged, the lookup falls through to the monitors to
    // touch.
    if (const auto kept = panel.Monitors.Read(port)) {
        if (const desktop::Monitor* monitor = desktop::FindMonitor(*layout, *kept)) {
            if (QScreen* screen = ScreenNamed(monitor->Connector)) {
                where.Screen = screen;
                return where;
            }
        }
    }
    std::vector<desktop::Monitor> monitors = layout->Monitors;
    // Monitors at the same X are ordered top to bottom: (1920, 0), (0, 1080), (0, 0) becomes (0,
    // 0), (0, 1080), (1920, 0).
    std::sort(monitors.begin(), monitors.end(),
              [](const auto& a, const auto& b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });
    for (const desktop::Monitor& monitor : monitors) {
        if (QScreen* screen = ScreenNamed(monitor.Connector)) {
            where.ToTouch.push_back(screen);
        }
    }
    // The toolkit may see fewer monitors than RandR (mirrored outputs): one
    // left is the panel's.
    if (where.ToTouch.size() < 2) {
        where.Screen = where.ToTouch.empty() ? nullptr : where.ToTouch.front();
        where.ToTouch.clear();
    }
    return where;
}

// Changes nothing when there is no layout, no port to store under, or no monitor with the screen's
// name; an earlier choice then stays.
void KeepPanelScreen(ControlPanel& panel, const QScreen& screen) {
    const std::optional<desktop::DesktopLayout> layout = Layout(panel);
    const std::string port = ControllerInUse(panel).Port;
    if (!layout || port.empty()) {
        return;
    }
    for (const desktop::Monitor& monitor : layout->Monitors) {
        if (monitor.Connector == screen.name().toStdString()) {
            panel.Monitors.Write(port, desktop::IdentityOf(monitor));
            return;
        }
    }
}

void MapPanel(ControlPanel& panel) {
    if (panel.Desktop == nullptr || !panel.Desktop->Monitors || !panel.Desktop->Mapper) {
        return;
    }
    const desktop::ControllerDevice device = ControllerInUse(panel);
    // The calibration saw the monitor turned as it is now; only a later turn
    // is the mapping's to undo.
    if (const std::optional<desktop::DesktopLayout> layout = Layout(panel)) {
        // A kept monitor decides alone, even if it is not connected now. Without one, a sole
        // monitor must be the calibrated one; with several the pointer is null and no turn is
        // stored, since it would be a guess.
        const auto kept = panel.Monitors.Read(device.Port);
        const desktop::Monitor* calibrated =
            kept ? desktop::FindMonitor(*layout, *kept)
                 : (layout->Monitors.size() == 1 ? &layout->Monitors.front() : nullptr);
        if (calibrated != nullptr && !device.Port.empty()) {
            panel.Monitors.KeepCalibratedTurn(device.Port, calibrated->Turn);
        }
    }
    // Runs after the turn is stored, because the mapping is handed the same panel.Monitors and has
    // to find the new turn there.
    const controller::monitor::MappingOutcome outcome = controller::monitor::MapController(
        device, panel.Monitors, *panel.Desktop->Monitors, *panel.Desktop->Mapper);
    bool twice = false;
    // One controller can appear as several pointer devices. A single one whose desktop calibration
    // differs from the identity matrix is enough, as its touches are corrected there on top of the
    // controller's own calibration.
    for (const desktop::MappedDevice& mapped : panel.Desktop->Mapper->Devices(device)) {
        twice = twice || (mapped.DesktopCalibration &&
                          *mapped.DesktopCalibration != desktop::IdentityMatrix());
    }
    // On a desk of one a failed mapping changes nothing the user had before.
    const bool severalMonitors = QGuiApplication::screens().size() > 1;
    // Without notes there is nothing to show. With notes, a double calibration is told in any
    // case; otherwise only a failure with several screens is. So a mapping that worked with a note
    // stays silent, and so does a failed one with a single screen.
    if (outcome.Notes.empty() || (!twice && (outcome.Ok || !severalMonitors))) {
        return;
    }
    std::string text;
    for (const std::string& note : outcome.Notes) {
        text += (text.empty() ? "" : "\r\r") + note;
    }
    // The critical icon is for a failed mapping; a double calibration after a mapping that worked
    // shows a plain box.
    panel.Common.Boxes.Show({controller::calibration::CalibrationTitle, text,
                             common::box::OkOnly | (outcome.Ok ? 0 : common::box::Critical)});
}

}  // namespace ctlpanel::shell

namespace ctlpanel::shell {

// Unlike MapPanel, stores no turn, since no calibration has just taken place, and passes on every
// note, even after success.
std::vector<std::string> MapPanelNow(ControlPanel& panel) {
    if (panel.Desktop == nullptr || !panel.Desktop->Monitors || !panel.Desktop->Mapper) {
        return {"The desktop cannot be reached: the panel was not mapped."};
    }
    const controller::monitor::MappingOutcome outcome = controller::monitor::MapController(
        ControllerInUse(panel), panel.Monitors, *panel.Desktop->Monitors, *panel.Desktop->Mapper);
    // An empty connector after success means no single monitor was chosen. The outcome line comes
    // first, and the notes follow in their own order.
    std::vector<std::string> lines{!outcome.Ok ? std::string("The mapping failed.")
                                   : outcome.Connector.empty()
                                       ? std::string("The panel is mapped onto the whole desktop.")
                                       : "The panel is mapped onto " + outcome.Connector + "."};
    lines.insert(lines.end(), outcome.Notes.begin(), outcome.Notes.end());
    return lines;
}

}  // namespace ctlpanel::shell
