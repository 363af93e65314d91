#include <optional>
#include <ostream>

#include "tools/touchscreenctl/Command.h"
#include "tools/touchscreenctl/Controller.h"
#include "tools/touchscreenctl/Output.h"

namespace touchscreenctl {

namespace {

using controller::link::CalibrationSection;
using controller::link::ControllerConfig;

std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.resize(width, ' ');
    }
    return text;
}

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
    const ControllerConfig& config = link.Config;
    if (a.Json) {
        Json document = Document();
        document["device"] = DeviceJson(controller.Row());
        Json sections = Json::object();
        for (const Section section : AllSections()) {
            sections[SectionKey(section)] = SectionJson(config, section);
        }
        document["sections"] = std::move(sections);
        WriteJson(c.Out, document);
        return {};
    }
    c.Out << DeviceLine(controller.Row()) << "  " << Printable(controller.Row().DevicePath) << "\n";
    std::optional<Section> section;
    for (const Setting& s : DialogSettings()) {
        if (s.Of != section) {
            section = s.Of;
            c.Out << "\n" << SectionName(s.Of) << ": " << SectionSummary(config, s.Of) << "\n";
        }
        c.Out << "  " << Padded(s.Name, 14) << Padded(std::to_string(s.Get(config)), 7)
              << s.Format(s.Get(config)) << "\n";
    }
    const CalibrationSection& cal = config.CalibrationData;
    c.Out << "\ncalibration: X " << cal.CalLeft << " left, " << cal.CalCenterX << " centre, "
          << cal.CalRight << " right; Y " << cal.CalTop << " top, " << cal.CalCenterY << " centre, "
          << cal.CalBottom << " bottom\n"
          << "  " << Padded("direction", 14) << Padded(std::to_string(cal.CalDirection), 7)
          << DirectionText(cal.CalDirection) << "\n";
    return {};
}

}  // namespace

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
                "then the calibration values and the panel's direction.\n");
        },
        Check,
        Run,
    };
    return command;
}

}  // namespace touchscreenctl
