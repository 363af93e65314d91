#pragma once

#include <optional>
#include <string>

namespace controller::check {

// The largest error a check may find and still pass: a share of the
// monitor's diagonal, or a number of pixels.
struct PassMark {
    double Value = 1.0;
    bool PercentOfDiagonal = true;
    bool operator==(const PassMark&) const = default;
};

// "1%" (of the diagonal) or "12" (pixels); nothing for anything else or a
// mark that is not above 0.
std::optional<PassMark> ParsePassMark(const std::string& text);

double PassMarkPixels(const PassMark& mark, int width, int height);

// "1% of the diagonal", "12 px".
std::string PassMarkText(const PassMark& mark);

}  // namespace controller::check
