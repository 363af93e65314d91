#pragma once

#include <string>

#include "controller/link/ControllerReports.h"
#include "tools/touchscreenctl/Settings.h"

namespace touchscreenctl {

// The settings file: comments after '#', one "name = value" a line, the names
// and values as `set` takes them, the calibration values too.
std::string FormatSettingsFile(const controller::link::ControllerConfig& config,
                               const controller::link::ConfigReportBuffer& report,
                               const std::string& deviceLine);

// Checks the whole text; on a mistake, false with "line N: ..." in error.
bool ParseSettingsFile(const std::string& text, GivenSettings& values, std::string& error);

}  // namespace touchscreenctl
