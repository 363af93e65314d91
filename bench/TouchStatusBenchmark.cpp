// Calibration polls the touch status back to back, so the stack above the
// bare feature request must cost next to nothing. This prints, per bus, how
// many times the bare request the whole ReadTouchStatus takes. A call takes
// nanoseconds on the simulated bus, where one slow moment of a busy machine
// would swing a single pair of runs; so the two are timed in short blocks
// that alternate, and the ratio printed is the median of the blocks' ratios.

#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "controller/link/ControllerCommands.h"
#include "controller/link/ControllerDiscovery.h"
#include "support/TestBus.h"

using namespace controller::link;

namespace {

// One opened controller on a test bus, with recording off so the firmware
// does not grow a log while it is timed.
struct Rig {
    std::unique_ptr<TestBus> bus;
    std::unique_ptr<ControllerLink> link;

    explicit Rig(std::unique_ptr<TestBus> testBus) : bus(std::move(testBus)) {
        platform::sim::SimDevice device;
        device.Firmware->SetRecording(false);
        device.Firmware->SetTouchScript({{512, 384, true, 1, 1, 1}});
        bus->Add(device);
        link = std::make_unique<ControllerLink>(bus->Bus());
        std::string failure;
        link->Connection.SelectedIndex = 0;
        if (!EnumerateControllers(*link, failure) || !OpenController(*link)) {
            link.reset();
        }
    }
};

Rig* RigFor(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Rig>> rigs;
    auto it = rigs.find(name);
    if (it == rigs.end()) {
        std::unique_ptr<TestBus> bus;
        if (name == "sim") {
            bus = MakeSimTestBus();
        } else {
            std::string reason;
            bus = MakeHidrawTestBus(reason);
            if (!bus) {
                std::fprintf(stderr, "hidraw: skipped, %s\n", reason.c_str());
            }
        }
        it = rigs.emplace(name, bus ? std::make_unique<Rig>(std::move(bus)) : nullptr).first;
    }
    return it->second && it->second->link ? it->second.get() : nullptr;
}

void ThroughTheStack(benchmark::State& state, const std::string& busName) {
    Rig* rig = RigFor(busName);
    if (rig == nullptr) {
        state.SkipWithError("no bus");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadTouchStatus(*rig->link));
    }
}

void BareRequest(benchmark::State& state, const std::string& busName) {
    Rig* rig = RigFor(busName);
    if (rig == nullptr) {
        state.SkipWithError("no bus");
        return;
    }
    StatusReportBuffer buffer{};
    buffer[1] = 5;
    auto& bus = rig->bus->Bus();
    const auto handle = rig->link->Connection.ControllerHandle;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bus.GetFeature(handle, buffer.data(), buffer.size()));
    }
}

using Clock = std::chrono::steady_clock;

// The argument that makes this program measure one bus's ratio and print it alone.
constexpr const char* RatioWorker = "--ratio-worker=";

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Seconds that calls of f take.
template <typename F>
double Timed(long calls, F&& f) {
    const Clock::time_point start = Clock::now();
    for (long i = 0; i < calls; ++i) {
        f();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The median over alternating blocks of ReadTouchStatus against the bare
// request, in this process; negative when the bus is missing.
double BlockRatio(const char* busName) {
    Rig* rig = RigFor(busName);
    if (rig == nullptr) {
        return -1;
    }
    StatusReportBuffer buffer{};
    buffer[1] = 5;
    auto& bus = rig->bus->Bus();
    const auto handle = rig->link->Connection.ControllerHandle;
    auto bare = [&] {
        benchmark::DoNotOptimize(bus.GetFeature(handle, buffer.data(), buffer.size()));
    };
    auto stack = [&] { benchmark::DoNotOptimize(ReadTouchStatus(*rig->link)); };
    // A move to another processor midway would mix two costs.
    const int cpu = sched_getcpu();
    if (cpu >= 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    // Blocks of about 2 ms of bare requests.
    long calls = 1;
    while (Timed(calls, bare) < 0.002 && calls < (1L << 30)) {
        calls *= 2;
    }
    constexpr int Blocks = 21;
    std::vector<double> ratios;
    for (int block = 0; block < Blocks; ++block) {
        // Each block starts with the other one, so neither always runs on
        // the caches the other left.
        double bareTime = 0;
        double stackTime = 0;
        if (block % 2 == 0) {
            bareTime = Timed(calls, bare);
            stackTime = Timed(calls, stack);
        } else {
            stackTime = Timed(calls, stack);
            bareTime = Timed(calls, bare);
        }
        ratios.push_back(stackTime / bareTime);
    }
    return Median(ratios);
}

// A process's ratio also depends on where its memory happens to lie (on the
// simulated bus the bare request takes 8 ns in some processes, 15 in most):
// the ratio printed is the median over several fresh processes.
void PrintRatio(const char* self, const char* busName) {
    constexpr int Processes = 7;
    std::vector<double> ratios;
    std::string each;
    for (int i = 0; i < Processes; ++i) {
        const std::string command =
            std::string("'") + self + "' " + RatioWorker + busName + " 2>/dev/null";
        FILE* worker = popen(command.c_str(), "r");
        double ratio = -1;
        if (worker == nullptr || std::fscanf(worker, "%lf", &ratio) != 1) {
            ratio = -1;
        }
        if (worker != nullptr) {
            pclose(worker);
        }
        if (ratio > 0) {
            ratios.push_back(ratio);
            char text[32];
            std::snprintf(text, sizeof text, "%s%.3f", each.empty() ? "" : " ", ratio);
            each += text;
        }
    }
    if (ratios.empty()) {
        std::printf("ReadTouchStatus / bare request on %s: not measured\n", busName);
        return;
    }
    std::printf("ReadTouchStatus / bare request on %s: %.3f (median of %zu processes: %s)\n",
                busName, Median(ratios), ratios.size(), each.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], RatioWorker, std::strlen(RatioWorker)) == 0) {
        std::printf("%.6f\n", BlockRatio(argv[1] + std::strlen(RatioWorker)));
        return 0;
    }
    for (const char* bus : {"sim", "hidraw"}) {
        benchmark::RegisterBenchmark((std::string("BareGetFeature/") + bus).c_str(), BareRequest,
                                     std::string(bus));
        benchmark::RegisterBenchmark((std::string("ReadTouchStatus/") + bus).c_str(),
                                     ThroughTheStack, std::string(bus));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    for (const char* bus : {"sim", "hidraw"}) {
        PrintRatio(self.c_str(), bus);
    }
    benchmark::Shutdown();
    return 0;
}
