/*
 * Plain arithmetic in twips that places a form on its screen and sizes the support window around
 * its picture; neither function touches a widget or keeps state.
 */
#include "common/core/ScreenLayout.h"

#include "common/core/NumberText.h"

namespace common {

FormOrigin CenterFormOrigin(TwipSize screen, TwipSize window) {
    FormOrigin origin;
    // A screen 15360 high and a window 7200 high give 6528 - 3600 = 2928.
    origin.Top = RoundToInt32(screen.Height * 0.85) / 2 - RoundToInt32(window.Height) / 2;
    origin.Left = RoundToInt32(screen.Width) / 2 - RoundToInt32(window.Width) / 2;
    return origin;
}

SupportLayout LayOutSupport(const SupportDesign& d) {
    SupportLayout out;
    const double borderWidth = d.Window.Width - d.Inner.Width;
    const double borderHeight = d.Window.Height - d.Inner.Height;
    out.WindowWidth = borderWidth + d.Picture.Width + 2 * d.PictureLeft;
    // Of the five top margins, OkTop uses three and two remain below the button.
    out.WindowHeight = borderHeight + d.Picture.Height + 5 * d.PictureTop + d.Ok.Height;
    const double innerWidth = out.WindowWidth - borderWidth;
    out.OkTop = 3 * d.PictureTop + d.Picture.Height;
    out.OkLeft = (innerWidth - d.Ok.Width) / 2;
    return out;
}

}  // namespace common
