#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/sim/SimControl.h"
#include "platform/sim/SimScenario.h"
#include "platform/sim/SimStateFile.h"
#include "support/HeldLock.h"
#include "support/ReadText.h"
#include "support/TempDir.h"

using namespace platform::sim;
using platform::hid::HidBus;
using platform::hid::OpenAccess;
using Report = SimController::Configuration;

namespace {

// The output and exit status of a shell command.
int RunShell(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    char chunk[512];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        output.append(chunk, n);
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs body in a process of its own, as another program on the same bus.
pid_t InAnotherProcess(const std::function<bool()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(body() ? 0 : 1);
    }
    return pid;
}

bool Succeeded(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads the controller at 1-1, changes bytes of one section and writes it.
bool SetSection(HidBus& bus, std::uint8_t command,
                const std::vector<std::pair<std::size_t, std::uint8_t>>& bytes) {
    const auto handle = bus.Open("sim:1-1:0", OpenAccess::None);
    Report report{};
    if (handle == platform::hid::InvalidHidHandle ||
        !bus.GetFeature(handle, report.data(), report.size())) {
        return false;
    }
    report[1] = command;
    for (auto [at, value] : bytes) {
        report[at] = value;
    }
    const bool written = bus.SetFeature(handle, report.data(), report.size());
    bus.Close(handle);
    return written;
}

Report GetOnce(HidBus& bus) {
    Report report{};
    const auto handle = bus.Open("sim:1-1:0", OpenAccess::None);
    EXPECT_TRUE(bus.GetFeature(handle, report.data(), report.size()));
    bus.Close(handle);
    return report;
}

// A scenario with one controller at 1-1 whose shipped power-down time is 12,
// and a state file beside it, both named by the environment.
class SimStateTest : public testing::Test {
protected:
    void SetUp() override {
        std::ofstream(dir_.File("bus.ini")) << "[controller]\nport = 1-1\n"
                                               "config = 2800 0002 D703 2800 0002 D703 00 0C 04 "
                                               "01 01 03 03 01 5A 02 E803 1E00 000000000000 "
                                               "1337C0DE\n";
        setenv("TOUCHSCREEN_SIM", dir_.File("bus.ini").c_str(), 1);
        setenv("TOUCHSCREEN_SIM_STATE", State().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TOUCHSCREEN_SIM");
        unsetenv("TOUCHSCREEN_SIM_STATE");
    }

    std::string State() const { return dir_.File("state"); }
    static std::unique_ptr<SimBus> Start() {
        std::string error;
        auto bus = MakeSimBusFromEnvironment(error);
        EXPECT_NE(bus, nullptr) << error;
        return bus;
    }

    TempDir dir_;
};

TEST_F(SimStateTest, ASetInOneProgramIsWhatTheNextOneReads) {
    EXPECT_EQ(GetOnce(*Start())[15], 12);  // nothing kept yet: the scenario's
    ASSERT_TRUE(Succeeded(InAnotherProcess([] {
        std::string error;
        auto bus = MakeSimBusFromEnvironment(error);
        return bus && SetSection(*bus, 2, {{15, 30}, {16, 1}});
    })));
    const Report read = GetOnce(*Start());
    EXPECT_EQ(read[15], 30);
    EXPECT_EQ(read[16], 4);  // outside the section written: not taken
    EXPECT_EQ(read[37], 0xde);
    // A controller at a port the file does not name starts from its scenario.
    std::ofstream(dir_.File("bus.ini"), std::ios::app) << "[controller]\nport = 1-2\n";
    auto bus = Start();
    const auto other = bus->Open("sim:1-2:0", OpenAccess::None);
    Report fresh{};
    ASSERT_TRUE(bus->GetFeature(other, fresh.data(), fresh.size()));
    EXPECT_EQ(fresh[15], 6);
}

// A program that changes the file while another waits to write: the writer
// waits for the lock, then keeps what it finds.
TEST_F(SimStateTest, AWriterWaitsForTheLockAndKeepsWhatTheOtherWrote) {
    auto bus = Start();
    ASSERT_TRUE(SetSection(*bus, 4, {{23, 3}}));
    const int lock = open((State() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);

    const pid_t writer = InAnotherProcess([] {
        std::string error;
        auto childBus = MakeSimBusFromEnvironment(error);
        return childBus && SetSection(*childBus, 1, {{2, 0x77}, {14, 5}});
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    EXPECT_EQ(waitpid(writer, &status, WNOHANG), 0) << "the writer did not wait for the lock";

    // Meanwhile another program's change of the power-down time.
    SimStateFile::Entries entries;
    std::string error;
    ASSERT_TRUE(SimStateFile(State()).Read(entries, error)) << error;
    entries.at("1-1")[15] = 21;
    std::ofstream(State()) << SimStateFile::Serialise(entries);
    ASSERT_EQ(flock(lock, LOCK_UN), 0);
    close(lock);
    ASSERT_TRUE(Succeeded(writer));

    const Report read = GetOnce(*Start());
    EXPECT_EQ(read[2], 0x77);
    EXPECT_EQ(read[14], 5);
    EXPECT_EQ(read[15], 21);
    EXPECT_EQ(read[23], 3);
}

// Signals while a writer waits for its turn must not cost the change.
TEST_F(SimStateTest, AWriterWaitingForItsTurnGoesOnThroughSignals) {
    HeldLock other(State() + ".lock");
    ASSERT_TRUE(other.Holding());
    SimStateFile file(State());
    Report held{};
    held[15] = 30;
    bool stored = false;
    std::string error;
    const Interruptions interruptions =
        InterruptWhileWaiting(other, [&] { stored = file.Store("1-1", held, 15, 15, error); });
    EXPECT_TRUE(interruptions.WaitedAgain) << "the wait ended at a signal";
    EXPECT_TRUE(stored) << error;
    SimStateFile::Entries entries;
    ASSERT_TRUE(file.Read(entries, error)) << error;
    EXPECT_EQ(entries.at("1-1")[15], 30);
}

TEST_F(SimStateTest, TwoProgramsWritingDifferentSectionsAtOnceKeepBoth) {
    constexpr int Writes = 40;
    const auto writer = [](std::uint8_t command, std::size_t at, int offset) {
        return InAnotherProcess([=] {
            std::string error;
            auto bus = MakeSimBusFromEnvironment(error);
            for (int i = 1; bus && i <= Writes; ++i) {
                if (!SetSection(*bus, command, {{at, static_cast<std::uint8_t>(offset + i)}})) {
                    return false;
                }
            }
            return bus != nullptr;
        });
    };
    const pid_t calibration = writer(1, 3, 0);
    const pid_t power = writer(2, 15, 100);
    const pid_t sound = writer(4, 26, 50);
    ASSERT_TRUE(Succeeded(calibration));
    ASSERT_TRUE(Succeeded(power));
    ASSERT_TRUE(Succeeded(sound));
    const Report read = GetOnce(*Start());
    EXPECT_EQ(read[3], Writes);
    EXPECT_EQ(read[15], 100 + Writes);
    EXPECT_EQ(read[26], 50 + Writes);
    // No temporary file is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 3);  // the scenario, the state and its lock
}

TEST_F(SimStateTest, AStateFileThatCannotBeParsedStopsTheStartAndIsNeverWritten) {
    const std::string broken = "# kept by hand\n1-1 = 2800\n";
    std::ofstream(State()) << broken;
    std::string error;
    EXPECT_EQ(MakeSimBusFromEnvironment(error), nullptr);
    EXPECT_EQ(error, State() +
                         ", line 2: 1-1: expected 36 bytes in hexadecimal (report bytes 2 "
                         "to 37)");

    // Broken while a program runs: the controller refuses a write it cannot
    // keep, and the file stays.
    std::remove(State().c_str());
    auto bus = Start();
    std::ofstream(State()) << broken;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SetSection(*bus, 2, {{15, 1}}));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(GetOnce(*bus)[15], 12);
    EXPECT_EQ(ReadText(State()), broken);
    EXPECT_NE(said.find(State() + ", line 2:"), std::string::npos) << said;
}

// Two programs on one bus reach one controller: a running program's next
// read shows what the other wrote, and its reset.
TEST_F(SimStateTest, ARunningProgramReadsWhatAnotherOneWrote) {
    auto bus = Start();
    EXPECT_EQ(GetOnce(*bus)[15], 12);
    ASSERT_TRUE(Succeeded(InAnotherProcess([] {
        std::string error;
        auto other = MakeSimBusFromEnvironment(error);
        return other && SetSection(*other, 2, {{15, 44}});
    })));
    EXPECT_EQ(GetOnce(*bus)[15], 44);
    ASSERT_TRUE(Succeeded(InAnotherProcess([] {
        std::string error;
        auto other = MakeSimBusFromEnvironment(error);
        return other && SimControl::Apply(*other, "reset 1-1");
    })));
    EXPECT_EQ(GetOnce(*bus)[15], 12);
}

TEST_F(SimStateTest, AResetForgetsTheKeptSettings) {
    auto bus = Start();
    ASSERT_TRUE(SetSection(*bus, 2, {{15, 40}}));
    ASSERT_TRUE(SimControl::Apply(*bus, "reset 1-1"));
    EXPECT_EQ(GetOnce(*bus)[15], 12);
    EXPECT_EQ(GetOnce(*Start())[15], 12);
    EXPECT_FALSE(SimControl::Apply(*bus, "reset 9-9"));
}

// A writer killed before its rename leaves a temporary; the next write, under
// the lock, removes it.
TEST_F(SimStateTest, AWriteRemovesTheTemporariesOfKilledWriters) {
    const std::string dead = dir_.File(".state.tmp-99999-abc123");
    std::ofstream(dead) << "half a file";
    auto bus = Start();
    ASSERT_TRUE(SetSection(*bus, 2, {{15, 5}}));
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(State()));
}

// A state file nobody may write is left as it is, root's writes included, and
// the controller refuses the write it cannot keep.
TEST_F(SimStateTest, AReadOnlyStateFileIsNeverReplacedAndTheWriteFails) {
    auto bus = Start();
    ASSERT_TRUE(SetSection(*bus, 2, {{15, 5}}));
    const std::string kept = ReadText(State());
    ::chmod(State().c_str(), 0444);
    EXPECT_FALSE(SetSection(*bus, 2, {{15, 7}}));
    EXPECT_EQ(bus->LastError(), static_cast<std::uint32_t>(EIO));
    EXPECT_EQ(ReadText(State()), kept);
    EXPECT_EQ(GetOnce(*bus)[15], 5);

    const char* touchscreenctl = std::getenv("TOUCHSCREENCTL_BINARY");
    ASSERT_NE(touchscreenctl, nullptr);
    std::string output;
    EXPECT_EQ(RunShell("TOUCHSCREEN_HID=sim " + std::string(touchscreenctl) + " set power-down=120",
                       output),
              1)
        << output;
    EXPECT_NE(output.find("cannot write it: Permission denied"), std::string::npos) << output;
    EXPECT_EQ(ReadText(State()), kept);
}

TEST(SimStateFileTest, MistakesNameTheirLine) {
    const std::string good(72, '0');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1-1 " + good + "\n", "line 1: expected <port> ="},
        {"# note\n\n1-1 = " + good.substr(2) + "\n", "line 3: 1-1: expected 36 bytes"},
        {"1-1 = " + good + "0g\n", "line 1: 1-1: expected 36 bytes"},
        {" = " + good + "\n", "line 1: expected a port"},
        {"1 1 = " + good + "\n", "line 1: expected a port"},
        {"1-1 = " + good + "\n1-1 = " + good + "\n", "line 2: 1-1 is given twice"},
    };
    for (const auto& [text, expected] : cases) {
        SimStateFile::Entries entries;
        std::string error;
        EXPECT_FALSE(SimStateFile::Parse(text, entries, error)) << text;
        EXPECT_EQ(error.rfind(expected, 0), 0u) << "got: " << error;
    }
    SimStateFile::Entries entries;
    std::string error;
    ASSERT_TRUE(SimStateFile::Parse("  1-1:2 = " + good.substr(0, 70) + "0F \r\n", entries, error))
        << error;
    EXPECT_EQ(entries.at("1-1:2")[37], 0x0f);
    EXPECT_EQ(SimStateFile::KeyOf("1-1", 2), "1-1:2");
    EXPECT_EQ(SimStateFile::KeyOf("1-1", 0), "1-1");
    // What is written reads back the same.
    SimStateFile::Entries again;
    ASSERT_TRUE(SimStateFile::Parse(SimStateFile::Serialise(entries), again, error)) << error;
    EXPECT_EQ(again, entries);
}

// The demo's flow: a calibration is written, the program ends, and touchscreenctl
// started afterwards shows it; scripts/simctl's reset gives the factory's back.
TEST_F(SimStateTest, TouchscreenctlShowsACalibrationFromAnEarlierRunUntilAReset) {
    const char* touchscreenctl = std::getenv("TOUCHSCREENCTL_BINARY");
    ASSERT_NE(touchscreenctl, nullptr);
    const std::string environment =
        "TOUCHSCREEN_HID=sim TOUCHSCREEN_MACHINE_REGISTRY=" + dir_.File("machine.reg") +
        " TOUCHSCREEN_SIM_CONTROL=" + dir_.File("control") + " ";
    ASSERT_TRUE(Succeeded(InAnotherProcess([] {
        std::string error;
        auto bus = MakeSimBusFromEnvironment(error);
        // 11, 500, 1001; 22, 510, 999; direction 3
        return bus && SetSection(*bus, 1,
                                 {{2, 11},
                                  {3, 0},
                                  {4, 0xf4},
                                  {5, 1},
                                  {6, 0xe9},
                                  {7, 3},
                                  {8, 22},
                                  {9, 0},
                                  {10, 0xfe},
                                  {11, 1},
                                  {12, 0xe7},
                                  {13, 3},
                                  {14, 3}});
    })));
    std::string output;
    EXPECT_EQ(RunShell(environment + touchscreenctl + " show", output), 0) << output;
    EXPECT_NE(output.find("calibration: X 11 left, 500 centre, 1001 right; "
                          "Y 22 top, 510 centre, 999 bottom\n  direction     3 "),
              std::string::npos)
        << output;

    // No program is listening on the control pipe: simctl changes the file itself.
    std::ofstream(State(), std::ios::app) << "1-3 = " << std::string(72, '1') << "\n";
    EXPECT_EQ(RunShell(environment + SIMCTL_PATH + " reset 1-1", output), 0) << output;
    EXPECT_EQ(RunShell(environment + touchscreenctl + " show", output), 0) << output;
    EXPECT_NE(output.find("calibration: X 40 left, 512 centre, 983 right;"), std::string::npos)
        << output;
    SimStateFile::Entries entries;
    std::string error;
    ASSERT_TRUE(SimStateFile(State()).Read(entries, error)) << error;
    EXPECT_EQ(entries.count("1-1"), 0u);
    EXPECT_EQ(entries.count("1-3"), 1u);

    // A broken file stops touchscreenctl with the file and line, and simctl leaves it alone.
    const std::string broken = "1-1 = 28\n";
    std::ofstream(State()) << broken;
    EXPECT_EQ(RunShell(environment + touchscreenctl + " show", output), 1);
    EXPECT_NE(output.find(State() + ", line 1:"), std::string::npos) << output;
    EXPECT_NE(RunShell(environment + SIMCTL_PATH + " reset 1-1", output), 0) << output;
    EXPECT_EQ(ReadText(State()), broken);
}

}  // namespace
