#pragma once

#include <QPixmap>

namespace common {

// The programs' icon, 32 × 32 pixels: a touch screen under a fingertip.
// Drawn once per process; every window shares that one picture.
QPixmap ProgramIcon();

}  // namespace common
