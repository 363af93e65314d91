/*
 * Runs the command pipe from Qt's event loop: a socket notifier on the pipe's descriptor has it
 * read whenever data arrives.
 */
#include "platform/sim/SimControl.h"

namespace platform::sim {

SimControl::SimControl(SimBus& bus, std::string fifoPath) : pipe_(bus, std::move(fifoPath)) {}

SimControl::~SimControl() {
    // The notifier goes first, while the descriptor it watches is still open.
    notifier_.reset();
}

bool SimControl::Open(std::string& error) {
    if (!pipe_.Open(error)) {
        return false;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipe_.Fd(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated,
                     [this] { pipe_.ReadAvailable(); });
    return true;
}

bool SimControl::Apply(SimBus& bus, const std::string& line) {
    return SimControlPipe::Apply(bus, line);
}

}  // namespace platform::sim
