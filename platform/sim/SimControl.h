#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>
#include <string>

#include "platform/sim/SimBus.h"
#include "platform/sim/SimControlPipe.h"

namespace platform::sim {

// Lets another program plug and pull simulated devices while ours runs,
// through a named pipe of text commands, one per line:
//   plug <port> [interface] [product string...]   a controller with factory settings, or
//                                                  those it kept at that port
//   unplug <port> [interface]
//   reset <port> [interface]                      the controller's settings as shipped
//   flaw <port> [interface] <key> = <value>       a scenario's flaw key, from now on
// Unknown lines are ignored, so a typo never stops the program.
class SimControl {
public:
    SimControl(SimBus& bus, std::string fifoPath);
    ~SimControl();

    // False with the reason when the pipe cannot be made or opened.
    bool Open(std::string& error);

    // One command line; false when it is not understood.
    static bool Apply(SimBus& bus, const std::string& line);

private:
    SimControlPipe pipe_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace platform::sim
