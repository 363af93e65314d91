#pragma once

#include <cstdint>

namespace ctlpanel::monitors {

// The turns in which each monitor asks to be touched, and which turn a touch
// belongs to. Times are milliseconds since the first turn began, counting
// only while the turns run.
//
// A turn is long enough to see the prompt and reach the screen at ease (a
// second or so), short enough that a desk of two is round in five seconds.
// A touch just after a turn changed was meant for the turn before: no hand
// answers a prompt within the allowance, but one that set off late lands
// there. The turns go round a few times before the wait gives up, as a
// calibration point gives up after twenty seconds.
struct TouchTurns {
    int Monitors = 0;
    std::int64_t TurnMs = 2500;
    std::int64_t AllowanceMs = 300;
    int Rounds = 3;

    // The monitor whose prompt shows at that time; -1 once the rounds are over.
    int ShownAt(std::int64_t ms) const;
    // The monitor a touch beginning at that time was meant for; -1 when none.
    int TouchedAt(std::int64_t ms) const;
    // The wait has given up: the last turn and its allowance are over.
    bool Over(std::int64_t ms) const;
};

}  // namespace ctlpanel::monitors
