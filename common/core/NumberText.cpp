#include "common/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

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
    // Keep only the longest prefix shaped like a number, so that no form
    // such as "inf" or a hex float gets in.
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
    // from_chars, unlike strtod, takes "." as the decimal point in every
    // locale, as the installation's codes are written.
    const char* first = compact.data();
    const char* last = compact.data() + end;
    const bool negative = *first == '-';
    if (*first == '+' || *first == '-') {
        ++first;
    }
    double value = 0.0;
    if (std::from_chars(first, last, value).ec == std::errc::result_out_of_range) {
        // Beyond a double either way: infinity or zero, as strtod gives.
        // Which way is seen from the exponent's sign, else from the digits
        // before the point.
        const std::string_view number(first, last);
        const std::size_t exponent = number.find('e');
        const bool small = exponent != std::string_view::npos
                               ? number.substr(exponent + 1).starts_with('-')
                               : number.substr(0, number.find('.')).find_first_not_of('0') ==
                                     std::string_view::npos;
        value = small ? 0.0 : HUGE_VAL;
    }
    return negative ? -value : value;
}

std::int16_t RoundToInt16(double value) {
    return RoundClamped<std::int16_t>(value);
}

std::int32_t RoundToInt32(double value) {
    return RoundClamped<std::int32_t>(value);
}

}  // namespace common
