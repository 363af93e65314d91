/*
 * Turns the two optional tone texts into numbers and has one controller play them. The same parser
 * serves twice: Check runs it before the bus is touched, to report a mistake, and Run repeats it
 * to get the values, since Check passes nothing on. Values left out come from the controller's own
 * configuration, which is there only once Open has read it.
 */
#include <tuple>

#include "controller/link/ControllerCommands.h"
#include "tools/touchscreenctl/Command.h"
#include "tools/touchscreenctl/Controller.h"
#include "tools/touchscreenctl/Output.h"
#include "tools/touchscreenctl/Settings.h"

namespace touchscreenctl {

namespace {

struct BeepValues {
    std::optional<int> Tone, Duration;
};

Failure ParseBeep(const Invocation& a, BeepValues& values) {
    if (!a.Words.empty()) {
        return Usage("beep", "unexpected \"" + Printable(a.Words[0]) + "\"");
    }
    // The option names double as setting names, so both must be found in the settings table. An
    // option that is absent leaves its value empty for Run to fill in.
    for (const auto& [option, text, value] :
         {std::tuple{"tone", a.Tone, &values.Tone},
          std::tuple{"duration", a.Duration, &values.Duration}}) {
        if (!text) {
            continue;
        }
        const Setting* s = FindSetting(option, false);
        *value = s->Parse(*text);
        if (!*value) {
            return {status::Usage, std::string("beep: --") + option + ": \"" + Printable(*text) +
                                       "\" is not allowed; allowed: " + s->Allowed};
        }
    }
    return {};
}

Failure Check(const Invocation& a) {
    BeepValues values;
    return ParseBeep(a, values);
}

Failure Run(const Invocation& a, Context& c) {
    BeepValues values;
    // The result can be dropped, because the same invocation has already passed Check.
    ParseBeep(a, values);
    controller::link::ControllerLink link(c.Bus);
    Controller controller(link, c.Time);
    // With true, several controllers and no -d are refused instead of taking the first one.
    if (Failure f = controller.Open(a.Device, true, std::nullopt)) {
        return f;
    }
    const int tone = values.Tone.value_or(link.Config.FeedbackTone);
    const int duration = values.Duration.value_or(link.Config.FeedbackDuration);
    if (!controller::link::PlayToneTest(link, static_cast<std::int16_t>(tone),
                                        static_cast<std::int16_t>(duration))) {
        return controller.Failed("the tone test failed");
    }
    return {};
}

}  // namespace

const Command& BeepCommand() {
    static const Command command{
        "beep",
        "sound the controller's tone test",
        "[-d ADDRESS] [--tone T] [--duration D]",
        {DeviceOption,
         {"--tone", 0, "T", "200 to 5000 (default: the controller's tone)"},
         {"--duration", 0, "D", "10 to 50 (default: the controller's duration)"}},
        [] {
            return std::string(
                "Sounds one sample of the touch feedback, as the dialog's test does.\n");
        },
        Check,
        Run,
    };
    return command;
}

}  // namespace touchscreenctl
