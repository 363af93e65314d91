/*
 * Plays the firmware of a touch controller that is polled through feature reports. A get merges
 * the kept configuration with the touch state of the moment; a set changes one section of the
 * configuration. Touches come from a script that moves on with the gets, or live from SetTouch,
 * and current_ holds the place before flaws while reading_ holds it after. TakeSample has to
 * follow a change of current_ or of the flaws, or reading_ goes stale. An optional keeper shares
 * settings with other programs that use the controller.
 */
#include "platform/sim/SimController.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/sim/PanelWiring.h"

namespace platform::sim {
namespace {

constexpr std::uint8_t CalibrationActionCommand = 129;
constexpr std::uint8_t ToneTestCommand = 130;

// The byte ranges each write command may change; nothing else is taken from a write.
struct Section {
    std::uint8_t command;
    std::size_t first;
    std::size_t last;
};
// Both ends are included. Byte 22 and those from 28 on lie in no range, so no write can change
// them.
constexpr Section WritableSections[] = {
    {1, 2, 14},   // calibration
    {2, 15, 15},  // power-down time
    {3, 16, 21},  // button mode, right-button function and timing
    {4, 23, 27},  // feedback sound, tone, duration
};

// What a controller keeps of a configuration: not the report ID and command,
// nor the bytes where a get carries the touch status.
SimController::Configuration Kept(SimController::Configuration c) {
    c[0] = c[1] = 0;
    std::fill(c.begin() + 28, c.begin() + 34, 0);
    return c;
}

void Put16(SimController::Configuration& c, std::size_t at, std::int16_t v) {
    c[at] = static_cast<std::uint8_t>(v & 0xff);
    c[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xff);
}

}  // namespace

SimController::SimController() : SimController(FactoryConfiguration()) {}

// factory_ copies the cleaned configuration_, so configuration_ has to be declared before it in
// the class.
SimController::SimController(const Configuration& configuration)
    : configuration_(Kept(configuration)), factory_(configuration_) {}

void SimController::RestoreSettings(const Configuration& configuration) {
    configuration_ = Kept(configuration);
}

void SimController::ResetToFactory() {
    configuration_ = factory_;
    if (keeper_) {
        keeper_->BackToFactory();
    }
}

SimController::Configuration SimController::FactoryConfiguration() {
    Configuration c{};
    Put16(c, 2, 40);    // left
    Put16(c, 4, 512);   // centre x
    Put16(c, 6, 983);   // right
    Put16(c, 8, 40);    // top
    Put16(c, 10, 512);  // centre y
    Put16(c, 12, 983);  // bottom
    c[14] = 0;          // direction
    c[15] = 6;          // power down after 60 s
    c[16] = 4;          // drag and drop
    c[17] = 1;          // right-button function on
    c[18] = 1;          // automatic right button
    c[19] = 3;          // on after 2 s
    c[20] = 3;          // off after 2 s
    c[21] = 1;          // beep
    c[22] = 0x5a;       // firmware's own
    c[23] = 2;          // touch down only
    Put16(c, 24, 1000);
    Put16(c, 26, 30);
    // The firmware's own bytes after the touch status; the program must send them back untouched.
    const std::uint8_t tail[] = {0x13, 0x37, 0xc0, 0xde};
    std::memcpy(&c[34], tail, sizeof tail);
    return c;
}

void SimController::Record(ReceivedReport::Kind kind, const std::uint8_t* buffer,
                           std::size_t length) {
    if (!recording_ && !listener_) {
        return;
    }
    ReceivedReport report{kind, {}};
    // A get brings in only its report ID, so the rest is recorded as zeros rather than as
    // leftovers of the caller's buffer. Callers have made sure that length is not 0.
    if (kind == ReceivedReport::Kind::Get) {
        report.bytes.assign(length, 0);
        report.bytes[0] = buffer[0];
    } else {
        report.bytes.assign(buffer, buffer + length);
    }
    if (listener_) {
        listener_(report);
    }
    if (recording_) {
        received_.push_back(std::move(report));
    }
}

// The request is recorded and its transfer time spent before anything but a missing or empty
// buffer is refused. The keeper is asked ahead of the answer, so settings written by another
// program appear in this very report.
int SimController::GetFeature(std::uint8_t* buffer, std::size_t length, std::size_t& answered) {
    answered = 0;
    if (buffer == nullptr || length == 0) {
        return EINVAL;
    }
    Record(ReceivedReport::Kind::Get, buffer, length);
    Transfer();
    if (buffer[0] != 0) {
        return EPIPE;  // no such report: the device stalls the request
    }
    if (keeper_) {
        // One controller, however many programs reach it: their writes show.
        Configuration kept{};
        switch (keeper_->Check(kept)) {
            case SettingsKeeper::Since::Written:
                configuration_ = Kept(kept);
                break;
            case SettingsKeeper::Since::BackToFactory:
                configuration_ = factory_;
                break;
            case SettingsKeeper::Since::Nothing:
                break;
        }
    }
    // Has to come before the refusal check, since a script step may set or lift the refusal for
    // this get.
    NextSample();
    if (refusal_ != 0) {
        return refusal_;
    }
    Configuration report = configuration_;
    report[28] = static_cast<std::uint8_t>(reading_.X & 0xff);
    report[29] = static_cast<std::uint8_t>((reading_.X >> 8) & 0xff);
    report[30] = static_cast<std::uint8_t>(reading_.Y & 0xff);
    report[31] = static_cast<std::uint8_t>((reading_.Y >> 8) & 0xff);
    // During a false touch current_.Down is false, so bouncing_ must count as down too.
    report[32] = current_.Down || bouncing_ ? current_.DownByte : 0;
    report[33] = sampleCounter_;
    answered = std::min(length, ReportLength);
    std::memcpy(buffer, report.data(), answered);
    return 0;
}

int SimController::SetFeature(const std::uint8_t* buffer, std::size_t length) {
    if (buffer == nullptr || length == 0) {
        return EINVAL;
    }
    Record(ReceivedReport::Kind::Set, buffer, length);
    Transfer();
    if (buffer[0] != 0) {
        return EPIPE;
    }
    const std::uint8_t command = buffer[1];
    if (command == CalibrationActionCommand || command == ToneTestCommand) {
        return length == ActionLength ? 0 : EPIPE;
    }
    for (const Section& section : WritableSections) {
        if (section.command == command) {
            if (length != ReportLength) {
                return EPIPE;
            }
            // The section is laid over a copy and adopted only after the keeper has accepted it,
            // so a failed store leaves the settings unchanged. Command 2 takes 15 - 15 + 1 = 1
            // byte.
            Configuration written = configuration_;
            std::memcpy(written.data() + section.first, buffer + section.first,
                        section.last - section.first + 1);
            if (keeper_ && keeper_->Written(written, section.first, section.last) != 0) {
                return EIO;
            }
            configuration_ = written;
            return 0;
        }
    }
    return EPIPE;
}

void SimController::Transfer() const {
    if (transferTime_.count() > 0) {
        std::this_thread::sleep_for(transferTime_);
    }
}

void SimController::SetFlaws(const PanelFlaws& flaws) {
    flaws_ = flaws;
    // Restarts the noise, so equal flaws give the same run of noise again.
    noise_.seed(flaws.NoiseSeed);
    TakeSample();
}

void SimController::TakeSample() {
    int noiseX = 0;
    int noiseY = 0;
    if (flaws_.NoiseAmplitude > 0) {
        // Modulo rather than a standard distribution, whose draws differ
        // between libraries: a seed gives the same samples everywhere.
        const auto span = static_cast<std::uint32_t>(2 * flaws_.NoiseAmplitude + 1);
        // An amplitude of 3 gives a span of 7: the remainder runs from 0 to 6 and the noise from
        // -3 to 3. X draws before Y, an order that must stay for a seed to give the same samples.
        noiseX = static_cast<int>(noise_() % span) - flaws_.NoiseAmplitude;
        noiseY = static_cast<int>(noise_() % span) - flaws_.NoiseAmplitude;
    }
    reading_ = FlawedReading({current_.X, current_.Y}, flaws_, noiseX, noiseY);
}

void SimController::SetTouchScript(std::vector<TouchSample> script) {
    script_ = std::move(script);
    scriptPosition_ = 0;
    readsLeftInStep_ = 0;
    refusal_ = 0;
    bounceFrom_ = bounceUntil_ = {};
    bouncing_ = false;
}

void SimController::SetTouch(std::int16_t x, std::int16_t y, bool down) {
    // Worked out before current_ is overwritten. A second lift in a row is not a lift-off and
    // leaves a waiting bounce in place.
    const bool lifted = live_ && current_.Down && !down;
    script_.clear();
    refusal_ = 0;
    current_ = TouchSample{x, y, down, 1, 1, 1};
    ++sampleCounter_;
    live_ = true;
    const auto now = std::chrono::steady_clock::now();
    lastLiveSample_ = now;
    bouncing_ = false;
    if (lifted && flaws_.BounceLength.count() > 0) {
        bounceFrom_ = now + flaws_.BounceAfter;
        bounceUntil_ = bounceFrom_ + flaws_.BounceLength;
    } else if (down) {
        bounceFrom_ = bounceUntil_ = {};
    }
    TakeSample();
}

void SimController::SetScreenTouch(double fx, double fy, bool down) {
    const RawPoint raw = RawFromScreen(fx, fy, wiring_);
    SetTouch(raw.X, raw.Y, down);
}

// Runs once per get that reaches it. A step with Reads 3 serves three gets, and one with Reads
// below 1 serves one; after the last step its state stays. A refusing step leaves current_ and the
// counter alone, so the touch stays where it was.
void SimController::NextSample() {
    if (readsLeftInStep_ == 0 && scriptPosition_ < script_.size()) {
        const TouchSample& step = script_[scriptPosition_++];
        readsLeftInStep_ = step.Reads > 0 ? step.Reads : 1;
        refusal_ = step.Refusal;
        if (refusal_ == 0) {
            current_ = step;
            sampleCounter_ = static_cast<std::uint8_t>(sampleCounter_ + step.CounterStep);
            TakeSample();
        }
    }
    if (readsLeftInStep_ > 0) {
        --readsLeftInStep_;
    }
    if (!live_) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const bool bouncing = !current_.Down && now >= bounceFrom_ && now < bounceUntil_;
    if (bouncing != bouncing_) {
        // The false touch starts and ends with samples of their own.
        bouncing_ = bouncing;
        ++sampleCounter_;
        lastLiveSample_ = now;
        TakeSample();
    } else if (current_.Down || bouncing_) {
        // Only whole periods count and the clock moves on by just those, so the remainder is not
        // lost: a get 2.5 periods after the last sample adds 2 and keeps half a period for next
        // time. The counter wraps from 255 to 0.
        const auto due = (now - lastLiveSample_) / LiveSamplePeriod;
        if (due > 0) {
            sampleCounter_ = static_cast<std::uint8_t>(sampleCounter_ + due);
            lastLiveSample_ += due * LiveSamplePeriod;
            TakeSample();
        }
    }
}

}  // namespace platform::sim
