/*
 * Prints the connected controllers, either as lines of text or as one JSON document. Run
 * enumerates through a Controller, then reads the result from the device table of the link that
 * the Controller was built on. The list goes to c.Out, while notes on refused and left-out
 * controllers go to c.Err in both forms, so that the JSON stays parseable. ListCommand ties Check
 * and Run to the name, options and help text.
 */
#include <ostream>

#include "tools/touchscreenctl/Command.h"
#include "tools/touchscreenctl/Controller.h"
#include "tools/touchscreenctl/Output.h"

namespace touchscreenctl {

namespace {

using controller::link::DeviceTable;
using controller::link::HidDeviceEntry;

Failure Check(const Invocation& a) {
    if (!a.Words.empty()) {
        return Usage("list", "unexpected \"" + Printable(a.Words[0]) + "\"");
    }
    return {};
}

Failure Run(const Invocation& a, Context& c) {
    controller::link::ControllerLink link(c.Bus);
    Controller controller(link, c.Time);
    if (Failure f = controller.Enumerate()) {
        return f;
    }
    // Has to be read after Enumerate; the table belongs to link, so the reference holds as long as
    // link does.
    const DeviceTable& table = link.Devices;
    // Starts with a space because a count goes in front of it, both in the failure below and in
    // the note near the end.
    const std::string refused =
        " controller(s) could not be opened (permission denied): " + std::string(UdevHint);
    // Controllers there but out of reach: that is a failure, an empty bus is not.
    if (table.DeviceCount == 0 && !table.Refused.empty()) {
        return {status::Failed, "no touch-screen controller found; " +
                                    std::to_string(table.Refused.size()) + refused};
    }
    if (a.Json) {
        Json document = Document();
        Json devices = Json::array();
        for (std::int16_t i = 0; i < table.DeviceCount; ++i) {
            devices.push_back(DeviceJson(table.Rows[static_cast<std::size_t>(i)]));
        }
        document["devices"] = std::move(devices);
        document["refused"] = table.Refused.size();
        document["left_out"] = table.LeftOut;
        WriteJson(c.Out, document);
    }
    for (std::int16_t i = 0; i < table.DeviceCount && !a.Json; ++i) {
        const HidDeviceEntry& row = table.Rows[static_cast<std::size_t>(i)];
        c.Out << DeviceLine(row) << "  port " << PortText(row.Port, row.Interface) << "  "
              << Printable(row.DevicePath) << "\n";
    }
    // An empty bus still ends in success; a JSON reader sees an empty devices array instead of
    // this note.
    if (table.DeviceCount == 0 && !a.Json) {
        c.Err << "no touch-screen controller found (USB 16FD:5453)\n";
    }
    // At least one controller was listed when this is reached, since the failure above has taken
    // the case of none. Hence "more": one row and two refusals give "2 more controller(s) could
    // not be opened".
    if (!table.Refused.empty()) {
        c.Err << "touchscreenctl: " << table.Refused.size() << " more" << refused << "\n";
    }
    if (table.LeftOut > 0) {
        c.Err << "touchscreenctl: " << table.LeftOut
              << " more controller(s) left out: the list holds " << DeviceTable::Capacity << "\n";
    }
    return {};
}

}  // namespace

const Command& ListCommand() {
    static const Command command{
        "list",
        "the controllers connected",
        "[--json]",
        {JsonOption},
        [] {
            return std::string(
                "Lists the controllers as the control panel's device dialog does: the\n"
                "number, the product name, vendor-product-version, then the port (and\n"
                "interface) and the device path, either of which -d takes.\n");
        },
        Check,
        Run,
    };
    return command;
}

}  // namespace touchscreenctl
