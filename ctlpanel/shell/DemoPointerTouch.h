#pragma once

#include <QObject>
#include <QPointF>

namespace platform::sim {
class SimBus;
}

namespace ctlpanel::shell {

// On the simulated bus, the pointer stands in for a finger: while the left
// button is held, every controller on the bus reports the pointer's place on
// the screen as a touch, through the panel's wiring.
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
};

}  // namespace ctlpanel::shell
