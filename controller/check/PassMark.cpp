/*
 * Reads a pass mark from text, converts it to pixels for a monitor and writes it back as text.
 */
#include "controller/check/PassMark.h"

#include <cmath>
#include <cstdlib>

#include "controller/check/CheckNumbers.h"

namespace controller::check {

std::optional<PassMark> ParsePassMark(const std::string& text) {
    PassMark mark;
    std::string number = text;
    mark.PercentOfDiagonal = !number.empty() && number.back() == '%';
    if (mark.PercentOfDiagonal) {
        number.pop_back();
    }
    // On its own strtod would also take signs, exponents, hexadecimal and inf.
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos) {
        return std::nullopt;
    }
    char* end = nullptr;
    mark.Value = std::strtod(number.c_str(), &end);
    // Catches what the character test lets through: 1.2.3 stops at the second point, a lone point
    // converts nothing, and too many digits overflow.
    if (end != number.c_str() + number.size() || !std::isfinite(mark.Value) || mark.Value <= 0) {
        return std::nullopt;
    }
    return mark;
}

double PassMarkPixels(const PassMark& mark, int width, int height) {
    if (!mark.PercentOfDiagonal) {
        return mark.Value;
    }
    // For 1% of 1920 by 1080 this is 2202.9 * 1 / 100, about 22 px.
    return std::hypot(width, height) * mark.Value / 100;
}

std::string PassMarkText(const PassMark& mark) {
    return mark.PercentOfDiagonal ? Decimals(mark.Value, 2) + "% of the diagonal"
                                  : Decimals(mark.Value, 2) + " px";
}

}  // namespace controller::check
