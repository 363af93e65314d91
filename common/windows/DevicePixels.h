#pragma once

namespace common {

// Before the application object is made: the windows are laid out in device
// pixels, with twips following the screen's logical DPI, so the toolkit must
// not scale them a second time (Qt 6 would draw a 1920-pixel screen as 1280
// at 144 DPI).
void UseDevicePixels();

}  // namespace common
