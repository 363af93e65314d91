#pragma once

#include <functional>
#include <optional>

#include "controller/check/CheckResult.h"

class QScreen;

namespace ctlpanel {
struct ControlPanel;
}

namespace ctlpanel::check {
class frmCheck;
}

namespace ctlpanel::shell {

using CheckFinished = std::function<void(const std::optional<controller::check::CheckResult>&)>;

// Shows the accuracy check of the controller in use on the panel's monitor,
// found first with one touch where several could be it; the window goes when
// it closes, after finished has run (with nothing when broken off). False
// when there is no screen to show it on.
bool OpenAccuracyCheck(ControlPanel& panel, const controller::check::PassMark& mark,
                       CheckFinished finished);

// The check's offers on its result: the panel kept on the check's monitor
// and mapped onto it, or a new calibration there, after which finished runs.
void OfferRemedies(ControlPanel& panel, check::frmCheck& window, QScreen& screen,
                   const CheckFinished& finished);

}  // namespace ctlpanel::shell
