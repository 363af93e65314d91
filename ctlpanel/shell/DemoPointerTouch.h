#pragma once

#include <QObject>
#include <QPointF>
#include <map>

namespace platform::sim {
class SimBus;
class SimController;
}  // namespace platform::sim

namespace ctlpanel::shell {

// On the simulated bus, the pointer stands in for a finger: while the left
// button is held on the monitor a controller's panel covers (the primary
// one unless the scenario names another), that controller reports the
// pointer's place on that monitor as a touch, through the panel's wiring.
class DemoPointerTouch : public QObject {
    Q_OBJECT
public:
    explicit DemoPointerTouch(platform::sim::SimBus& bus) : bus_(bus) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Report();

    platform::sim::SimBus& bus_;
    QPointF global_;
    bool down_ = false;
    // Each controller's touch as last reported; a panel left by the pointer
    // is lifted once, and no other reports of it replace its touch script.
    std::map<const platform::sim::SimController*, bool> touching_;
};

}  // namespace ctlpanel::shell
