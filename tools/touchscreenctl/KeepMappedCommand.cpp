/*
 * Keeps the controllers mapped onto their monitors for as long as the display lasts. Run opens the
 * desktop, takes a lock so that one watcher serves each display, sets up the event sources and
 * makes a first mapping pass. It then sleeps in poll on two descriptors, the desktop's changes
 * and, where available, controller arrivals, and makes a full pass whenever one of them reports
 * something relevant. Watcher does the passes and remembers the last outcome for each port, so
 * that repeated passes with the same result stay silent.
 */
#include <poll.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <ostream>

#include "controller/link/ControllerDiscovery.h"
#include "controller/monitor/KeepMapped.h"
#include "controller/monitor/PanelMonitors.h"
#include "platform/desktop/InstanceLock.h"
#include "tools/touchscreenctl/Command.h"
#include "tools/touchscreenctl/Controller.h"
#include "tools/touchscreenctl/DesktopView.h"
#include "tools/touchscreenctl/Output.h"

namespace touchscreenctl {

namespace {

using controller::monitor::MappingOutcome;
using platform::desktop::ControllerDevice;

Failure Check(const Invocation& a) {
    if (!a.Words.empty()) {
        return Usage("keep-mapped", "unexpected \"" + Printable(a.Words[0]) + "\"");
    }
    return {};
}

// "touchscreenctl-keep-mapped-:0": one watcher per display of the user.
std::string LockName(const std::string& display) {
    // An empty display name adds no suffix, so such runs share one lock.
    std::string name = "touchscreenctl-keep-mapped";
    if (!display.empty()) {
        name += "-" + display;
        for (char& ch : name) {
            // A slash would make the name point into a subfolder: "/tmp/x:0" ends as
            // "touchscreenctl-keep-mapped-_tmp_x:0".
            ch = ch == '/' ? '_' : ch;
        }
    }
    return name;
}

// Makes the mapping passes and reports them. It holds references to the context and the desktop,
// so both must outlive it.
class Watcher {
public:
    Watcher(Context& c, platform::desktop::Desktop& desktop)
        : c_(c), desktop_(desktop), registry_(c.Reach.Registry), kept_(registry_) {}

    // Every controller on the bus, those this user may not open included:
    // their X devices are the desktop's, not the node's.
    void MapAll() {
        // A new link for each pass, so the listing starts afresh and nothing is carried over from
        // the last one.
        controller::link::ControllerLink link(c_.Bus);
        std::string text;
        if (!controller::link::EnumerateControllers(link, text)) {
            c_.Err << "touchscreenctl: keep-mapped: cannot list the HID devices: " << text << "\n";
            // A failed listing gives up this pass only; the loop in Run goes on, and the next
            // event tries again.
            return;
        }
        std::vector<ControllerDevice> controllers;
        for (std::int16_t i = 0; i < link.Devices.DeviceCount; ++i) {
            controllers.push_back(DeviceOf(link.Devices.Rows[static_cast<std::size_t>(i)]));
        }
        for (const platform::hid::HidInterface& refused : link.Devices.Refused) {
            // Refused interfaces come as another type than the rows, so DeviceOf cannot take them;
            // the fields are the same three in the same order.
            controllers.push_back({refused.Port, refused.VendorID, refused.ProductID});
        }
        for (const ControllerDevice& controller : controllers) {
            Tell(controller.Port, controller::monitor::MapController(
                                      controller, kept_, *desktop_.Monitors, *desktop_.Mapper));
        }
    }

private:
    // Only what changed: a pointer device added elsewhere maps again to the
    // same end, and a log of the session needs no line for it.
    void Tell(const std::string& port, const MappingOutcome& outcome) {
        // Entries are not removed when a controller leaves. One that comes back on the same port
        // with the same outcome is therefore not reported again.
        const auto last = told_.find(port);
        if (last != told_.end() && last->second.Ok == outcome.Ok &&
            last->second.Connector == outcome.Connector && last->second.Notes == outcome.Notes) {
            return;
        }
        told_[port] = outcome;
        c_.Out << "port " << PortText(port, -1) << ": "
               << (!outcome.Ok                 ? std::string("not mapped")
                   : outcome.Connector.empty() ? std::string("the whole desktop")
                                               : "monitor " + Printable(outcome.Connector))
               << "\n";
        WriteNotes(c_.Err, outcome);
        // The process may now sleep for hours; without the flush, a line sent to a log file could
        // sit in the buffer all that time.
        c_.Out.flush();
    }

    Context& c_;
    platform::desktop::Desktop& desktop_;
    // Must stay above kept_, which is constructed from it: members are initialised in the order of
    // their declaration.
    platform::registry::Registry registry_;
    controller::monitor::PanelMonitors kept_;
    std::map<std::string, MappingOutcome> told_;
};

Failure Run(const Invocation& /*a*/, Context& c) {
    Failure failure;
    const auto desktop = OpenDesktop(c, failure);
    if (!desktop) {
        return failure;
    }
    // A descriptor is required, because poll ignores a negative one and the loop would then have
    // nothing from the desktop to wake it.
    if (!desktop->Changes || desktop->Changes->Fd() < 0) {
        return {status::Failed, "the desktop tells no changes of its monitors and devices"};
    }
    const std::string folder = c.Reach.LockFolder.empty()
                                   ? platform::desktop::InstanceLock::DefaultFolder()
                                   : c.Reach.LockFolder;
    // A named variable at function level, so that the lock object lives until Run returns.
    const platform::desktop::InstanceLock lock(folder, LockName(c.Reach.DisplayName));
    if (lock.PreviousInstance()) {
        c.Err << "touchscreenctl: keep-mapped runs already for this display\n";
        // A second start counts as success, with only a message on the error stream.
        return {};
    }
    std::string why;
    // Arrivals are optional. Without a function to watch them, why stays empty and nothing is
    // said; a watch that fails with a reason gives a warning, and the desktop's own changes still
    // drive the mapping.
    std::unique_ptr<platform::notify::ArrivalWatch> arrivals =
        c.Reach.WatchArrivals ? c.Reach.WatchArrivals(c.Bus, why) : nullptr;
    if (!arrivals && !why.empty()) {
        c.Err << "touchscreenctl: keep-mapped: controllers plugged in are mapped when their X "
                 "device comes, not before: "
              << Printable(why) << "\n";
    }
    Watcher watcher(c, *desktop);
    // The first pass needs no event, and comes after both sources are set up so that a change
    // during it can still wake the loop.
    watcher.MapAll();
    for (;;) {
        // The second entry starts at -1, which poll skips with revents at zero. That keeps the
        // arrivals branch below from running when arrivals is null.
        pollfd fds[2] = {{desktop->Changes->Fd(), POLLIN, 0}, {-1, POLLIN, 0}};
        if (arrivals) {
            fds[1].fd = arrivals->Fd();
        }
        // No timeout: the watcher sleeps until the desktop or the bus speaks.
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                // A signal that was handled only interrupts the wait; it is no reason to end.
                continue;
            }
            return {status::Failed, std::string("keep-mapped: poll: ") + std::strerror(errno)};
        }
        bool again = false;
        // poll reports hang-up and error without being asked. They are handled like input, since
        // ignoring them would make the next poll return at once, over and over.
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
            again = desktop->Changes->Drain();
            // Looked at after Drain, so that a descriptor which turned negative while the events
            // were read ends the run here and is not polled again.
            if (desktop->Changes->Fd() < 0 || (fds[0].revents & POLLNVAL) != 0) {
                // The display went away, and with it the session.
                return {};
            }
        }
        if ((fds[1].revents & POLLIN) != 0) {
            // Drain stands on the left so that it runs even when again is already true; the other
            // way round, || would skip it and leave the arrivals unread.
            again = arrivals->Drain() || again;
        }
        if (again) {
            // Events from both sources in one wake-up lead to a single pass, which covers all
            // controllers anyway.
            watcher.MapAll();
        }
    }
}

}  // namespace

const Command& KeepMappedCommand() {
    static const Command command{
        "keep-mapped",
        "keep every controller mapped onto its monitor for the session",
        "",
        {},
        [] {
            return std::string(
                "Maps every controller's panel onto the monitor kept for it (see map), then\n"
                "waits, at no cost, and maps again when the monitors are rearranged, an input\n"
                "device is added or a controller is plugged in. One runs per display and\n"
                "user; a second start ends at once. It ends when the display goes away.\n"
                "autoapply starts it at logon.\n");
        },
        Check,
        Run,
    };
    return command;
}

}  // namespace touchscreenctl
