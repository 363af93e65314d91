#pragma once

#include <string>

#include "platform/sim/SimController.h"

namespace platform::sim {

// Appends every report the controller receives to the file at logPath, one
// line each: "<device path> get|set <bytes in hex>". Lines are written as
// they arrive, so a script can follow the file while the program runs.
void AttachReportLog(SimController& controller, const std::string& logPath,
                     const std::string& devicePath);

// The line AttachReportLog writes for one report, without the newline.
std::string ReportLogLine(const std::string& devicePath, const ReceivedReport& report);

}  // namespace platform::sim
