#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/sim/SimReportLog.h"
#include "support/ReadText.h"
#include "support/TempDir.h"

using namespace platform::sim;

namespace {

std::vector<std::uint8_t> Report(std::size_t length, std::uint8_t command) {
    std::vector<std::uint8_t> bytes(length, 0);
    bytes[1] = command;
    return bytes;
}

// What the controller of a calibration is sent: many status reads between
// a few writes, and one controller's gets among another's.
TEST(SimReportLogTest, RunsOfIdenticalGetsAreOneLineAndEverythingElseAsItCame) {
    TempDir dir;
    const std::string path = dir.File("reports.log");
    std::ofstream(path) << "from an earlier run\n";
    {
        SimController first;
        SimController second;
        // No flush while it runs: a second's flush would show a run so far.
        auto log = std::make_shared<ReportLog>(path, std::chrono::hours(1));
        AttachReportLog(first, log, "sim:1-1:0");
        AttachReportLog(second, log, "sim:1-3:0");
        std::array<std::uint8_t, 38> status{};
        std::size_t answered = 0;
        auto get = [&](SimController& c) { c.GetFeature(status.data(), status.size(), answered); };
        get(first);
        const auto action = Report(12, 129);
        first.SetFeature(action.data(), action.size());
        first.SetFeature(action.data(), action.size());  // sets are never folded
        for (int i = 0; i < 100000; ++i) {
            get(first);
        }
        get(second);
        get(first);
        get(first);
    }
    const std::string zeros(76, '0');
    const std::string expected =
        "from an earlier run\n"
        "sim:1-1:0 get " +
        zeros +
        "\n"
        "sim:1-1:0 set 008100000000000000000000\n"
        "sim:1-1:0 set 008100000000000000000000\n"
        "sim:1-1:0 get " +
        zeros +
        " (100000 times)\n"
        "sim:1-3:0 get " +
        zeros +
        "\n"
        "sim:1-1:0 get " +
        zeros + " (2 times)\n";
    EXPECT_EQ(ReadText(path), expected);
}

// A person follows the log with tail -f while the program runs.
TEST(SimReportLogTest, WholeLinesReachTheFileWithinASecondWhileItStaysOpen) {
    TempDir dir;
    const std::string path = dir.File("reports.log");
    SimController controller;
    auto log = std::make_shared<ReportLog>(path);
    AttachReportLog(controller, log, "sim:1-1:0");
    const auto write = Report(38, 2);
    controller.SetFeature(write.data(), write.size());
    const std::string line = "sim:1-1:0 set 0002" + std::string(72, '0') + "\n";
    const auto deadline =
        std::chrono::steady_clock::now() + ReportLog::FlushPeriod + std::chrono::milliseconds(900);
    while (ReadText(path).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(ReadText(path), line);

    // A run of gets that goes on shows what it has each second.
    std::array<std::uint8_t, 38> status{};
    std::size_t answered = 0;
    const std::string get = "sim:1-1:0 get " + std::string(76, '0');
    controller.GetFeature(status.data(), status.size(), answered);
    controller.GetFeature(status.data(), status.size(), answered);
    const auto later =
        std::chrono::steady_clock::now() + ReportLog::FlushPeriod + std::chrono::milliseconds(900);
    while (ReadText(path) == line && std::chrono::steady_clock::now() < later) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(ReadText(path), line + get + " (2 times)\n");
    controller.GetFeature(status.data(), status.size(), answered);
    controller.SetFeature(write.data(), write.size());
    log.reset();
    controller.SetReportListener(nullptr);  // the log ends with the last holder
    EXPECT_EQ(ReadText(path), line + get + " (2 times)\n" + get + "\n" + line);
}

}  // namespace
