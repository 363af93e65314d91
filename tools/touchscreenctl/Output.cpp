/*
 * Turns devices, settings and times into the texts and JSON values that the commands print.
 * ValueJson reads a raw number, formats it and parses it back; SectionJson collects these values
 * for one section, and WriteJson prints the finished document. Printable serves terminal text,
 * while DeviceJson stores strings as they are and leaves the escaping to the JSON writer. JSON
 * keys are derived from display names, so renaming a section or a setting changes the documents.
 */
#include "tools/touchscreenctl/Output.h"

#include <cstdio>
#include <ostream>
#include <string_view>

#include "controller/link/DeviceSelection.h"

namespace touchscreenctl {

namespace {

std::string Escaped(unsigned value, bool wide) {
    char text[8];
    std::snprintf(text, sizeof text, wide ? "\\u%04X" : "\\x%02X", value);
    return text;
}

// A JSON number for a value text set takes as a number ("300", "0.5").
std::optional<Json> AsNumber(const std::string& text) {
    if (text.empty() || text.size() > 12) {
        return std::nullopt;
    }
    bool point = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // One point is taken, and it needs a character on both sides: "0.5" passes, while ".5" and
        // "5." stay text. A minus sign counts at the front only.
        if (c == '.' && !point && i > 0 && i + 1 < text.size()) {
            point = true;
        } else if (!(c >= '0' && c <= '9') && !(c == '-' && i == 0 && text.size() > 1)) {
            return std::nullopt;
        }
    }
    // Keeps whole numbers whole: "300" becomes the integer 300, "0.5" a floating-point number.
    if (point) {
        return Json(std::stod(text));
    }
    return Json(std::stoi(text));
}

}  // namespace

std::string Printable(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because where char is signed a byte from 0x80 up would be negative and count
        // as less than 0x20.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            shown += "\\\\";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            shown += Escaped(c, false);
        } else if (c == 0xc2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            // U+0080 to U+009F: a terminal may take U+009B as the start of a
            // control sequence.
            shown += Escaped(static_cast<unsigned char>(text[++i]), true);
        } else {
            // Other bytes pass unchanged, so UTF-8 letters stay readable: C3 A9 is copied as it
            // is.
            shown.push_back(static_cast<char>(c));
        }
    }
    return shown;
}

std::string SecondsText(std::chrono::milliseconds time) {
    const long long ms = time.count();
    std::string text = std::to_string(ms / 1000);
    // 2500 ms gives "2" and ".500", cut to "2.5 s"; 2050 ms gives "2.05 s"; 2000 ms skips this and
    // gives "2 s".
    if (ms % 1000 != 0) {
        char fraction[8];
        std::snprintf(fraction, sizeof fraction, ".%03lld", ms % 1000);
        std::string digits = fraction;
        // The remainder is not zero here, so a digit other than 0 stops the loop before it reaches
        // the point.
        while (digits.back() == '0') {
            digits.pop_back();
        }
        text += digits;
    }
    return text + " s";
}

std::string DeviceLine(const controller::link::HidDeviceEntry& row) {
    using controller::link::PadHex;
    return "Device #" + std::to_string(row.DevInst) + " " + Printable(row.ProductName) + " ( " +
           PadHex(row.VendorID, 4) + "-" + PadHex(row.ProductID, 4) + "-" +
           PadHex(row.VersionNumber, 4) + " )";
}

const std::vector<Section>& AllSections() {
    static const std::vector<Section> sections = {Section::FeedbackSound, Section::VirtualButton,
                                                  Section::PowerSave, Section::Calibration};
    return sections;
}

std::string SectionKey(Section section) {
    std::string key = SectionName(section);
    for (char& c : key) {
        c = c == ' ' ? '_' : c;
    }
    return key;
}

std::string SettingKey(const Setting& setting) {
    std::string key = setting.Name;
    for (char& c : key) {
        c = c == '-' ? '_' : c;
    }
    return key;
}

// The dialog table holds three sections together, so a caller that wants one must still filter by
// Of, as SectionJson does.
const std::vector<Setting>& SettingsOf(Section section) {
    return section == Section::Calibration ? CalibrationSettings() : DialogSettings();
}

Json Document() {
    // The JSON type keeps the order of insertion, so schema comes first in the document.
    Json document = Json::object();
    document["schema"] = JsonSchemaVersion;
    return document;
}

Json DeviceJson(const controller::link::HidDeviceEntry& row) {
    Json device = Json::object();
    device["number"] = row.DevInst;
    // A missing port or a negative interface becomes null, so that the key is there for each
    // device.
    device["port"] = row.Port.empty() ? Json(nullptr) : Json(row.Port);
    device["interface"] = row.Interface < 0 ? Json(nullptr) : Json(row.Interface);
    device["path"] = row.DevicePath;
    device["vendor_id"] = row.VendorID;
    device["product_id"] = row.ProductID;
    device["version"] = row.VersionNumber;
    device["product_name"] = row.ProductName;
    return device;
}

Json ValueJson(const Setting& setting, const controller::link::ControllerConfig& config) {
    const int raw = setting.Get(config);
    Json value = Json::object();
    value["raw"] = raw;
    const std::string text = setting.Format(raw);
    // Sound 2 gives "touch-down", which parses back to 2. Sound 9 gives "9", which the parser
    // refuses, so value is null and raw still tells the 9.
    if (setting.Parse(text) != raw) {
        value["value"] = nullptr;
    } else {
        value["value"] = AsNumber(text).value_or(Json(text));
    }
    return value;
}

Json SectionJson(const controller::link::ControllerConfig& config, Section section) {
    Json json = Json::object();
    json["summary"] = SectionSummary(config, section);
    Json settings = Json::object();
    for (const Setting& s : SettingsOf(section)) {
        if (s.Of == section) {
            settings[SettingKey(s)] = ValueJson(s, config);
        }
    }
    json["settings"] = std::move(settings);
    return json;
}

void WriteJson(std::ostream& out, const Json& document) {
    // The default error handler would throw on invalid UTF-8; this one puts U+FFFD in its place.
    out << document.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

}  // namespace touchscreenctl
