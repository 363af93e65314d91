#pragma once

#include <QPixmap>

namespace common {

// The programs' icon, 32 × 32 pixels: a touch screen under a fingertip.
QPixmap ProgramIcon();

}  // namespace common
