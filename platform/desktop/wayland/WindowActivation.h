#pragma once

#include <string>

class QWindow;

namespace platform::desktop {

// Asks the compositor to activate the window with a token another client
// got (xdg-activation), on the connection the window's surface belongs to.
// False where the window is not on Wayland or the compositor gives no
// activation; the caller then marks the window urgent instead.
bool ActivateWithToken(QWindow& window, const std::string& token);

}  // namespace platform::desktop
