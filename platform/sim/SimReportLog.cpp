#include "platform/sim/SimReportLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sim/SimHexBytes.h"

namespace platform::sim {

std::string ReportLogLine(const std::string& devicePath, const ReceivedReport& report) {
    return devicePath + (report.kind == ReceivedReport::Kind::Get ? " get " : " set ") +
           HexText(report.bytes);
}

ReportLog::ReportLog(const std::string& path, std::chrono::milliseconds flushPeriod)
    : fd_(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644)),
      flushPeriod_(flushPeriod) {
    if (fd_ >= 0) {
        flusher_ = std::thread([this] { FlushEverySecond(); });
    }
}

ReportLog::~ReportLog() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    if (flusher_.joinable()) {
        flusher_.join();
    }
    if (fd_ >= 0) {
        EndRun();
        WriteOut();
        ::close(fd_);
    }
}

void ReportLog::Add(const std::string& devicePath, const ReceivedReport& report) {
    if (fd_ < 0) {
        return;
    }
    std::string line = ReportLogLine(devicePath, report);
    std::lock_guard lock(mutex_);
    if (runCount_ > 0 && line == runLine_) {
        ++runCount_;
        return;
    }
    EndRun();
    if (report.kind == ReceivedReport::Kind::Get) {
        runLine_ = std::move(line);
        runCount_ = 1;
    } else {
        pending_ += line;
        pending_ += '\n';
    }
}

void ReportLog::EndRun() {
    if (runCount_ == 0) {
        return;
    }
    pending_ += runLine_;
    if (runCount_ > 1) {
        pending_ += " (" + std::to_string(runCount_) + " times)";
    }
    pending_ += '\n';
    runCount_ = 0;
}

void ReportLog::WriteOut() {
    // One write of whole lines: another program appending to the same file
    // cannot cut into one of ours.
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;  // a full disk loses log lines, never the run
        }
        done += static_cast<std::size_t>(n);
    }
    pending_.clear();
}

void ReportLog::FlushEverySecond() {
    std::unique_lock lock(mutex_);
    while (!ending_) {
        wake_.wait_for(lock, flushPeriod_);
        // A run still going on shows what it has so far, so that a reader
        // following the file sees the polling; the rest of it follows.
        EndRun();
        WriteOut();
    }
}

void AttachReportLog(SimController& controller, std::shared_ptr<ReportLog> log,
                     const std::string& devicePath) {
    controller.SetReportListener([log = std::move(log), devicePath](const ReceivedReport& report) {
        log->Add(devicePath, report);
    });
}

}  // namespace platform::sim
