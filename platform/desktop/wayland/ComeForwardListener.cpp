/*
 * Listens on a Unix socket for later starts and serves them one at a time. The constructor binds
 * and listens, and leaves listening_ invalid when a step fails; Take accepts one connection, sends
 * the title and reads an "activate TOKEN" line before a deadline. The open connection goes out
 * with the request, because its closing tells the other side that the work is done.
 */
#include "platform/desktop/wayland/ComeForwardListener.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "platform/desktop/wayland/ComeForwardSocket.h"

namespace platform::desktop {

namespace {

bool Address(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

ComeForwardListener::ComeForwardListener(const std::string& folder, const std::string& program,
                                         std::string title)
    : path_(ComeForwardSocketPath(folder, program)), title_(std::move(title)) {
    sockaddr_un address{};
    if (!Address(path_, address)) {
        return;
    }
    // Non-blocking, so that accept4 returns at once when no start waits. The accepted connection
    // does block, and poll bounds the wait before each read.
    files::FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.Valid()) {
        return;
    }
    ::unlink(path_.c_str());
    // bind fails on a path that already exists, hence the unlink before it.
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd.Get(), 4) != 0) {
        return;
    }
    listening_ = std::move(fd);
}

ComeForwardListener::~ComeForwardListener() {
    if (listening_.Valid()) {
        ::unlink(path_.c_str());
    }
}

std::optional<ComeForwardListener::Request> ComeForwardListener::Take(
    std::chrono::milliseconds within) {
    if (!listening_.Valid()) {
        return std::nullopt;
    }
    files::FileDescriptor connection(::accept4(listening_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!connection.Valid()) {
        return std::nullopt;
    }
    const std::string hello = title_ + "\n";
    if (::send(connection.Get(), hello.data(), hello.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(hello.size())) {
        return std::nullopt;
    }
    std::string line;
    const auto until = std::chrono::steady_clock::now() + within;
    // The deadline covers the whole line, so a peer that sends single bytes cannot stretch it. The
    // size check ends the loop when no newline comes: at most 4095 + 256 bytes are ever held.
    while (line.find('\n') == std::string::npos && line.size() < 4096) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        pollfd p{connection.Get(), POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            return std::nullopt;
        }
        char buffer[256];
        const ssize_t n = ::read(connection.Get(), buffer, sizeof buffer);
        if (n <= 0) {
            return std::nullopt;
        }
        line.append(buffer, static_cast<std::size_t>(n));
    }
    const std::string prefix = ComeForwardRequest;
    if (line.rfind(prefix, 0) != 0) {
        return std::nullopt;
    }
    Request request;
    // In "activate abc" the prefix takes 9 characters and the newline stands at 12, so 3 are
    // taken. With the newline right after the prefix the token is empty, which is still a valid
    // request.
    request.token = line.substr(prefix.size(), line.find('\n') - prefix.size());
    request.connection = std::move(connection);
    return request;
}

}  // namespace platform::desktop
