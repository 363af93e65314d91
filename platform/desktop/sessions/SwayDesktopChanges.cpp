/*
 * Subscribes to sway's output and input events and reports whether some have arrived. The
 * constructor takes over the connection once sway accepts the subscription; the owner then waits
 * on Fd() and calls Drain(), which collects bytes in pending_ and cuts whole messages off its
 * front.
 */
#include "platform/desktop/sessions/SwayDesktopChanges.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <optional>

#include "platform/desktop/sessions/SwayIpc.h"

namespace platform::desktop {

namespace {

constexpr std::uint32_t Subscribe = 2;
constexpr std::size_t HeaderSize = 14;
// Event types have the top bit set: output 1, input 21.
constexpr std::uint32_t OutputEvent = 0x80000001u;
constexpr std::uint32_t InputEvent = 0x80000015u;

}  // namespace

SwayDesktopChanges::SwayDesktopChanges(const std::string& socket) {
    SwayIpc ipc(socket);
    const std::optional<std::string> reply =
        ipc.Ask(static_cast<SwayIpc::Type>(Subscribe), R"(["output","input"])");
    if (reply && reply->find("true") != std::string::npos) {
        fd_ = ipc.Release();
    }
}

bool SwayDesktopChanges::Drain() {
    if (!fd_.Valid()) {
        return false;
    }
    char buffer[4096];
    // MSG_DONTWAIT keeps a call with nothing to read from blocking; 0 bytes mean that sway closed
    // the connection.
    const ssize_t n = ::recv(fd_.Get(), buffer, sizeof buffer, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
        fd_.Reset();
        return false;
    }
    if (n > 0) {
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
    bool changed = false;
    while (pending_.size() >= HeaderSize) {
        std::uint32_t length = 0;
        std::uint32_t type = 0;
        // The length follows the 6 magic bytes, and the type follows the length. A length of 20
        // makes a message of 34 bytes; with 30 of them here it stays in pending_ for a later call.
        std::memcpy(&length, pending_.data() + 6, 4);
        std::memcpy(&type, pending_.data() + 10, 4);
        if (pending_.size() < HeaderSize + length) {
            break;
        }
        changed = changed || type == OutputEvent || type == InputEvent;
        pending_.erase(0, HeaderSize + length);
    }
    return changed;
}

}  // namespace platform::desktop
