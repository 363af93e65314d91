#pragma once

#include <string>

#include "platform/sim/SimBus.h"

namespace platform::sim {

// The named pipe of SimControl's text commands, without an event loop: a
// program that polls descriptors itself reads it when Fd() is readable.
class SimControlPipe {
public:
    SimControlPipe(SimBus& bus, std::string fifoPath);
    ~SimControlPipe();
    SimControlPipe(const SimControlPipe&) = delete;
    SimControlPipe& operator=(const SimControlPipe&) = delete;

    // False with the reason when the pipe cannot be made or opened.
    bool Open(std::string& error);
    int Fd() const { return fd_; }

    // Applies every whole line that has arrived; true when one of them
    // plugged, pulled or reset a device.
    bool ReadAvailable();

    // One command line; false when it is not understood.
    static bool Apply(SimBus& bus, const std::string& line);

private:
    SimBus& bus_;
    std::string path_;
    int fd_ = -1;
    std::string pending_;
};

}  // namespace platform::sim
