#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/sim/PanelFlaws.h"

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
    // Not 0: the controller answers none of these Reads gets, failing each
    // with this errno; the panel's reading stays the step's before.
    int Refusal = 0;
};

// A step in which the controller refuses reads gets with error.
inline TouchSample Refused(int error, int reads = 1) {
    TouchSample step;
    step.Reads = reads;
    step.Refusal = error;
    return step;
}

// A report the controller received, as it arrived. A get brings only the
// report ID and the length asked, so its bytes are the ID and zeros.
struct ReceivedReport {
    enum class Kind { Get, Set };
    Kind kind;
    std::vector<std::uint8_t> bytes;
};

// Where a controller keeps its settings beyond the process, told of every
// change; other programs on the same bus may change them too.
class SettingsKeeper {
public:
    virtual ~SettingsKeeper() = default;
    // A write of bytes first to last came in; held is the whole configuration
    // with it. Returns 0 when it is kept, or the errno that stopped it: the
    // controller then refuses the write and keeps what it had.
    virtual int Written(const std::array<std::uint8_t, 38>& held, std::size_t first,
                        std::size_t last) = 0;
    virtual void BackToFactory() = 0;

    // Asked before every get: what another program did since the last time.
    enum class Since { Nothing, Written, BackToFactory };
    virtual Since Check(std::array<std::uint8_t, 38>& kept) = 0;
};

// The controller's firmware: what it does with each feature report. Results
// are errno values, 0 for success, as a device node would give them.
class SimController {
public:
    static constexpr std::size_t ReportLength = 38;
    static constexpr std::size_t ActionLength = 12;
    using Configuration = std::array<std::uint8_t, ReportLength>;

    SimController();  // factory settings
    // Settings as shipped: a reset returns to them.
    explicit SimController(const Configuration& configuration);

    // A kernel hands the device only the report ID (byte 0) and the length
    // asked, never the command in byte 1, so every get has the same answer:
    // the one feature report, configuration in bytes 2 to 27 and 34 to 37,
    // the touch status in 28 to 33, cut to the length asked. Bytes past
    // answered keep what the caller had there.
    int GetFeature(std::uint8_t* buffer, std::size_t length, std::size_t& answered);
    int SetFeature(const std::uint8_t* buffer, std::size_t length);

    // Bytes 2 to 37 as the controller holds them; 28 to 33 are answered
    // from the touch status instead.
    const Configuration& CurrentConfiguration() const { return configuration_; }
    // Settings kept from an earlier run, in place of those it was shipped with.
    void RestoreSettings(const Configuration& configuration);
    void ResetToFactory();
    void SetSettingsKeeper(std::shared_ptr<SettingsKeeper> keeper) { keeper_ = std::move(keeper); }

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

    // How every touch, scripted or live, reads from now on; the noise starts
    // again from its seed.
    void SetFlaws(const PanelFlaws& flaws);
    const PanelFlaws& Flaws() const { return flaws_; }

    // What a feature-report exchange takes on the wire: a full-speed USB
    // control transfer, about DefaultTransferTime, during which the caller's
    // thread sleeps. One built in code answers at once, so tests that poll in
    // tight loops stay fast; the controllers of a scenario and those simctl
    // plugs in take DefaultTransferTime unless the scenario says otherwise.
    static constexpr std::chrono::microseconds DefaultTransferTime{1000};
    void SetTransferTime(std::chrono::microseconds time) { transferTime_ = time; }
    std::chrono::microseconds TransferTime() const { return transferTime_; }

    // The connector of the monitor the panel covers (DUMMY1, HDMI-1); empty
    // for the primary one.
    void SetMonitor(std::string connector) { monitor_ = std::move(connector); }
    const std::string& Monitor() const { return monitor_; }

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
    void NextSample();
    // A new sample of the touch in current_: its reading, through the flaws.
    void TakeSample();
    void Transfer() const;

    Configuration configuration_{};
    Configuration factory_{};
    std::shared_ptr<SettingsKeeper> keeper_;
    std::vector<TouchSample> script_;
    std::size_t scriptPosition_ = 0;
    int readsLeftInStep_ = 0;
    TouchSample current_{};
    int refusal_ = 0;
    std::uint8_t sampleCounter_ = 0;
    std::uint8_t wiring_ = 0;
    bool live_ = false;
    std::chrono::steady_clock::time_point lastLiveSample_{};
    PanelFlaws flaws_;
    std::mt19937 noise_{1};
    RawPoint reading_{};
    // The false touch after a live lift-off: when it starts and ends.
    std::chrono::steady_clock::time_point bounceFrom_{};
    std::chrono::steady_clock::time_point bounceUntil_{};
    bool bouncing_ = false;
    std::chrono::microseconds transferTime_{0};
    std::string monitor_;
    bool recording_ = true;
    std::vector<ReceivedReport> received_;
    std::function<void(const ReceivedReport&)> listener_;
};

}  // namespace platform::sim
