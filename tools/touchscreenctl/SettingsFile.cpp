/*
 * Writes a controller's settings as a commented text file and reads such a file back into a list
 * of settings with raw numbers. A value goes out as text when that text parses back to the same
 * number, else as raw:N, and the reader takes both forms. Reading stops at the first mistake and
 * reports its line, and nothing is sent to the controller here.
 */
#include "tools/touchscreenctl/SettingsFile.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string_view>

namespace touchscreenctl {

namespace {

constexpr std::string_view RawPrefix = "raw:";

// The value as `set` takes it, or the number the controller holds when no
// value of the dialogs stands for it.
std::string FileValue(const Setting& s, int raw) {
    std::string text = s.Format(raw);
    // A failed parse is an empty optional, which equals no number, so it too falls through to the
    // raw form. The remark added there is cut off at its '#' on reading.
    if (s.Parse(text) == raw) {
        return text;
    }
    return std::string(RawPrefix) + std::to_string(raw) + "  # not a value the dialogs offer";
}

std::optional<int> ParseFileValue(const Setting& s, const std::string& text) {
    if (!text.starts_with(RawPrefix)) {
        return s.Parse(text);
    }
    const std::string number = text.substr(RawPrefix.size());
    int raw = 0;
    const char* end = number.data() + number.size();
    // from_chars skips no blanks, and stopping before the end counts as a mistake, so "raw: 12"
    // and "raw:12x" both fail. With the default limits of 0 to 255, "raw:255" passes and "raw:256"
    // does not.
    const auto [at, error] = std::from_chars(number.data(), end, raw);
    if (number.empty() || error != std::errc() || at != end || raw < s.RawMinimum ||
        raw > s.RawMaximum) {
        return std::nullopt;
    }
    return raw;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    // Blank text has no first character to keep, and substr at npos would throw.
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string FormatSettingsFile(const controller::link::ControllerConfig& config,
                               const controller::link::ConfigReportBuffer& report,
                               const std::string& deviceLine) {
    std::ostringstream file;
    file << "# Touch-screen controller settings, read from " << deviceLine << ".\n"
         << "# One setting a line, as `touchscreenctl set` takes them; load them with\n"
         << "# `touchscreenctl import FILE`. Lines may be removed: import leaves those\n"
         << "# settings as the controller has them.\n"
         << "#\n# The configuration report as read (the controller's own bytes are not\n"
         << "# settings and are never written):\n#";
    for (std::size_t i = 0; i < report.size(); ++i) {
        // Room for a space, two hex digits and the terminating zero.
        char byte[4];
        std::snprintf(byte, sizeof byte, " %02X", report[i]);
        file << byte;
    }
    file << "\n";
    // Holds no section at first, so the very first setting already differs from it and gets a
    // heading.
    std::optional<Section> section;
    for (const auto* list : {&DialogSettings(), &CalibrationSettings()}) {
        for (const Setting& s : *list) {
            if (s.Of != section) {
                section = s.Of;
                file << "\n# " << SectionName(s.Of) << ": " << SectionSummary(config, s.Of) << "\n";
            }
            file << s.Name << " = " << FileValue(s, s.Get(config)) << "\n";
        }
    }
    return file.str();
}

bool ParseSettingsFile(const std::string& text, SettingValues& values, std::string& error) {
    // Settings read before a mistake stay in the list, so it is complete only when the result is
    // true.
    values.clear();
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a '#' find gives npos and substr keeps the whole line. Trimming also drops the
        // carriage return of a CRLF file.
        const std::string content = Trimmed(line.substr(0, line.find('#')));
        if (content.empty()) {
            continue;
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        // The first '=' divides the line; a later one belongs to the value.
        const auto equals = content.find('=');
        if (equals == std::string::npos) {
            error = where + "expected NAME = VALUE";
            return false;
        }
        const std::string name = Trimmed(content.substr(0, equals));
        const std::string value = Trimmed(content.substr(equals + 1));
        const Setting* setting = FindSetting(name, true);
        if (setting == nullptr) {
            error = where + "no setting is called \"" + name + "\"";
            return false;
        }
        for (const auto& [seen, unused] : values) {
            if (seen == setting) {
                error = where + name + " is given twice";
                return false;
            }
        }
        const std::optional<int> raw = ParseFileValue(*setting, value);
        if (!raw) {
            error = where + name + ": \"" + value +
                    "\" is not allowed; allowed: " + setting->Allowed +
                    ", or raw:" + std::to_string(setting->RawMinimum) +
                    " to raw:" + std::to_string(setting->RawMaximum);
            return false;
        }
        values.emplace_back(setting, *raw);
    }
    return true;
}

}  // namespace touchscreenctl
