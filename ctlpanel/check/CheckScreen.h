#pragma once

#include "platform/desktop/Monitor.h"

class QScreen;

namespace ctlpanel::check {

// The screen the accuracy check is shown on where the panel's own monitor
// cannot be told (a desk of one, or no desktop to ask): the primary one.
QScreen* CheckScreen();

// The screen as the check measures it: its place and size in device pixels,
// and its physical size where the window system knows it.
platform::desktop::Monitor MonitorOfScreen(const QScreen& screen);

}  // namespace ctlpanel::check
