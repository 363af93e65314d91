/*
 * Clamps stored values to a bar's range and decides whether Apply is enabled, as plain functions
 * that touch no widget.
 */
#include "autoapply/Editor.h"

#include <algorithm>

namespace autoapply {

int BarPosition(std::int32_t stored, const BarRange& bar) {
    return std::clamp<std::int32_t>(stored, bar.Minimum, bar.Maximum);
}

bool ApplyEnabled(const DoubleClickSettings& stored, const DoubleClickSettings& bars,
                  const DoubleClickSettings& shownLive) {
    return bars != stored || shownLive != stored;
}

}  // namespace autoapply
