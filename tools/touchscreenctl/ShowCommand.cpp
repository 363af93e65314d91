/*
 * Shows one controller's settings, the monitor kept for its port and the desktop's mapping of its
 * input devices, as text or as one JSON document. The controller has to open first, and a failure
 * there ends the command. The kept monitor and the mapping are then gathered before the output
 * form is chosen, so both forms report them. A desktop that cannot be opened does not fail the
 * command: the reason travels in the mapping and is printed in its place.
 */
#include <optional>
#include <ostream>

#include "controller/monitor/MatrixText.h"
#include "controller/monitor/PanelMonitors.h"
#include "tools/touchscreenctl/Command.h"
#include "tools/touchscreenctl/Controller.h"
#include "tools/touchscreenctl/DesktopView.h"
#include "tools/touchscreenctl/Output.h"

namespace touchscreenctl {

namespace {

using controller::link::CalibrationSection;
using controller::link::ControllerConfig;

// Text already as wide as the column comes back whole, never cut, and then has no blank after it.
// "42" padded to 7 gets five blanks.
std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.resize(width, ' ');
    }
    return text;
}

using platform::desktop::MappedDevice;
using platform::desktop::Matrix;

// The devices the desktop maps for the controller, or why it cannot tell.
struct Mapping {
    // No value means the desktop could not be opened; an empty list means it answered and has no
    // device for this controller. Both output forms keep the two cases apart.
    std::optional<std::vector<MappedDevice>> Devices;
    std::string Error;
};

// Turns a failure to open the desktop into text for the output instead of passing it on, so the
// settings are still shown where no desktop runs.
Mapping MappingInForce(const Context& c, const controller::link::HidDeviceEntry& row) {
    Failure failure;
    const auto desktop = OpenDesktop(c, failure);
    if (!desktop) {
        return {std::nullopt, failure.Message};
    }
    return {desktop->Mapper->Devices(DeviceOf(row)), {}};
}

Json MatrixJson(const Matrix& matrix) {
    Json values = Json::array();
    for (const float v : matrix) {
        values.push_back(v);
    }
    return values;
}

Json MappingJson(const Mapping& mapping) {
    if (!mapping.Devices) {
        return {{"devices", nullptr}, {"error", mapping.Error}};
    }
    // Starting from an array keeps an empty device list an array, distinct from the null given
    // above for an unknown mapping.
    Json devices = Json::array();
    for (const MappedDevice& d : *mapping.Devices) {
        // A device without a desktop calibration still carries the key, with null as its value,
        // whereas the text form leaves that line out.
        devices.push_back(
            {{"name", d.Name},
             {"id", d.Id},
             {"matched_by", d.MatchedBy},
             {"matrix", MatrixJson(d.Transformation)},
             {"desktop_calibration",
              d.DesktopCalibration ? MatrixJson(*d.DesktopCalibration) : Json(nullptr)}});
    }
    return {{"devices", std::move(devices)}};
}

void WriteMapping(std::ostream& out, const std::optional<platform::desktop::MonitorIdentity>& kept,
                  const Mapping& mapping) {
    out << "\nmonitor: "
        << (kept ? Printable(kept->Connector) + " (" +
                       EdidText(kept->EdidVendor, kept->EdidProduct, kept->EdidSerial) + ")"
                 : std::string("none kept"))
        << "\n";
    // The kept monitor is already written by now, as it does not depend on the desktop. Returning
    // here also guards the uses of the list below, which need it to have a value.
    if (!mapping.Devices) {
        out << "mapping: unknown, no desktop: " << Printable(mapping.Error) << "\n";
        return;
    }
    if (mapping.Devices->empty()) {
        out << "mapping: no input device of the controller on the desktop\n";
    }
    for (const MappedDevice& d : *mapping.Devices) {
        out << "mapping: X device " << d.Id << " \"" << Printable(d.Name) << "\" (by "
            << Printable(d.MatchedBy) << "): " << controller::monitor::MatrixText(d.Transformation)
            << "\n";
        if (d.DesktopCalibration) {
            out << "  libinput Calibration Matrix "
                << controller::monitor::MatrixText(*d.DesktopCalibration) << "\n";
        }
    }
}

// Refuses stray words from the invocation alone, without touching the controller, and names just
// the first one. A default Failure stands for success, as the test of Open's result in Run shows.
Failure Check(const Invocation& a) {
    if (!a.Words.empty()) {
        return Usage("show", "unexpected \"" + Printable(a.Words[0]) + "\"");
    }
    return {};
}

Failure Run(const Invocation& a, Context& c) {
    controller::link::ControllerLink link(c.Bus);
    Controller controller(link, c.Time);
    if (Failure f = controller.Open(a.Device, false, a.Wait)) {
        return f;
    }
    // A reference into the link, not a copy, so the link must outlive its uses. It is taken only
    // after Open has succeeded.
    const ControllerConfig& config = link.Config;
    platform::registry::Registry registry(c.Reach.Registry);
    const auto kept = controller::monitor::PanelMonitors(registry).Read(controller.Row().Port);
    const Mapping mapping = MappingInForce(c, controller.Row());
    // This branch returns before any text is written, so the output holds the JSON document alone.
    if (a.Json) {
        Json document = Document();
        document["device"] = DeviceJson(controller.Row());
        Json sections = Json::object();
        for (const Section section : AllSections()) {
            sections[SectionKey(section)] = SectionJson(config, section);
        }
        document["sections"] = std::move(sections);
        document["monitor"] = KeptJson(kept);
        document["mapping"] = MappingJson(mapping);
        WriteJson(c.Out, document);
        return {};
    }
    c.Out << DeviceLine(controller.Row()) << "  " << Printable(controller.Row().DevicePath) << "\n";
    std::optional<Section> section;
    for (const Setting& s : DialogSettings()) {
        // A heading is written whenever the section changes, which gives one heading a group as
        // long as the list keeps a group's settings together.
        if (s.Of != section) {
            section = s.Of;
            c.Out << "\n" << SectionName(s.Of) << ": " << SectionSummary(config, s.Of) << "\n";
        }
        // The stored number comes before its text form, so a value the dialogs have no words for
        // can still be read off. A stored 3 takes up seven columns, the digit and six blanks.
        c.Out << "  " << Padded(s.Name, 14) << Padded(std::to_string(s.Get(config)), 7)
              << s.Format(s.Get(config)) << "\n";
    }
    // The loop above covers only the dialog settings, so the calibration is written separately
    // here. Its direction row uses the same widths, 14 and 7, to line up with the rows above.
    const CalibrationSection& cal = config.CalibrationData;
    c.Out << "\ncalibration: X " << cal.CalLeft << " left, " << cal.CalCenterX << " centre, "
          << cal.CalRight << " right; Y " << cal.CalTop << " top, " << cal.CalCenterY << " centre, "
          << cal.CalBottom << " bottom\n"
          << "  " << Padded("direction", 14) << Padded(std::to_string(cal.CalDirection), 7)
          << DirectionText(cal.CalDirection) << "\n";
    WriteMapping(c.Out, kept, mapping);
    return {};
}

}  // namespace

// The command is built on the first call and lives until the program ends, so the returned
// reference stays valid. The initializers go by position and must keep the order of Command's
// fields. The three options listed are the ones Run reads as Device, Wait and Json.
const Command& ShowCommand() {
    static const Command command{
        "show",
        "the settings of one controller",
        "[-d ADDRESS] [--wait SECONDS] [--json]",
        {DeviceOption, WaitOption, JsonOption},
        [] {
            return std::string(
                "Shows every setting: its name, the value as the controller holds it, the\n"
                "value as `set` takes it, and the control panel's summary of its group;\n"
                "then the calibration values and the panel's direction, the monitor kept\n"
                "for its port (touchscreenctl map) and the X input devices' mapping in\n"
                "force, or why the desktop cannot tell it.\n");
        },
        Check,
        Run,
    };
    return command;
}

}  // namespace touchscreenctl
