#pragma once

#include <cstdint>

namespace common {

// Sizes and positions in twips.
struct TwipSize {
    double Width = 0;
    double Height = 0;
};

struct FormOrigin {
    std::int32_t Top = 0;
    std::int32_t Left = 0;
    bool operator==(const FormOrigin&) const = default;
};

// Centred across, and centred in the upper 85 % of the height so the window
// sits a little above the middle. Each operand is halved on its own before
// the subtraction; no bound keeps a tall window on the screen.
FormOrigin CenterFormOrigin(TwipSize screen, TwipSize window);

// Offset of a picture inside its frame's inner size; halves are kept.
inline double CenterIconOffset(double inner, double picture) {
    return (inner - picture) / 2;
}

// The support window grown around its picture: a margin of the picture's
// left offset on either side, and the button below the picture.
struct SupportLayout {
    double WindowWidth = 0;
    double WindowHeight = 0;
    double OkTop = 0;
    double OkLeft = 0;
};

struct SupportDesign {
    TwipSize Window;  // outer size
    TwipSize Inner;   // inside the border
    double PictureLeft = 0;
    double PictureTop = 0;
    TwipSize Picture;
    TwipSize Ok;
};

SupportLayout LayOutSupport(const SupportDesign& design);

}  // namespace common
