/*
 * Runs the device dialog: Load lists the bus, Activate closes the connection and rebuilds the
 * lines, Click records the choice, and Validate opens the controller and reads its configuration.
 * ShowHidDevices writes one line per table row in order, so a line number serves as a row index.
 * The choice is held as a line in list_ and as an index and DevInst in link_.Connection; the
 * DevInst finds the device again when rows have moved.
 */
#include "controller/link/DeviceSelection.h"

#include <cstdio>

#include "controller/link/ControllerCommands.h"
#include "controller/link/ControllerDiscovery.h"

namespace controller::link {

std::string PadHex(unsigned value, std::size_t width) {
    // Room for the eight hexadecimal digits of a 32-bit value and the terminator.
    char digits[9];
    std::snprintf(digits, sizeof digits, "%X", value);
    // For 0x1FD and width 4 this is "0000" + "1FD", and the last four characters are "01FD". A
    // value too long for the width loses its high digits: 0x12345 gives "2345".
    const std::string padded = std::string(width, '0') + digits;
    return padded.substr(padded.size() - width);
}

std::string ListLine(const HidDeviceEntry& row) {
    return "Device #" + std::to_string(row.DevInst) + " " + row.ProductString + " ( " +
           PadHex(row.VendorID, 4) + "-" + PadHex(row.ProductID, 4) + "-" +
           PadHex(row.VersionNumber, 4) + " )";
}

bool DeviceSelection::Load(std::string& failureText) {
    link_.Connection.SelectedIndex = -1;
    link_.Connection.SelectedDevInst = 0;
    return EnumerateControllers(link_, failureText);
}

void DeviceSelection::Activate() {
    CloseController(link_);
    ShowHidDevices();
}

void DeviceSelection::ShowHidDevices() {
    // Built in one go, with no events handled in between, so a device change
    // can only come before or after: the list always matches the table.
    list_ = DeviceListState{};
    ControllerConnection& connection = link_.Connection;
    const DeviceTable& table = link_.Devices;
    if (table.DeviceCount <= 0) {
        connection.SelectedIndex = -1;
        connection.SelectedDevInst = 0;
        return;
    }
    for (std::int16_t i = 0; i < table.DeviceCount; ++i) {
        list_.Lines.push_back(ListLine(table.Rows[static_cast<std::size_t>(i)]));
    }
    // An enumeration may have shifted the rows, so the old index may now point at another device;
    // the DevInst is looked up instead, once per pending request.
    if (link_.Devices.ReselectPending) {
        connection.SelectedIndex = RowOfDevInst(table, connection.SelectedDevInst);
        link_.Devices.ReselectPending = false;
    }
    if (connection.SelectedIndex >= table.DeviceCount) {
        connection.SelectedIndex = -1;  // a row that no longer exists is no selection
    }
    // Going through Click sets the line, the DevInst and the OK state together. An index of -1
    // leaves the fresh list as it is: no line selected, OK off.
    Click(connection.SelectedIndex);
}

void DeviceSelection::Click(int line) {
    if (list_.Lines.empty()) {
        list_.OkEnabled = false;
        return;
    }
    // Only the shown line is cleared; the connection keeps its index and DevInst. Validate looks
    // at SelectedLine, so it still asks for a choice.
    if (line < 0 || line >= static_cast<int>(list_.Lines.size())) {
        list_.SelectedLine = -1;
        return;
    }
    list_.SelectedLine = line;
    link_.Connection.SelectedIndex = static_cast<std::int16_t>(line);
    link_.Connection.SelectedDevInst = link_.Devices.Rows[static_cast<std::size_t>(line)].DevInst;
    list_.OkEnabled = true;
}

DeviceSelection::Validation DeviceSelection::Validate() {
    Validation result;
    if (list_.SelectedLine < 0) {
        result.Message = "Please Select a USB Device!";
        CloseController(link_);
        return result;
    }
    if (!OpenController(link_)) {
        result.Message = "Fail to Open USB Device! ( " + LastErrorText(link_) + " )";
    } else if (!ReadConfig(link_)) {
        result.Message = "Fail to Read From USB Device! ( " + LastErrorText(link_) + " )";
    } else {
        result.Ok = true;
        return result;
    }
    // Both failures end here with their message already built, so closing cannot alter the error
    // text it carries.
    CloseController(link_);
    return result;
}

std::string DeviceSelection::SelectedLine() const {
    const std::int16_t index = link_.Connection.SelectedIndex;
    // The index may be -1 or lie past the end of a table that has since shrunk; either gives an
    // empty text.
    if (index < 0 || index >= link_.Devices.DeviceCount) {
        return {};
    }
    return ListLine(link_.Devices.Rows[static_cast<std::size_t>(index)]);
}

}  // namespace controller::link
