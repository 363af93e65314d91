/*
 * Counts down new samples at one unchanged position; Restart leaves lastCounter_ alone, so the
 * counter noted at lift-off remains the base for the next touch.
 */
#include "controller/calibration/SteadyTouch.h"

namespace controller::calibration {

void SteadyTouch::Restart() {
    stableCount_ = SamplesNeeded;
    lastX_ = 0;
    lastY_ = 0;
}

bool SteadyTouch::Touched(std::int16_t x, std::int16_t y, std::uint8_t counter) {
    if (x == lastX_ && y == lastY_) {
        // Polling can return the same sample twice, which must not count as two.
        if (counter != lastCounter_) {
            lastCounter_ = counter;
            --stableCount_;
        }
        return stableCount_ <= 0;
    }
    lastX_ = x;
    lastY_ = y;
    stableCount_ = SamplesNeeded;
    return false;
}

}  // namespace controller::calibration
