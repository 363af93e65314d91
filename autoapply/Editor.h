#pragma once

#include <cstdint>

#include "autoapply/DoubleClick.h"

namespace autoapply {

struct BarRange {
    int Minimum = 0;
    int Maximum = 0;
    int LargeChange = 1;
    int SmallChange = 1;
};

inline constexpr BarRange SpeedBar{100, 900, 50, 1};
inline constexpr BarRange SizeBar{0, 64, 5, 1};

// A stored value the bar cannot show is shown at the nearest end of the bar,
// so the bar differs from the stored value and Apply offers to store what is
// shown. Nothing is stored until the user applies.
int BarPosition(std::int32_t stored, const BarRange& bar);

// Apply is offered when the bars or the live settings shown differ from the
// stored settings.
bool ApplyEnabled(const DoubleClickSettings& stored, const DoubleClickSettings& bars,
                  const DoubleClickSettings& shownLive);

}  // namespace autoapply
