// Calibration polls the touch status back to back, so the stack above the
// bare feature request must cost next to nothing. This prints, per bus, how
// many times the bare request the whole ReadTouchStatus takes.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "ctlpanel/link/ControllerCommands.h"
#include "ctlpanel/link/ControllerDiscovery.h"
#include "support/TestBus.h"

using namespace ctlpanel::link;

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

// Keeps each run's time per iteration, so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (!run.error_occurred && run.iterations > 0) {
                perIteration_[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        for (const char* bus : {"sim", "hidraw"}) {
            auto stack = perIteration_.find(std::string("ReadTouchStatus/") + bus);
            auto bare = perIteration_.find(std::string("BareGetFeature/") + bus);
            if (stack == perIteration_.end() || bare == perIteration_.end() || bare->second <= 0) {
                std::printf("ReadTouchStatus / bare request on %s: not measured\n", bus);
                continue;
            }
            std::printf("ReadTouchStatus / bare request on %s: %.3f\n", bus,
                        stack->second / bare->second);
        }
    }

private:
    std::map<std::string, double> perIteration_;
};

}  // namespace

int main(int argc, char** argv) {
    for (const char* bus : {"sim", "hidraw"}) {
        benchmark::RegisterBenchmark((std::string("BareGetFeature/") + bus).c_str(), BareRequest,
                                     std::string(bus));
        benchmark::RegisterBenchmark((std::string("ReadTouchStatus/") + bus).c_str(),
                                     ThroughTheStack, std::string(bus));
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
