#pragma once

#include <QRect>

class QWidget;

namespace common {

// Twips per pixel of the screen the widget is on (the primary one before it
// has one).
double TwipsPerPixelOf(const QWidget& widget);

// A rectangle given in twips, in pixels of the widget's screen.
QRect TwipsRect(const QWidget& widget, double left, double top, double width, double height);

// Places the window by CenterFormOrigin from the screen's real size; the top
// edge is set first, then the left.
void CenterForm(QWidget& window);

// Makes the window cover its screen (the primary one before it has one).
// Without a window manager only the geometry covers it; with one, the
// full-screen state keeps panels off it, on the monitor the window is on.
void CoverScreen(QWidget& window);

// Centres imgIcon inside the inner area of picIcon. The unrounded twip
// offsets are kept on imgIcon as the properties "twipsTop" and "twipsLeft".
void CenterIcon(QWidget& window);

}  // namespace common
