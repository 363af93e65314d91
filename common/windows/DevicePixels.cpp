#include "common/windows/DevicePixels.h"

#include <cstdlib>

namespace common {

void UseDevicePixels() {
    // Qt 6 has no attribute for this any more; its environment is the one way.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    // A factor of the user's would scale the design again on top of the DPI.
    unsetenv("QT_SCALE_FACTOR");
    unsetenv("QT_SCREEN_SCALE_FACTORS");
}

}  // namespace common
