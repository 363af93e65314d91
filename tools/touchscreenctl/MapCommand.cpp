/*
 * Stores which monitor belongs to a controller's USB port and applies the mapping at once. Run
 * asks the desktop first, then the controller, then the registry and last the mapper, so an
 * unknown connector or a missing port ends it before anything is stored. The entry is keyed by
 * row.Port, and MapController gets the same PanelMonitors object that was just changed. Run reads
 * Words[0] without a test and so needs Check to have passed.
 */
#include <ostream>

#include "controller/monitor/KeepMapped.h"
#include "controller/monitor/PanelMonitors.h"
#include "platform/desktop/sessions/SwayDesktop.h"
#include "tools/touchscreenctl/Command.h"
#include "tools/touchscreenctl/Controller.h"
#include "tools/touchscreenctl/DesktopView.h"
#include "tools/touchscreenctl/Output.h"

namespace touchscreenctl {

namespace {

using namespace platform::desktop;

Failure Check(const Invocation& a) {
    // An empty word is refused like a second one. Whether a monitor has the given name is left to
    // Run, which has the desktop to compare with.
    if (a.Words.size() != 1 || a.Words[0].empty()) {
        return Usage(
            "map", a.Words.empty() ? "a CONNECTOR, or none, is needed" : "one CONNECTOR, or none");
    }
    return {};
}

Failure Run(const Invocation& a, Context& c) {
    Failure failure;
    const std::optional<DesktopNow> now = ReadDesktop(c, failure);
    if (!now) {
        return failure;
    }
    // layout, desktop and chosen all point into now, so now must stay alive until the mapping is
    // done.
    const DesktopLayout* layout = &now->Layout;
    const platform::desktop::Desktop* desktop = now->Desktop.get();
    const std::string& connector = a.Words[0];
    const Monitor* chosen = nullptr;
    if (connector != "none") {
        for (const Monitor& m : layout->Monitors) {
            // The loop runs to the end, so of two monitors with the same connector the last would
            // be taken.
            chosen = m.Connector == connector ? &m : chosen;
        }
        // Past this test a null chosen can only mean none; the choice between Write and Clear
        // below relies on that.
        if (chosen == nullptr) {
            return Usage("map", "the desktop has no monitor \"" + Printable(connector) +
                                    "\" (see touchscreenctl monitors)");
        }
    }
    controller::link::ControllerLink link(c.Bus);
    Controller controller(link, c.Time);
    if ((failure = controller.Open(a.Device, true, a.Wait))) {
        return failure;
    }
    const controller::link::HidDeviceEntry row = controller.Row();
    // Without a port there is no key to store the monitor under, so stop before the registry is
    // touched.
    if (row.Port.empty()) {
        return {status::Failed, controller.Name() +
                                    ": the bus does not tell its USB port, by which its monitor "
                                    "is kept"};
    }
    platform::registry::Registry registry(c.Reach.Registry);
    controller::monitor::PanelMonitors kept(registry);
    // What is stored is the monitor's identity, not the connector as typed; none clears the entry
    // of this port.
    if (!(chosen != nullptr ? kept.Write(row.Port, IdentityOf(*chosen)) : kept.Clear(row.Port))) {
        return {status::Failed, "cannot keep the monitor of " + controller.Name() + " in " +
                                    Printable(c.Reach.Registry.UserFile)};
    }
    // MapController is handed kept, so the new choice has to be stored before this call.
    const controller::monitor::MappingOutcome outcome = controller::monitor::MapController(
        DeviceOf(row), kept, *desktop->Monitors, *desktop->Mapper);
    // Written before the outcome is judged, so that a failed mapping shows its notes too.
    WriteNotes(c.Err, outcome);
    // The stored choice is not taken back when the mapping fails; the status is Failed although
    // the entry remains.
    if (!outcome.Ok) {
        return {status::Failed, controller.Name() + ": monitor kept, but not mapped"};
    }
    // The interface is passed as -1 because the choice hangs on the port alone.
    c.Out << controller.Name() << " at port " << PortText(row.Port, -1) << ": "
          << (outcome.Connector.empty() ? "the whole desktop"
                                        : "monitor " + Printable(outcome.Connector))
          << "\n";
    // sway forgets its input settings when the session ends.
    if (const auto* sway = dynamic_cast<const SwayPanelMapper*>(desktop->Mapper.get());
        sway != nullptr && !sway->ConfigLines().empty()) {
        // For a mapper of another type the cast gives null and this hint is skipped.
        c.Out << "sway keeps this until you log out; for the next login add to your sway "
                 "config:\n";
        for (const std::string& line : sway->ConfigLines()) {
            c.Out << "    " << line << "\n";
        }
    }
    return {};
}

}  // namespace

const Command& MapCommand() {
    static const Command command{
        "map",
        "keep the monitor a controller's panel sits on, and map it",
        "[-d ADDRESS] [--wait SECONDS] CONNECTOR|none",
        {DeviceOption, WaitOption},
        [] {
            return std::string(
                "Keeps CONNECTOR (a name that touchscreenctl monitors lists) as the monitor\n"
                "the controller's panel sits on, for this user and the controller's USB\n"
                "port, and maps the panel's X input device onto it now. none forgets it:\n"
                "the panel covers the whole desktop again. On a desktop of one monitor the\n"
                "panel always covers it whole. keep-mapped, which the logon starts, keeps\n"
                "the mapping when the controller is plugged again or the monitors change.\n"
                "Without a desktop it says so and ends with status 1.\n");
        },
        Check,
        Run,
    };
    return command;
}

}  // namespace touchscreenctl
