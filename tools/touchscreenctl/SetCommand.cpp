/*
 * Parses NAME=VALUE words, plans the changes against the controller's present settings and writes
 * them unless a dry run is asked for. Check parses once to report mistakes before a controller is
 * opened; Run parses the same words again, since Check keeps nothing. The controller has to be
 * open before MakePlan, which starts from link.Config. WritePlan is called only when the plan has
 * changed sections.
 */
#include <ostream>

#include "tools/touchscreenctl/Changes.h"
#include "tools/touchscreenctl/Command.h"
#include "tools/touchscreenctl/Controller.h"
#include "tools/touchscreenctl/Output.h"

namespace touchscreenctl {

namespace {

// The order of the writes, as the control panel's dialogs are laid out.
const std::vector<Section> Order = {Section::FeedbackSound, Section::VirtualButton,
                                    Section::PowerSave, Section::Calibration};

// Every value first; nothing is written after a mistake.
Failure ParseWords(const Invocation& a, GivenSettings& values) {
    for (const std::string& word : a.Words) {
        // The first = splits the word: "tone=300" gives the name tone and the value 300, and a
        // later = belongs to the value.
        const auto equals = word.find('=');
        if (equals == std::string::npos) {
            return Usage("set", "expected NAME=VALUE, not \"" + Printable(word) + "\"");
        }
        std::string error;
        if (!AddGiven(word.substr(0, equals), word.substr(equals + 1), "", values, error)) {
            return {status::Usage, "set: " + Printable(error) + "; nothing was written"};
        }
    }
    // Reached with no words at all, since each word either adds an entry or ends the loop with a
    // failure.
    if (values.empty()) {
        return Usage("set", "nothing to set");
    }
    return {};
}

Failure Check(const Invocation& a) {
    GivenSettings values;
    return ParseWords(a, values);
}

Failure Run(const Invocation& a, Context& c) {
    GivenSettings values;
    // The result is not looked at: Run relies on Check having accepted these words, and the call
    // just fills values.
    ParseWords(a, values);
    controller::link::ControllerLink link(c.Bus);
    Controller controller(link, c.Time);
    if (Failure f = controller.Open(a.Device, true, a.Wait)) {
        return f;
    }
    Plan plan;
    if (Failure f = MakePlan(link.Config, values, Order, "set: ", plan)) {
        return f;
    }
    // Also taken without a dry run when nothing would change, so settings that already have their
    // values cause no write.
    if (a.DryRun || plan.Changed.empty()) {
        if (a.Json) {
            // Nothing has been written here, so the document is built from plan.Target; after a
            // write it is built from link.Config.
            WriteJson(c.Out, PlanJson(controller, plan, a.DryRun, plan.Target));
        } else if (plan.Changed.empty()) {
            c.Out << controller.Name() << ": nothing to change\n";
        } else {
            // Only a dry run gets this far, as the other way into this block needs an empty
            // plan.Changed.
            for (const std::string& line : ChangeLines(plan)) {
                c.Out << "would change " << line << "\n";
            }
            c.Out << controller.Name() << ": dry run, nothing written\n";
        }
        // A script can tell from the status whether a dry run found anything: WouldChange if so,
        // Done if not.
        return {plan.Changed.empty() ? status::Done : status::WouldChange, ""};
    }
    if (Failure f = WritePlan(controller, plan)) {
        return f;
    }
    if (a.Json) {
        WriteJson(c.Out, PlanJson(controller, plan, false, link.Config));
        return {};
    }
    // Goes by section, so a new tone and a new duration share the feedback sound line.
    for (const Section section : plan.Changed) {
        c.Out << SectionName(section) << ": " << SectionSummary(link.Config, section) << "\n";
    }
    return {};
}

std::string SettingLines() {
    std::string lines;
    for (const auto* list : {&DialogSettings(), &CalibrationSettings()}) {
        for (const Setting& s : *list) {
            std::string name = s.Name;
            // The longest name, calibration-direction, has 21 characters and with two blanks fills
            // the 23; sound gets 18 blanks. A longer name would still keep two blanks but push its
            // own text out of the column.
            name.resize(std::max<std::size_t>(name.size() + 2, 23), ' ');
            lines += "  " + name + s.Allowed + "\n";
        }
    }
    return lines;
}

}  // namespace

const Command& SetCommand() {
    static const Command command{
        "set",
        "change settings",
        "[-d ADDRESS] [--wait SECONDS] [--dry-run] [--json] NAME=VALUE...",
        {DeviceOption, WaitOption, DryRunOption, JsonOption},
        [] {
            return "Changes settings as the control panel's dialogs would, with the same\n"
                   "rules as import: every line of an export is a NAME=VALUE set takes.\n"
                   "Every value is checked first; a mistake writes nothing. Each group that\n"
                   "changes is written with its own command, read back and compared; when\n"
                   "one write fails, the groups written before it are put back.\n"
                   "\n"
                   "Settings:\n" +
                   SettingLines() +
                   "\n"
                   "In drag-drop mode auto follows right-button, as in the dialog. Any\n"
                   "setting also takes raw:N, the number as the controller stores it.\n";
        },
        Check,
        Run,
    };
    return command;
}

}  // namespace touchscreenctl
