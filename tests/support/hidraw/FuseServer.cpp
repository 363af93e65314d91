// Runs a libfuse session on a thread of its own and ends it on demand. Mount makes the stop event,
// the session and the mount, and starts the thread last; the destructor signals the event, joins
// the thread and only then takes the session down. Serve waits on the session and the event
// together, so stopping does not depend on another file system request arriving.
#define FUSE_USE_VERSION 312

#include "support/hidraw/FuseServer.h"

#include <fuse_lowlevel.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace hidraw_emulation {

std::unique_ptr<FuseServer> FuseServer::Mount(const std::string& mountPoint,
                                              const fuse_lowlevel_ops& ops, void* userData,
                                              std::string& error) {
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
        error = std::string("/dev/fuse cannot be opened: ") + std::strerror(errno);
        return nullptr;
    }
    // From here on an early return leaves the clean-up to the destructor, which tells by each
    // member's initial value what was never made.
    std::unique_ptr<FuseServer> server(new FuseServer);
    server->stopEvent_ = eventfd(0, EFD_CLOEXEC);
    if (server->stopEvent_ < 0) {
        error = std::string("eventfd: ") + std::strerror(errno);
        return nullptr;
    }
    char program[] = "hidraw-emulation";
    char option[] = "-o";
    char fsname[] = "fsname=hidraw-emulation";
    char* argv[] = {program, option, fsname, nullptr};
    fuse_args args = FUSE_ARGS_INIT(3, argv);
    // libfuse copies the operations, so the caller's table may be a local variable; userData is
    // kept as a pointer and must outlive the server.
    server->session_ = fuse_session_new(&args, &ops, sizeof ops, userData);
    fuse_opt_free_args(&args);
    if (server->session_ == nullptr) {
        error = "fuse_session_new failed";
        return nullptr;
    }
    if (fuse_session_mount(server->session_, mountPoint.c_str()) != 0) {
        error = "mounting a FUSE file system at " + mountPoint + " failed";
        return nullptr;
    }
    server->server_ = std::thread([raw = server.get()] { raw->Serve(); });
    return server;
}

FuseServer::~FuseServer() {
    if (server_.joinable()) {
        const std::uint64_t one = 1;
        // An eventfd takes exactly eight bytes. Without the signal the join below could block
        // forever.
        if (write(stopEvent_, &one, sizeof one) != sizeof one) {
            std::abort();  // the server would never stop
        }
        // Serve uses the session and the event, so it must have returned before either is
        // released.
        server_.join();
    }
    if (session_ != nullptr) {
        // Closes the connection first, so that nothing can wait on it, then
        // detaches the mount even while handles are still open on it.
        fuse_session_unmount(session_);
        fuse_session_destroy(session_);
    }
    if (stopEvent_ >= 0) {
        close(stopEvent_);
    }
}

void FuseServer::Serve() {
    fuse_buf buffer{};
    pollfd waits[2] = {{fuse_session_fd(session_), POLLIN, 0}, {stopEvent_, POLLIN, 0}};
    while (!fuse_session_exited(session_)) {
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // The event is never read, so it stays signalled, and a stop wins over a request that is
        // waiting at the same time.
        if (waits[1].revents != 0 || (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            break;
        }
        // libfuse allocates the buffer's memory on the first call and reuses it afterwards, hence
        // the single free after the loop.
        const int received = fuse_session_receive_buf(session_, &buffer);
        if (received == -EINTR || received == -EAGAIN) {
            continue;
        }
        if (received <= 0) {
            break;
        }
        fuse_session_process_buf(session_, &buffer);
    }
    std::free(buffer.mem);
}

}  // namespace hidraw_emulation
