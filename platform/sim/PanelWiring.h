#pragma once

#include <cstdint>
#include <string>

namespace platform::sim {

// How a simulated panel is wired, in the bits a calibration finds:
// 1 raw X runs right to left, 2 raw Y runs bottom to top, 4 raw X follows
// the screen's vertical (the reversals are of the screen's axes, before the
// exchange).
namespace wiring {
inline constexpr std::uint8_t XReversed = 1;
inline constexpr std::uint8_t YReversed = 2;
inline constexpr std::uint8_t Exchanged = 4;
}  // namespace wiring

struct RawPoint {
    std::int16_t X = 0;
    std::int16_t Y = 0;
    bool operator==(const RawPoint&) const = default;
};

// A point of the screen, as fractions of its width and height from the top
// left (clamped to 0 to 1), in the panel's raw range 0 to 1023.
RawPoint RawFromScreen(double fx, double fy, std::uint8_t wiring);

// "normal", or any of "x-reversed", "y-reversed", "exchanged" separated by
// spaces; false on any other word.
bool ParseWiring(const std::string& text, std::uint8_t& wiring);

}  // namespace platform::sim
