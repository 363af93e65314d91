/*
 * Lists the monitors of the desktop that ReadDesktop finds, as lines of text or as JSON. Run works
 * on the layout held in the returned DesktopNow and opens no controller. The connector printed
 * first is the word that the map command compares with. Without a desktop, the Failure that
 * ReadDesktop was given is passed on.
 */
#include <ostream>

#include "tools/touchscreenctl/Command.h"
#include "tools/touchscreenctl/DesktopView.h"
#include "tools/touchscreenctl/Output.h"

namespace touchscreenctl {

namespace {

using platform::desktop::DesktopLayout;
using platform::desktop::Monitor;

Failure Check(const Invocation& a) {
    if (!a.Words.empty()) {
        return Usage("monitors", "unexpected \"" + Printable(a.Words[0]) + "\"");
    }
    return {};
}

Failure Run(const Invocation& a, Context& c) {
    Failure failure;
    const std::optional<DesktopNow> now = ReadDesktop(c, failure);
    if (!now) {
        return failure;
    }
    const DesktopLayout* layout = &now->Layout;
    // The JSON form returns from this block, so a desktop without monitors gives an empty array
    // and no note on c.Err.
    if (a.Json) {
        Json document = Document();
        // The pairs become an object: two 1920x1080 monitors side by side give a width of 3840 and
        // a height of 1080.
        document["desktop"] = {{"width", layout->Width}, {"height", layout->Height}};
        Json monitors = Json::array();
        for (const Monitor& m : layout->Monitors) {
            monitors.push_back(MonitorJson(m));
        }
        document["monitors"] = std::move(monitors);
        WriteJson(c.Out, document);
        return {};
    }
    for (const Monitor& m : layout->Monitors) {
        std::string turn = RotationText(m.Turn);
        turn += m.ReflectX ? " reflect-x" : "";
        turn += m.ReflectY ? " reflect-y" : "";
        // A 1920x1080 monitor to the right of another of that size reads 1920x1080+1920+0.
        c.Out << Printable(m.Connector) << "  " << m.Width << "x" << m.Height << "+" << m.X << "+"
              << m.Y << "  " << turn << "  " << EdidText(m) << (m.Primary ? "  primary" : "")
              << "\n";
    }
    // A note, not a failure: the command still ends in success.
    if (layout->Monitors.empty()) {
        c.Err << "the desktop shows no monitor\n";
    }
    return {};
}

}  // namespace

const Command& MonitorsCommand() {
    static const Command command{
        "monitors",
        "the desktop's monitors",
        "[--json]",
        {JsonOption},
        [] {
            return std::string(
                "Lists the monitors of the session's desktop (an X display): the connector\n"
                "that map takes, the size and position in device pixels (WxH+X+Y), the\n"
                "rotation and reflection, the EDID's vendor, product and serial, and which\n"
                "one is primary. Without a desktop it says so and ends with status 1.\n");
        },
        Check,
        Run,
    };
    return command;
}

}  // namespace touchscreenctl
