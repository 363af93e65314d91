#pragma once

#include <chrono>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

#include "controller/link/ControllerLink.h"
#include "tools/touchscreenctl/Settings.h"

namespace touchscreenctl {

// The version of the JSON documents; a change that can break a reader
// raises it (docs/touchscreenctl.schema.json).
inline constexpr int JsonSchemaVersion = 1;

using Json = nlohmann::ordered_json;

// Text from a device, fit for one line of a terminal: control characters
// (C0, DEL, C1) and the backslash escaped, so that a product name can
// neither break a line nor move the cursor.
std::string Printable(const std::string& text);

// "2.5 s"
std::string SecondsText(std::chrono::milliseconds time);

// "Device #1 Touch Controller ( 16FD-5453-0100 )", with the product string
// decoded whole and made printable.
std::string DeviceLine(const controller::link::HidDeviceEntry& row);

// The sections in the order show lists them.
const std::vector<Section>& AllSections();
// "feedback_sound"
std::string SectionKey(Section section);
// "right_button": the JSON key of a setting.
std::string SettingKey(const Setting& setting);
const std::vector<Setting>& SettingsOf(Section section);

// {"schema": 1}, to which a command adds its members.
Json Document();
// The one device object of every document.
Json DeviceJson(const controller::link::HidDeviceEntry& row);
// {"raw": 2, "value": "touch-down"}; the value is a number where set takes
// one, and null where no value of the dialogs stands for the raw number.
Json ValueJson(const Setting& setting, const controller::link::ControllerConfig& config);
// {"summary": ..., "settings": {...}} of one section.
Json SectionJson(const controller::link::ControllerConfig& config, Section section);

// The document, indented, and a newline; text that is not UTF-8 is replaced.
void WriteJson(std::ostream& out, const Json& document);

}  // namespace touchscreenctl
