#pragma once

#include <memory>
#include <string>

#include "platform/notify/ArrivalWatch.h"

namespace platform::notify {

// Arrivals seen in the device folder itself (inotify): a hidraw node made,
// removed, or given its owner and mode by udev. No udev library is needed,
// so the command line can wait on it.
class HidrawNodeWatch : public ArrivalWatch {
public:
    // Null with the reason when the folder cannot be watched.
    static std::unique_ptr<HidrawNodeWatch> Open(const std::string& devFolder, std::string& error);
    ~HidrawNodeWatch() override;
    HidrawNodeWatch(const HidrawNodeWatch&) = delete;
    HidrawNodeWatch& operator=(const HidrawNodeWatch&) = delete;

    int Fd() const override { return fd_; }
    bool Drain() override;

private:
    explicit HidrawNodeWatch(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform::notify
