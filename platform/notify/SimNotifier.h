#pragma once

#include <QPointer>

#include "platform/notify/DeviceNotifier.h"
#include "platform/sim/SimBus.h"

namespace platform::notify {

// Arrivals and removals on the simulated bus, as the system would report them.
class SimNotifier : public DeviceNotifier {
public:
    explicit SimNotifier(sim::SimBus& bus) : bus_(bus) {}
    ~SimNotifier() override { Unregister(); }

    bool Register(QObject* window) override;
    void Unregister() override;

private:
    sim::SimBus& bus_;
    QPointer<QObject> window_;
};

}  // namespace platform::notify
