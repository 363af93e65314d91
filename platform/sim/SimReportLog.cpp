#include "platform/sim/SimReportLog.h"

#include <cstdio>

namespace platform::sim {

std::string ReportLogLine(const std::string& devicePath, const ReceivedReport& report) {
    static const char digits[] = "0123456789abcdef";
    std::string line = devicePath;
    line += report.kind == ReceivedReport::Kind::Get ? " get " : " set ";
    for (std::uint8_t b : report.bytes) {
        line.push_back(digits[b >> 4]);
        line.push_back(digits[b & 0xf]);
    }
    return line;
}

void AttachReportLog(SimController& controller, const std::string& logPath,
                     const std::string& devicePath) {
    controller.SetReportListener([logPath, devicePath](const ReceivedReport& report) {
        // Opened per line so that the file stays readable and nothing waits in a buffer.
        if (std::FILE* f = std::fopen(logPath.c_str(), "a")) {
            std::fprintf(f, "%s\n", ReportLogLine(devicePath, report).c_str());
            std::fclose(f);
        }
    });
}

}  // namespace platform::sim
