#pragma once

#include <QString>

namespace common {

// The width a window needs for a window manager to show its whole title:
// the text in the desktop's title font as the toolkit knows it (the
// application's font where the desktop names none), bold as title bars
// draw it, beside the icon and the three buttons a title bar carries, each
// about as wide as the bar is high, and the bar's own margins.
int TitleFitWidth(const QString& title);

}  // namespace common
