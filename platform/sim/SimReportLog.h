#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/sim/SimController.h"

namespace platform::sim {

// The reports a run's controllers receive, appended to one file, one line
// each: "<device path> get|set <bytes in hex>". A run of identical gets, as
// a calibration's polling makes, is one line with " (N times)" after it.
// The file stays open; lines reach it whole, at the latest a second after
// they happen (a long run of gets shows as one line per second), and all of
// them when the log ends.
class ReportLog {
public:
    static constexpr std::chrono::seconds FlushPeriod{1};

    // Nothing is logged when the file cannot be opened.
    explicit ReportLog(const std::string& path,
                       std::chrono::milliseconds flushPeriod = FlushPeriod);
    ~ReportLog();
    ReportLog(const ReportLog&) = delete;
    ReportLog& operator=(const ReportLog&) = delete;

    void Add(const std::string& devicePath, const ReceivedReport& report);

private:
    void EndRun();    // with the mutex held
    void WriteOut();  // with the mutex held
    void FlushEverySecond();

    int fd_ = -1;
    std::chrono::milliseconds flushPeriod_;
    std::mutex mutex_;
    std::string pending_;  // whole lines not yet written
    std::string runLine_;  // the get repeated so far, without its count
    std::size_t runCount_ = 0;
    bool ending_ = false;
    std::condition_variable wake_;
    std::thread flusher_;
};

// Every report the controller receives goes to log, under devicePath.
void AttachReportLog(SimController& controller, std::shared_ptr<ReportLog> log,
                     const std::string& devicePath);

// The line of one report, without the newline.
std::string ReportLogLine(const std::string& devicePath, const ReceivedReport& report);

}  // namespace platform::sim
