/*
 * Finds out how the panel is mounted by reducing four readings to a code of low and high halves
 * and looking it up. If the code is unknown, X and Y are exchanged and the lookup is tried once
 * more. Recognised readings are then turned in place, so later calculations can assume screen
 * orientation.
 */
#include "controller/calibration/PanelDirection.h"

#include <array>

#include "common/core/SwapValues.h"

namespace controller::calibration {
namespace {

// A code's index is its direction value, built from the reversal bits, so the order must stay. In
// entry 1 the top left reads high X and low Y, which means X alone is reversed.
constexpr std::array<std::string_view, 4> KnownCodes = {"00101101", "10000111", "01111000",
                                                        "11010010"};
constexpr std::uint8_t XReversed = 1;
constexpr std::uint8_t YReversed = 2;
constexpr std::uint8_t Exchanged = 4;

std::size_t FirstSlot(std::int32_t mode) {
    return mode == EdgeMode ? 5 : 1;
}

char Level(std::int16_t value) {
    return value < 512 ? '0' : '1';
}

// The reversal bits describe the axes after the exchange.
void TurnReversedAxes(std::int16_t& x, std::int16_t& y, std::uint8_t direction) {
    if ((direction & YReversed) != 0) {
        y = static_cast<std::int16_t>(1023 - y);
    }
    if ((direction & XReversed) != 0) {
        x = static_cast<std::int16_t>(1023 - x);
    }
}

}  // namespace

std::string DirectionCode(const Readings& r, std::int32_t mode) {
    const auto& x = r.SampleX;
    const auto& y = r.SampleY;
    if (mode == EdgeMode) {
        // Corners are pieced together from edge points: the top left takes X from the left point 8
        // and Y from the top point 5.
        return {Level(x[8]), Level(y[5]), Level(x[6]), Level(y[5]),
                Level(x[6]), Level(y[7]), Level(x[8]), Level(y[7])};
    }
    return {Level(x[1]), Level(y[1]), Level(x[2]), Level(y[2]),
            Level(x[3]), Level(y[3]), Level(x[4]), Level(y[4])};
}

std::uint8_t MatchDirectionCode(std::string_view code) {
    for (std::size_t i = 0; i < KnownCodes.size(); ++i) {
        if (code == KnownCodes[i]) {
            return static_cast<std::uint8_t>(i);
        }
    }
    return NoDirection;
}

DirectionResult OrientReadings(Readings& r, std::int32_t mode) {
    const std::size_t first = FirstSlot(mode);
    DirectionResult result;
    result.First = DirectionCode(r, mode);
    std::uint8_t d = MatchDirectionCode(result.First);
    if (d == NoDirection) {
        for (std::size_t i = first; i < first + 4; ++i) {
            common::SwapValues(r.SampleX[i], r.SampleY[i]);
        }
        result.Second = DirectionCode(r, mode);
        const std::uint8_t e = MatchDirectionCode(result.Second);
        if (e == NoDirection) {
            return result;
        }
        // The match is 0 to 3, so adding 4 just sets the exchange bit: match 1 becomes direction
        // 5.
        d = static_cast<std::uint8_t>(e + Exchanged);
    }
    result.Recognised = true;
    result.Direction = d;
    // The exchange has already been done at this point, so only the reversals remain.
    for (std::size_t i = first; i < first + 4; ++i) {
        TurnReversedAxes(r.SampleX[i], r.SampleY[i], d);
    }
    return result;
}

void OrientReading(std::int16_t& x, std::int16_t& y, std::uint8_t direction) {
    if ((direction & Exchanged) != 0) {
        common::SwapValues(x, y);
    }
    TurnReversedAxes(x, y, direction);
}

std::string IncorrectDirectionText(const DirectionResult& result) {
    return "Incorrect Panel Direction! (" + result.First + "-" + result.Second + ")\r\n\r\n" +
           "Please checkout the pinout of your touch panel.";
}

}  // namespace controller::calibration
