// The calibration's wait for a touch reads the controller, turns the event
// queue and reads again, as fast as the answers come. On hardware each
// answer is a USB control transfer of about a millisecond, during which the
// program sleeps in the kernel. This shows the wait's reads per second and
// the share of a core it keeps busy on the simulated controller, with the
// transfer time a scenario has by default and with none.

#include <benchmark/benchmark.h>
#include <time.h>

#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <string>

#include "common/core/MessageBoxes.h"
#include "controller/calibration/CalibrationRun.h"
#include "controller/link/ControllerCommands.h"
#include "controller/link/ControllerDiscovery.h"
#include "platform/desktop/CursorCounter.h"
#include "platform/sim/SimBus.h"
#include "platform/sim/SimScenario.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long one wait lasts before it is broken off, as Esc would.
constexpr std::chrono::milliseconds Slice{100};

// The calibration window as the wait uses it: each turn runs the event queue.
class WaitingScreen : public controller::calibration::CalibrationScreen {
public:
    Clock::time_point BreakAt;
    bool* BreakRequested = nullptr;

    void DrawCrossMark(std::int16_t, bool) override {}
    void ShowTouchPrompt(const std::string&) override {}
    void ShowLiftPrompt(const std::string&) override {}
    void SetTouchIndicator(bool) override {}
    void StartCountdown() override {}
    void ClearCountdown() override {}
    void StopCountdown() override {}
    void SetPromptShown(bool) override {}
    void HideDrawingSurface() override {}
    void SetBusyPointer(bool) override {}
    void PumpEvents() override {
        QCoreApplication::processEvents();
        if (Clock::now() >= BreakAt) {
            *BreakRequested = true;
        }
    }
};

class DefaultAnswers : public common::BoxAnswerer {
public:
    void Beep() override {}
    int Answer(const common::BoxRequest& request) override {
        return common::DefaultResult(request.Style);
    }
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The wait for the first cross mark's touch, nobody touching, on a
// controller of the scenario lines given.
void CalibrationWait(benchmark::State& state, const std::string& lines) {
    platform::sim::SimScenario scenario;
    std::string error;
    if (!platform::sim::ParseSimScenario("[controller]\n" + lines + "touch = 0 0 up\n", scenario,
                                         error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::sim::SimBus bus;
    bus.Plug(std::move(scenario.Devices.at(0)));
    platform::sim::SimController& firmware = *bus.Controllers().at(0);
    firmware.SetRecording(false);
    long reads = 0;
    firmware.SetReportListener([&reads](const platform::sim::ReceivedReport& report) {
        reads += report.kind == platform::sim::ReceivedReport::Kind::Get ? 1 : 0;
    });
    controller::link::ControllerLink link(bus);
    link.Connection.SelectedIndex = 0;
    if (!controller::link::EnumerateControllers(link, error) ||
        !controller::link::OpenController(link) || !controller::link::ReadConfig(link)) {
        state.SkipWithError("the simulated controller did not open");
        return;
    }
    platform::desktop::CursorCounter cursor;
    common::MessageBoxes boxes(std::make_unique<DefaultAnswers>());
    WaitingScreen screen;
    controller::calibration::CalibrationRun run(link, boxes, cursor, screen, "benchmark");
    screen.BreakRequested = &run.State.BreakRequested;
    run.Load(1024, 768);

    long waitReads = 0;
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        run.State.BreakRequested = false;
        const long readsBefore = reads;
        const double cpuBefore = ThreadCpuSeconds();
        const Clock::time_point start = Clock::now();
        screen.BreakAt = start + Slice;
        benchmark::DoNotOptimize(run.CapturePoint(1, "TOP-LEFT"));
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        cpu += ThreadCpuSeconds() - cpuBefore;
        waitReads += reads - readsBefore;
    }
    state.counters["reads_per_s"] = benchmark::Counter(static_cast<double>(waitReads) / wall);
    state.counters["core_busy"] = benchmark::Counter(cpu / wall);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::RegisterBenchmark("CalibrationWait/transfer_default", CalibrationWait, std::string())
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CalibrationWait/transfer_0", CalibrationWait,
                                 std::string("transfer-us = 0\n"))
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
