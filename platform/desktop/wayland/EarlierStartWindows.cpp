/*
 * Presents the earlier start's window as a list of at most one entry by talking to that start's
 * socket. First connects, reads the title line and keeps the connection open; Title and
 * BringToFront work only while it is. BringToFront sends the token, waits for the other side to
 * close and drops the connection, so First must run again before another round.
 */
#include "platform/desktop/wayland/EarlierStartWindows.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <utility>

#include "platform/desktop/wayland/ActivationToken.h"
#include "platform/desktop/wayland/ComeForwardSocket.h"

namespace platform::desktop {

namespace {

// An earlier start answers at once from its event loop; one that is stuck
// must not keep this one from ending.
constexpr int AnswerMilliseconds = 3000;

}  // namespace

EarlierStartWindows::EarlierStartWindows(std::string folder, std::string program, std::string appId)
    : folder_(std::move(folder)), program_(std::move(program)), appId_(std::move(appId)) {}

WindowId EarlierStartWindows::First() {
    // Dropped before anything can fail, so that a return of 0 leaves no older connection or title
    // behind.
    connection_.Reset();
    title_.clear();
    const std::string path = ComeForwardSocketPath(folder_, program_);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return 0;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    files::FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.Valid() ||
        ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return 0;
    }
    std::string line;
    // The title may come in pieces, and the time limit starts anew with each. Silence, an early
    // close or an error gives 0, as if there were no earlier start.
    while (line.find('\n') == std::string::npos && line.size() < 4096) {
        pollfd p{fd.Get(), POLLIN, 0};
        char buffer[256];
        if (::poll(&p, 1, AnswerMilliseconds) <= 0) {
            return 0;
        }
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n <= 0) {
            return 0;
        }
        line.append(buffer, static_cast<std::size_t>(n));
    }
    // Without a newline in the first 4096 bytes, substr takes all that was read.
    title_ = line.substr(0, line.find('\n'));
    connection_ = std::move(fd);
    return Earlier;
}

// The list ends after its one entry.
WindowId EarlierStartWindows::Next(WindowId /*window*/) {
    return 0;
}

WindowId EarlierStartWindows::Parent(WindowId /*window*/) {
    return 0;
}

std::string EarlierStartWindows::Title(WindowId window) {
    return window == Earlier && connection_.Valid() ? title_ : std::string();
}

void EarlierStartWindows::BringToFront(WindowId window) {
    if (window != Earlier || !connection_.Valid()) {
        return;
    }
    tokenError_.clear();
    const std::string token = ActivationTokenForThisStart(appId_, tokenError_);
    // Without a token the request still goes out, as the prefix and a newline, and the reason
    // stays in tokenError_.
    const std::string request = std::string(ComeForwardRequest) + token + "\n";
    if (::send(connection_.Get(), request.data(), request.size(), MSG_NOSIGNAL) ==
        static_cast<ssize_t>(request.size())) {
        // Closed once the earlier start has asked the compositor.
        pollfd p{connection_.Get(), POLLIN, 0};
        char byte = 0;
        // read returns 0 once the earlier start closes its end; bytes it may send before that are
        // thrown away. If it is stuck, poll gives up after 3000 ms.
        while (::poll(&p, 1, AnswerMilliseconds) > 0 && ::read(connection_.Get(), &byte, 1) > 0) {
        }
    }
    connection_.Reset();
}

}  // namespace platform::desktop
