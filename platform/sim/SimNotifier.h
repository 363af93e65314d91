#pragma once

#include <QPointer>
#include <memory>

#include "platform/notify/DeviceNotifier.h"
#include "platform/sim/SimBus.h"
#include "platform/sim/SimControl.h"

namespace platform::notify {

// Arrivals and removals on the simulated bus, as the system would report them.
// With TOUCHSCREEN_SIM_CONTROL naming a pipe, other programs can plug and
// pull devices while the program runs.
class SimNotifier : public DeviceNotifier {
public:
    explicit SimNotifier(sim::SimBus& bus) : bus_(bus) {}
    ~SimNotifier() override { Unregister(); }

    bool Register(QObject* window) override;
    void Unregister() override;

private:
    sim::SimBus& bus_;
    QPointer<QObject> window_;
    std::unique_ptr<sim::SimControl> control_;
};

}  // namespace platform::notify
