#include "controller/check/CheckTargets.h"

#include <cmath>

namespace controller::check {

std::vector<CheckTarget> CheckTargets(int width, int height) {
    // As many pixels outside the target on the right or at the bottom as on
    // the left or at the top.
    const int inX = static_cast<int>(std::lround(width * TargetInset));
    const int inY = static_cast<int>(std::lround(height * TargetInset));
    const int left = inX, right = width - 1 - inX, midX = (width - 1) / 2;
    const int top = inY, bottom = height - 1 - inY, midY = (height - 1) / 2;
    return {
        {"top-left", left, top},         {"top", midX, top},
        {"top-right", right, top},       {"right", right, midY},
        {"bottom-right", right, bottom}, {"bottom", midX, bottom},
        {"bottom-left", left, bottom},   {"left", left, midY},
        {"centre", midX, midY},
    };
}

}  // namespace controller::check
