/*
 * Turns the arguments into one of three outcomes: a check to run, a mistake to report, or neither,
 * which means the ordinary control panel. Parsing stops at the first mistake.
 */
#include "ctlpanel/shell/CheckCommandLine.h"

namespace ctlpanel::shell {

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    // The control panel has always started whatever it was given.
    if (arguments.empty() || arguments[0] != "--check") {
        return line;
    }
    CheckCommand check;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        const bool takesValue =
            option == "-d" || option == "--device" || option == "--json" || option == "--pass-mark";
        if (!takesValue) {
            line.Mistake = "unknown option " + option;
            return line;
        }
        if (i + 1 == arguments.size()) {
            line.Mistake = option + " needs a value";
            return line;
        }
        // Steps over the value, whatever it looks like: "--json -d" writes to a file named "-d".
        // An option given twice keeps its last value.
        const std::string& value = arguments[++i];
        if (option == "--json") {
            check.JsonFile = value;
        } else if (option == "--pass-mark") {
            const auto mark = controller::check::ParsePassMark(value);
            if (!mark) {
                line.Mistake = "--pass-mark " + value + ": not N% or N pixels above 0";
                return line;
            }
            check.Mark = *mark;
        } else {
            check.Device = controller::link::ParseDeviceAddress(value);
            if (!check.Device) {
                line.Mistake = option + " " + value + ": not a number, a USB port or a device path";
                return line;
            }
        }
    }
    // Set only after the whole line has parsed, so a line with a mistake never carries a
    // half-filled check.
    line.Check = check;
    return line;
}

}  // namespace ctlpanel::shell
