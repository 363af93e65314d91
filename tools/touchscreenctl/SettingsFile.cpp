#include "tools/touchscreenctl/SettingsFile.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/files/Trim.h"

namespace touchscreenctl {

namespace {

using platform::files::Trim;

// The value as `set` takes it, or the number the controller holds when no
// value of the dialogs stands for it here.
std::string FileValue(const Setting& s, const controller::link::ControllerConfig& config) {
    if (const std::optional<std::string> text = OfferedText(s, config)) {
        return *text;
    }
    return "raw:" + std::to_string(s.Get(config)) + "  # not a value the dialogs offer";
}

}  // namespace

std::string FormatSettingsFile(const controller::link::ControllerConfig& config,
                               const controller::link::ConfigReportBuffer& report,
                               const std::string& deviceLine) {
    std::ostringstream file;
    file << "# Touch-screen controller settings, read from " << deviceLine << ".\n"
         << "# One setting a line, as `touchscreenctl set` takes them; load them with\n"
         << "# `touchscreenctl import FILE`. Lines may be removed: import leaves those\n"
         << "# settings as the controller has them (in drag-drop mode auto follows\n"
         << "# right-button, as in the dialog).\n"
         << "#\n# The configuration report as read (the controller's own bytes are not\n"
         << "# settings and are never written):\n#";
    for (std::size_t i = 0; i < report.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, " %02X", report[i]);
        file << byte;
    }
    file << "\n";
    std::optional<Section> section;
    for (const auto* list : {&DialogSettings(), &CalibrationSettings()}) {
        for (const Setting& s : *list) {
            if (s.Of != section) {
                section = s.Of;
                file << "\n# " << SectionName(s.Of) << ": " << SectionSummary(config, s.Of) << "\n";
            }
            file << s.Name << " = " << FileValue(s, config) << "\n";
        }
    }
    return file.str();
}

bool ParseSettingsFile(const std::string& text, GivenSettings& values, std::string& error) {
    values.clear();
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string_view content = Trim(std::string_view(line).substr(0, line.find('#')));
        if (content.empty()) {
            continue;
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        const auto equals = content.find('=');
        if (equals == std::string_view::npos) {
            error = where + "expected NAME = VALUE";
            return false;
        }
        const std::string name(Trim(content.substr(0, equals)));
        const std::string value(Trim(content.substr(equals + 1)));
        if (!AddGiven(name, value, where, values, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace touchscreenctl
