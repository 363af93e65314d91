/*
 * Builds the socket path that both ends must share: "/run/x" and "app" give "/run/x/app.front".
 */
#include "platform/desktop/wayland/ComeForwardSocket.h"

namespace platform::desktop {

std::string ComeForwardSocketPath(const std::string& folder, const std::string& program) {
    return folder + "/" + program + ".front";
}

}  // namespace platform::desktop
