#include "common/Twips.h"

#include "common/NumberText.h"

namespace common {

int TwipsToPixels(double twips, double twipsPerPixel) {
    return RoundToInt32(twips / twipsPerPixel);
}

}  // namespace common
