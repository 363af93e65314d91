#pragma once

#include <string>
#include <vector>

#include "controller/link/ControllerLink.h"

namespace controller::link {

// "0" repeated width times before value in upper-case hexadecimal, cut to the last width
// characters.
std::string PadHex(unsigned value, std::size_t width);
// "Device #3 Touch Controller ( 16FD-5453-0100 )"
std::string ListLine(const HidDeviceEntry& row);

// What the device list shows: one line per row of the table, the selected
// line (-1 for none) and whether OK may be pressed.
struct DeviceListState {
    std::vector<std::string> Lines;
    int SelectedLine = -1;
    bool OkEnabled = false;
};

// The device dialog's behaviour without its widgets.
class DeviceSelection {
public:
    static constexpr const char* ValidateTitle = "  Validate USB Device";

    explicit DeviceSelection(ControllerLink& link) : link_(link) {}

    // Once per run: nothing selected, then the first enumeration. False with
    // the text to show when the bus cannot be listed.
    bool Load(std::string& failureText);
    // Each time the dialog becomes active: the connection closes, the list is redrawn.
    void Activate();
    // Rebuilds the list from the table, looking for the selected device again
    // after an enumeration.
    void ShowHidDevices();
    // A click on a line (or none, -1) of the list.
    void Click(int line);

    struct Validation {
        bool Ok = false;
        std::string Message;  // the error to show when not Ok
    };
    // Opens the selected controller and reads its configuration; on failure
    // the connection is closed again.
    Validation Validate();
    // The line the main window shows for the validated controller.
    std::string SelectedLine() const;

    const DeviceListState& List() const { return list_; }

private:
    ControllerLink& link_;
    DeviceListState list_;
};

}  // namespace controller::link
