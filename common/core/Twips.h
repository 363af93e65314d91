#pragma once

namespace common {

// Window geometry is kept in twips, 1/1440 inch, whatever the screen.
inline constexpr double TwipsPerInch = 1440.0;

inline double TwipsPerPixel(double logicalDpi) {
    return TwipsPerInch / logicalDpi;
}

// Whole pixels for a twip value, halves to even as every conversion here.
int TwipsToPixels(double twips, double twipsPerPixel);

inline double PixelsToTwips(double pixels, double twipsPerPixel) {
    return pixels * twipsPerPixel;
}

}  // namespace common
