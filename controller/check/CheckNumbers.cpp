/*
 * Formats a number as text with a decimal point in any locale, rounded to the given places and
 * without trailing zeros.
 */
#include "controller/check/CheckNumbers.h"

#include <cmath>

namespace controller::check {

std::string Decimals(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) {
        rounded = 0;  // no "-0"
    }
    // Digits by hand: printf's decimal point follows the C locale only.
    const bool negative = rounded < 0;
    const auto units = static_cast<long long>(std::llround(std::fabs(rounded) * scale));
    const auto factor = static_cast<long long>(std::llround(scale));
    std::string text = std::to_string(units / factor);
    long long fraction = units % factor;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        // The remainder loses its leading zeros: 3.05 at two decimals gives 305 units, so fraction
        // is 5 and must be padded to "05".
        digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
        while (digits.back() == '0') {
            digits.pop_back();
        }
        text += "." + digits;
    }
    return negative ? "-" + text : text;
}

}  // namespace controller::check
