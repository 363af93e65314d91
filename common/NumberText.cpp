#include "common/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace common {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

template <typename Int>
Int RoundClamped(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // nearbyint follows the default rounding mode, which sends halves to even.
    const double rounded = std::nearbyint(value);
    if (rounded <= static_cast<double>(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    if (rounded >= static_cast<double>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(rounded);
}

}  // namespace

double NumberAtStart(std::string_view text) {
    std::string compact;
    for (char c : text) {
        if (!IsBlank(c)) {
            compact += c;
        }
    }
    // Keep only the longest prefix shaped like a number, so strtod cannot
    // pick up forms such as "inf" or hex floats.
    std::size_t end = 0;
    if (end < compact.size() && (compact[end] == '+' || compact[end] == '-')) {
        ++end;
    }
    std::size_t digits = 0;
    while (end < compact.size() && IsDigit(compact[end])) {
        ++end;
        ++digits;
    }
    if (end < compact.size() && compact[end] == '.') {
        ++end;
        while (end < compact.size() && IsDigit(compact[end])) {
            ++end;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0.0;
    }
    if (end < compact.size() && (compact[end] == 'e' || compact[end] == 'E' ||
                                 compact[end] == 'd' || compact[end] == 'D')) {
        std::size_t exponent = end + 1;
        if (exponent < compact.size() && (compact[exponent] == '+' || compact[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < compact.size() && IsDigit(compact[exponent])) {
            compact[end] = 'e';
            end = exponent;
            while (end < compact.size() && IsDigit(compact[end])) {
                ++end;
            }
        }
    }
    const std::string number = compact.substr(0, end);
    return std::strtod(number.c_str(), nullptr);
}

std::int16_t RoundToInt16(double value) {
    return RoundClamped<std::int16_t>(value);
}

std::int32_t RoundToInt32(double value) {
    return RoundClamped<std::int32_t>(value);
}

}  // namespace common
