#pragma once

#include <string>

#include "platform/desktop/PanelMapping.h"

namespace controller::monitor {

// "0.5 0 0.5 / 0 1 0 / 0 0 1": row by row, as xinput takes the values.
std::string MatrixText(const platform::desktop::Matrix& matrix);

}  // namespace controller::monitor
