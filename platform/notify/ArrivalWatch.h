#pragma once

namespace platform::notify {

// HID device arrivals for a program without an event loop: a descriptor that
// turns readable when a device may have come or gone, and costs nothing
// while nothing does.
class ArrivalWatch {
public:
    virtual ~ArrivalWatch() = default;
    virtual int Fd() const = 0;
    // Reads what woke the descriptor; true when a device may have come or gone.
    virtual bool Drain() = 0;
};

}  // namespace platform::notify
