/*
 * Converts twips to whole pixels: at 15 twips per pixel, 100 gives 7.
 */
#include "common/core/Twips.h"

#include "common/core/NumberText.h"

namespace common {

int TwipsToPixels(double twips, double twipsPerPixel) {
    return RoundToInt32(twips / twipsPerPixel);
}

}  // namespace common
