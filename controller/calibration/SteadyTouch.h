#pragma once

#include <cstdint>

namespace controller::calibration {

// When a touch counts as steady: the controller reports one and the same X
// and Y while its sample counter moves on twice. Any move starts the count
// again; so does a lift-off, which also notes the counter the next touch is
// measured from.
class SteadyTouch {
public:
    static constexpr std::int16_t SamplesNeeded = 2;

    // Waiting for a touch again.
    void Restart();
    // A reading without a touch.
    void Lifted(std::uint8_t counter) { lastCounter_ = counter; }
    // A reading with a touch; true once it is steady.
    bool Touched(std::int16_t x, std::int16_t y, std::uint8_t counter);

    // Steady samples still needed.
    std::int16_t StableCount() const { return stableCount_; }

private:
    std::int16_t stableCount_ = SamplesNeeded;
    std::int16_t lastX_ = 0;
    std::int16_t lastY_ = 0;
    std::uint8_t lastCounter_ = 0;
};

}  // namespace controller::calibration
