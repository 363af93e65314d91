#pragma once

#include <string>
#include <vector>

namespace controller::check {

// One target of the accuracy check, in device pixels of its monitor.
struct CheckTarget {
    std::string Place;  // "top-left", ..., "centre"
    int X = 0;
    int Y = 0;
    bool operator==(const CheckTarget&) const = default;
};

// How far in from the edges the outer targets sit, of the width or height.
inline constexpr double TargetInset = 0.05;

// The round in the order it is shown: the corners and the middles of the
// edges clockwise from the top left, then the centre.
std::vector<CheckTarget> CheckTargets(int width, int height);

}  // namespace controller::check
