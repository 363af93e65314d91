#pragma once

#include <cstdint>
#include <string>

#include "controller/link/ControllerLink.h"

namespace controller::link {

// Rebuilds the device table from the controller interfaces present now. When
// the bus cannot list its interfaces, returns false with the text to show in
// failureText, and the table stays as it was.
bool EnumerateControllers(ControllerLink& link, std::string& failureText);

// Opens the row at SelectedIndex, with no more access than feature reports
// need; a connection still open is closed first.
bool OpenController(ControllerLink& link);
// True when a handle was open and closed without error.
bool CloseController(ControllerLink& link);
// Whether the device table holds the open controller, by the path and
// device number it was opened on; false when none is open.
bool OpenControllerListed(const ControllerLink& link);
// The table's row of the controller with device number devInst; -1 when
// it is not listed.
std::int16_t RowOfDevInst(const DeviceTable& table, std::uint32_t devInst);
// After the open controller went away: enumerates, opens the controller
// with SelectedDevInst again if it is back, and reads its configuration
// afresh. False, with link.LastError, when it is not there or does not
// answer; no connection is open then.
bool ReconnectController(ControllerLink& link);

// The product name of an open device, one character per UTF-16 unit taken
// from its low byte as Latin-1, in UTF-8; empty when it cannot be read.
std::string ReadProductString(platform::hid::HidBus& bus, platform::hid::HidHandle handle);

// NUL-terminated UTF-16LE units as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16LeToUtf8(const std::uint8_t* units, std::size_t length);

// "Error: " and the bus's last error in upper-case hexadecimal, then "h".
std::string LastErrorText(const platform::hid::HidBus& bus);
// The same for the last operation on the controller that failed.
std::string LastErrorText(const ControllerLink& link);
std::string ErrorCodeText(std::uint32_t code);

}  // namespace controller::link
