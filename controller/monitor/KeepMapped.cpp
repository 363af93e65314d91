/*
 * Maps one controller's panel onto a monitor and gathers notes for the user. MapController takes
 * the desktop layout, looks up the monitor kept for the controller's port, settles on that monitor
 * or the whole desktop, and hands the choice to the mapper with the turn since calibration. It
 * then checks the controller's input devices for a desktop calibration on top of the controller's
 * own. Only a missing layout or a failed mapping leaves Ok false; the other notes accompany a
 * success.
 */
#include "controller/monitor/KeepMapped.h"

#include <optional>

#include "controller/monitor/MatrixText.h"

namespace controller::monitor {

namespace {

using namespace platform::desktop;

// The part in brackets appears when at least one EDID field is set: connector "HDMI-1" with vendor
// "ABC", product 5 and serial 9 reads "HDMI-1 (ABC 5 serial 9)".
std::string Described(const MonitorIdentity& identity) {
    std::string text = identity.Connector;
    if (!identity.EdidVendor.empty() || identity.EdidProduct != 0 || identity.EdidSerial != 0) {
        text += " (" + identity.EdidVendor + " " + std::to_string(identity.EdidProduct) +
                " serial " + std::to_string(identity.EdidSerial) + ")";
    }
    return text;
}

std::string TwiceNote(const MappedDevice& device, const Matrix& calibration) {
    return "\"" + device.Name + "\" (X device " + std::to_string(device.Id) +
           ") also carries a calibration of the desktop's own (libinput Calibration Matrix " +
           MatrixText(calibration) +
           "): the controller's calibration is applied twice. Remove it: delete "
           "LIBINPUT_CALIBRATION_MATRIX from the udev rule or hwdb entry that sets it (udevadm "
           "info on the device's event node shows it), then run udevadm trigger or replug the "
           "controller";
}

// The turn since the calibration, in quarter turns counter-clockwise.
Rotation TurnSince(Rotation calibrated, Rotation now) {
    // Adding 4 keeps the dividend from going negative, as % in C++ keeps the sign: calibrated at 3
    // and now at 1 gives (1 - 3 + 4) % 4 = 2, not -2. This needs Rotation to number the quarter
    // turns 0 to 3.
    const int quarters = (static_cast<int>(now) - static_cast<int>(calibrated) + 4) % 4;
    return static_cast<Rotation>(quarters);
}

}  // namespace

MappingOutcome MapController(const ControllerDevice& controller, PanelMonitors& kept,
                             MonitorSource& monitors, PanelMapper& mapper) {
    MappingOutcome outcome;
    const std::optional<DesktopLayout> layout = monitors.Layout();
    if (!layout) {
        outcome.Notes.push_back(monitors.Error());
        return outcome;
    }
    const std::optional<MonitorIdentity> identity = kept.Read(controller.Port);
    // Null stands for the whole desktop from here on. The chain below assigns it only in its last
    // condition, so a single monitor or no kept one leaves it null.
    const Monitor* target = nullptr;
    const std::string port = controller.Port.empty() ? "?" : controller.Port;
    if (layout->Monitors.size() <= 1) {
        // The whole desktop is the one monitor: the mapping stays as it was
        // before any monitor was kept.
        outcome.Notes.push_back("one monitor: the panel covers the whole desktop");
    } else if (!identity) {
        outcome.Notes.push_back("no monitor is kept for the controller at port " + port +
                                ": the panel covers the whole desktop (touchscreenctl map "
                                "-d " +
                                port + " CONNECTOR keeps one)");
    } else if ((target = FindMonitor(*layout, *identity)) == nullptr) {
        outcome.Notes.push_back("the monitor kept for the controller at port " + port + ", " +
                                Described(*identity) +
                                ", is not on the desktop: the panel covers the whole desktop");
    }
    std::optional<Monitor> turned;
    if (target != nullptr) {
        // The turn is changed on a copy, so the layout given to the mapper keeps the monitor's
        // real turn. A monitor calibrated at quarter 1 and still at 1 gets a turn of 0, as the
        // controller's coordinates already follow it.
        turned = *target;
        turned->Turn = TurnSince(kept.CalibratedTurn(controller.Port), target->Turn);
    }
    if (!mapper.Map(controller, turned ? &*turned : nullptr, *layout)) {
        outcome.Notes.push_back(mapper.Error());
        return outcome;
    }
    // Set before the devices are looked at: a controller with no input device yet, or one
    // calibrated twice, still counts as mapped.
    outcome.Ok = true;
    if (target != nullptr) {
        outcome.Connector = target->Connector;
    }
    const std::vector<MappedDevice> devices = mapper.Devices(controller);
    // An empty list means something only where the mapper is able to list devices; elsewhere it
    // would give a false note.
    if (devices.empty() && mapper.ListsDevices()) {
        outcome.Notes.push_back("the desktop has no input device of the controller at port " +
                                port + " yet: it is mapped when one comes");
    }
    for (const MappedDevice& device : devices) {
        // An identity matrix changes no coordinates, so only another matrix means a second
        // calibration.
        if (device.DesktopCalibration && *device.DesktopCalibration != IdentityMatrix()) {
            outcome.Notes.push_back(TwiceNote(device, *device.DesktopCalibration));
        }
    }
    return outcome;
}

}  // namespace controller::monitor
