// What a discovery pass costs the system per controller on the emulated
// hidraw tree, counted by strace around a separate program, so that the
// FUSE server of the nodes is not counted with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/Processes.h"
#include "support/ReadText.h"
#include "support/TempDir.h"
#include "support/hidraw/FakeSysfs.h"
#include "support/hidraw/HidrawNodes.h"

namespace {

namespace fs = std::filesystem;
using hidraw_emulation::FakeSysfs;
using hidraw_emulation::HidrawNodes;
using platform::sim::SimDevice;

// Runs a separate discovery program under strace twice, once on a sysfs tree without controllers
// and once on one with eight, and divides the difference in calls by eight. What the program
// spends on starting and ending occurs in both runs and so drops out. The fixture first makes sure
// that strace can trace here and mounts the emulated nodes, which both runs share. Run turns one
// execution into a Pass, and CountedCalls reads the number from strace's table.
constexpr unsigned Controllers = 8;
constexpr long Budget = 30;

// Takes the first match in the order of the folders, as a shell would, and returns an empty string
// when there is none, which SetUp checks for.
std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return {};
}

// The calls strace -c counted, less those of the memory allocator, whose
// number is its own and changes with the build (a sanitizer's maps more);
// -1 when the table has no total.
long CountedCalls(const std::string& summary) {
    const std::set<std::string> allocator = {"mmap",     "munmap", "mremap",
                                             "mprotect", "brk",    "madvise"};
    std::istringstream lines(summary);
    long counted = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) {
            words.push_back(word);
        }
        // % time, seconds, usecs/call, calls, [errors,] syscall
        if (words.size() < 5 || words[3].find_first_not_of("0123456789") != std::string::npos) {
            // Passes over the heading and the dashed lines, whose fourth word is not a number.
            continue;
        }
        // Returns the sum built up here, not the figure in this line, which includes the
        // allocator's calls.
        if (words.back() == "total") {
            return counted;
        }
        // The name is taken from the end because the errors column is often blank. In "10.00
        // 0.000100 5 20 3 openat" the count is the fourth word, 20, with or without the 3.
        if (allocator.count(words.back()) == 0) {
            counted += std::stol(words[3]);
        }
    }
    return -1;
}

struct Pass {
    // Stays at -1 when the run or the parsing fails, which the test's check for more than zero
    // then catches.
    long calls = -1;
    std::string controllersRead;
    std::string summary;
};

class SyscallCount : public ::testing::Test {
protected:
    void SetUp() override {
        strace_ = FindOnPath("strace");
        // A missing strace fails the test, while one that is there but may not trace only skips
        // it.
        ASSERT_FALSE(strace_.empty()) << "strace is not installed (scripts/debian-packages.txt)";
        // Some sandboxes refuse to let a process trace another.
        Processes processes;
        const pid_t probe = processes.Start(strace_, {"-o", "/dev/null", "/bin/true"}, {},
                                            folder_.File("probe.err"));
        if (processes.WaitFor(probe, std::chrono::seconds(30)) != 0) {
            GTEST_SKIP() << "strace cannot trace here: " << ReadText(folder_.File("probe.err"));
        }
        fs::create_directories(folder_.Path() / "dev");
        std::string reason;
        nodes_ = HidrawNodes::Mount((folder_.Path() / "dev").string(), reason);
        if (!nodes_) {
            const char* require = std::getenv("TOUCHSCREEN_REQUIRE_FUSE");
            // With this variable set to 1, a machine where the nodes cannot be mounted fails the
            // test instead of skipping it.
            if (require != nullptr && std::string(require) == "1") {
                FAIL() << reason;
            }
            GTEST_SKIP() << reason;
        }
    }

    // The pass over sysfsRoot under strace.
    Pass Run(const fs::path& sysfsRoot) {
        Pass pass;
        // Named after the root's last folder, so the two runs write strace-sys-empty and
        // strace-sys and do not overwrite each other.
        const std::string summary = folder_.File("strace-" + sysfsRoot.filename().string());
        const std::string output = summary + ".out";
        Processes processes;
        // The words after the script become its $0 to $3: strace, the summary file, the program
        // and its output file. Through exec the shell turns into strace, so the status waited for
        // is strace's, which passes on that of the program it traced.
        const pid_t pid =
            processes.Start("/bin/sh",
                            {"-c",
                             // LeakSanitizer cannot run under a tracer.
                             "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                             "exec \"$0\" -f -c -o \"$1\" -- \"$2\" > \"$3\"",
                             strace_, summary, PASS_BINARY, output},
                            {"TOUCHSCREEN_SYSFS_ROOT=" + sysfsRoot.string(),
                             "TOUCHSCREEN_DEV_ROOT=" + (folder_.Path() / "dev").string()},
                            summary + ".err");
        const int status = processes.WaitFor(pid, std::chrono::seconds(60));
        pass.summary = ReadText(summary);
        if (status != 0) {
            ADD_FAILURE() << "strace ended with " << status << ": " << ReadText(summary + ".err");
            return pass;
        }
        pass.calls = CountedCalls(pass.summary);
        pass.controllersRead = ReadText(output);
        return pass;
    }

    TempDir folder_;
    std::string strace_;
    std::unique_ptr<HidrawNodes> nodes_;  // last, so it unmounts before the folder goes
};

TEST_F(SyscallCount, AtMostThirtyPerController) {
    FakeSysfs empty(folder_.Path() / "sys-empty");
    FakeSysfs full(folder_.Path() / "sys");
    for (unsigned i = 0; i < Controllers; ++i) {
        SimDevice controller;
        controller.Port = "1-" + std::to_string(i + 1);
        nodes_->Add(i, controller);
        // Node i must get the same number and controller here as in nodes_, since the program
        // finds it in sysfs and then opens it below dev.
        full.Add(i, i + 1, controller);
    }
    const Pass none = Run(empty.Root());
    const Pass all = Run(full.Root());
    // These two come before any counting: a pass that found no controllers, or gave up on some,
    // would otherwise look cheap and meet the budget.
    ASSERT_EQ(none.controllersRead, "0\n");
    ASSERT_EQ(all.controllersRead, std::to_string(Controllers) + "\n");
    ASSERT_GT(none.calls, 0) << none.summary;
    ASSERT_GT(all.calls, none.calls) << all.summary;
    // With 500 calls for none and 740 for eight this is 240 / 8 = 30, which still passes; 741
    // gives 30.125 and fails. The cast keeps the fraction that integer division would drop.
    const double perController = static_cast<double>(all.calls - none.calls) / Controllers;
    RecordProperty("SyscallsPerController", std::to_string(perController));
    EXPECT_LE(perController, Budget) << "without controllers:\n"
                                     << none.summary << "with " << Controllers << ":\n"
                                     << all.summary;
    std::printf("%.2f system calls per controller\n", perController);
}

}  // namespace
