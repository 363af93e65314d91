/*
 * Turns elapsed milliseconds into a turn number by division and into a monitor index by remainder,
 * keeping no state between calls.
 */
#include "ctlpanel/monitors/TouchTurns.h"

namespace ctlpanel::monitors {
namespace {

std::int64_t TurnCount(const TouchTurns& t) {
    return static_cast<std::int64_t>(t.Monitors) * t.Rounds;
}

}  // namespace

int TouchTurns::ShownAt(std::int64_t ms) const {
    if (Monitors <= 0 || TurnMs <= 0 || ms < 0) {
        return -1;
    }
    const std::int64_t turn = ms / TurnMs;
    return turn < TurnCount(*this) ? static_cast<int>(turn % Monitors) : -1;
}

int TouchTurns::TouchedAt(std::int64_t ms) const {
    if (Monitors <= 0 || TurnMs <= 0 || ms < 0 || Over(ms)) {
        return -1;
    }
    std::int64_t turn = ms / TurnMs;
    if (turn > 0 && ms % TurnMs < AllowanceMs) {
        --turn;
    }
    return static_cast<int>(turn % Monitors);
}

bool TouchTurns::Over(std::int64_t ms) const {
    // Two monitors with the defaults give 2 * 3 * 2500 + 300 = 15300 ms; from 15000 ms no prompt
    // shows, but a touch still counts for the last turn.
    return ms >= TurnCount(*this) * TurnMs + AllowanceMs;
}

}  // namespace ctlpanel::monitors
