/*
 * Turns a place on the screen into the raw reading a panel wired that way would give, and reads
 * the wiring bits from words of text. The bits are independent of each other, so they combine
 * freely.
 */
#include "platform/sim/PanelWiring.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace platform::sim {
namespace {

std::int16_t Raw(double fraction) {
    return static_cast<std::int16_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * 1023.0));
}

}  // namespace

RawPoint RawFromScreen(double fx, double fy, std::uint8_t wiring) {
    std::int16_t x = Raw(fx);
    std::int16_t y = Raw(fy);
    // Reversing mirrors within 0 to 1023: an fx of 0.25 becomes raw 256, and 767 once reversed.
    if ((wiring & wiring::XReversed) != 0) {
        x = static_cast<std::int16_t>(1023 - x);
    }
    if ((wiring & wiring::YReversed) != 0) {
        y = static_cast<std::int16_t>(1023 - y);
    }
    if ((wiring & wiring::Exchanged) != 0) {
        std::swap(x, y);
    }
    return {x, y};
}

bool ParseWiring(const std::string& text, std::uint8_t& wiring) {
    std::istringstream in(text);
    std::uint8_t result = 0;
    std::string word;
    bool any = false;
    while (in >> word) {
        any = true;
        if (word == "x-reversed") {
            result |= wiring::XReversed;
        } else if (word == "y-reversed") {
            result |= wiring::YReversed;
        } else if (word == "exchanged") {
            result |= wiring::Exchanged;
        } else if (word != "normal") {
            return false;
        }
    }
    if (!any) {
        return false;
    }
    // Written only once every word is known, so a failed parse leaves the caller's value alone.
    wiring = result;
    return true;
}

}  // namespace platform::sim
