/*
 * Watches a folder through a non-blocking inotify descriptor and reduces its events to a yes-or-no
 * answer. Open hands the descriptor to the new object, whose destructor closes it; Drain empties
 * the queue after a wake-up.
 */
#include "platform/notify/HidrawNodeWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace platform::notify {

std::unique_ptr<HidrawNodeWatch> HidrawNodeWatch::Open(const std::string& devFolder,
                                                       std::string& error) {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        error = std::string("inotify: ") + std::strerror(errno);
        return nullptr;
    }
    // IN_ATTRIB: udev opens the node to the user only after the kernel made it.
    if (::inotify_add_watch(fd, devFolder.c_str(), IN_CREATE | IN_DELETE | IN_ATTRIB) < 0) {
        // Built before close, which may overwrite errno.
        error = "cannot watch " + devFolder + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<HidrawNodeWatch>(new HidrawNodeWatch(fd));
}

HidrawNodeWatch::~HidrawNodeWatch() {
    ::close(fd_);
}

bool HidrawNodeWatch::Drain() {
    // Aligned because the records are read in place through a cast.
    alignas(inotify_event) char buffer[4096];
    bool hidraw = false;
    ssize_t n;
    // The descriptor does not block, so an empty queue fails the read and ends the loop.
    while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            const std::string_view name(event->len > 0 ? event->name : "");
            // An overflow lost events: any of them may have been a controller.
            hidraw = hidraw || name.starts_with("hidraw") || (event->mask & IN_Q_OVERFLOW) != 0;
            // The name's padded length is part of the record, so this lands on the next one.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return hidraw;
}

}  // namespace platform::notify
