/*
 * Speaks sway's IPC over a Unix stream socket. The constructor connects, or leaves fd_ invalid
 * with the reason in error_; Ask then frames a request, sends it and reads one framed reply. An
 * exchange that fails midway drops the connection, since the rest of a half-read reply would be
 * taken for the next header. Later calls to Ask then return nothing at once.
 */
#include "platform/desktop/sessions/SwayIpc.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace platform::desktop {

namespace {

constexpr char Magic[] = {'i', '3', '-', 'i', 'p', 'c'};
// 6 magic bytes, a 4-byte length and a 4-byte type, both in the machine's byte order: 14 in all.
constexpr std::size_t HeaderSize = sizeof Magic + 8;
// sway answers at once; one that hangs must not hang the program.
constexpr int ReplyMilliseconds = 5000;

bool ReadExactly(int fd, char* into, std::size_t size) {
    std::size_t got = 0;
    // A stream may hand over a message in pieces, so reading goes on until size is reached. The
    // time limit holds for each wait, not for the whole; a size of 0 succeeds without touching the
    // socket.
    while (got < size) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, ReplyMilliseconds) <= 0) {
            return false;
        }
        const ssize_t n = ::read(fd, into + got, size - got);
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

SwayIpc::SwayIpc(const std::string& socket) {
    std::string path = socket;
    if (path.empty()) {
        const char* named = std::getenv("SWAYSOCK");
        path = named != nullptr ? named : "";
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the closing zero, so a path that fills it exactly is refused.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        error_ = "SWAYSOCK names no sway socket";
        return;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    files::FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.Valid() ||
        ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error_ = "sway's socket " + path + " cannot be reached: " + std::strerror(errno);
        return;
    }
    fd_ = std::move(fd);
}

std::optional<std::string> SwayIpc::Ask(Type type, const std::string& payload) {
    if (!fd_.Valid()) {
        return std::nullopt;
    }
    // Magic has no closing zero, so its size must be given.
    std::string message(Magic, sizeof Magic);
    const auto length = static_cast<std::uint32_t>(payload.size());
    const auto kind = static_cast<std::uint32_t>(type);
    message.append(reinterpret_cast<const char*>(&length), 4);
    message.append(reinterpret_cast<const char*>(&kind), 4);
    message += payload;
    // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE, which would end the
    // program by default.
    if (::send(fd_.Get(), message.data(), message.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(message.size())) {
        error_ = "sway's socket refused the request";
        fd_.Reset();
        return std::nullopt;
    }
    char header[HeaderSize];
    std::uint32_t size = 0;
    if (!ReadExactly(fd_.Get(), header, HeaderSize) ||
        std::memcmp(header, Magic, sizeof Magic) != 0) {
        error_ = "sway gave no reply";
        fd_.Reset();
        return std::nullopt;
    }
    std::memcpy(&size, header + sizeof Magic, 4);
    std::string reply(size, '\0');
    if (size > (1u << 24) || !ReadExactly(fd_.Get(), reply.data(), size)) {
        error_ = "sway's reply was cut short";
        fd_.Reset();
        return std::nullopt;
    }
    return reply;
}

}  // namespace platform::desktop
