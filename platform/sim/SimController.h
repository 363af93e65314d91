#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::sim {

// One step of a scripted touch: the position and contact the controller
// reports for the next Reads status requests. Each step is a new sample, so
// the sample counter moves on by CounterStep when the step begins.
struct TouchSample {
    std::int16_t X = 0;
    std::int16_t Y = 0;
    bool Down = false;
    int Reads = 1;
    int CounterStep = 1;
    // What the contact byte holds while Down: any non-zero value means touched.
    std::uint8_t DownByte = 1;
};

// A report the controller received, as it arrived.
struct ReceivedReport {
    enum class Kind { Get, Set };
    Kind kind;
    std::vector<std::uint8_t> bytes;
};

// The controller's firmware: what it does with each feature report. Results
// are errno values, 0 for success, as a device node would give them.
class SimController {
public:
    static constexpr std::size_t ReportLength = 38;
    static constexpr std::size_t ActionLength = 12;
    using Configuration = std::array<std::uint8_t, ReportLength>;

    SimController();  // factory settings
    explicit SimController(const Configuration& configuration);

    int GetFeature(std::uint8_t* buffer, std::size_t length);
    int SetFeature(const std::uint8_t* buffer, std::size_t length);

    // Bytes 2 to 37 as a read of command 0 returns them.
    const Configuration& CurrentConfiguration() const { return configuration_; }

    void SetTouchScript(std::vector<TouchSample> script);
    // A live touch, as the demo's pointer gives it: one new sample, and
    // while it is down a new one every LiveSamplePeriod, as a panel samples
    // by itself whoever reads it.
    void SetTouch(std::int16_t x, std::int16_t y, bool down);
    static constexpr std::chrono::milliseconds LiveSamplePeriod{10};
    // The same from a point of the screen (fractions of its width and
    // height), through the panel's wiring.
    void SetScreenTouch(double fx, double fy, bool down);
    void SetWiring(std::uint8_t wiring) { wiring_ = wiring; }
    std::uint8_t Wiring() const { return wiring_; }

    // Every report received is kept unless recording is off (it allocates).
    void SetRecording(bool on) { recording_ = on; }
    const std::vector<ReceivedReport>& Received() const { return received_; }
    void ClearReceived() { received_.clear(); }
    // Called for every report received, also while recording is off.
    void SetReportListener(std::function<void(const ReceivedReport&)> listener) {
        listener_ = std::move(listener);
    }

    static Configuration FactoryConfiguration();

private:
    void Record(ReceivedReport::Kind kind, const std::uint8_t* buffer, std::size_t length);
    void FillStatus(std::uint8_t* buffer);

    Configuration configuration_{};
    std::vector<TouchSample> script_;
    std::size_t scriptPosition_ = 0;
    int readsLeftInStep_ = 0;
    TouchSample current_{};
    std::uint8_t sampleCounter_ = 0;
    std::uint8_t wiring_ = 0;
    bool live_ = false;
    std::chrono::steady_clock::time_point lastLiveSample_{};
    bool recording_ = true;
    std::vector<ReceivedReport> received_;
    std::function<void(const ReceivedReport&)> listener_;
};

}  // namespace platform::sim
