#pragma once

#include <functional>
#include <optional>

#include "controller/check/CheckResult.h"

namespace ctlpanel {
struct ControlPanel;
}

namespace ctlpanel::check {
class frmCheck;
}

namespace ctlpanel::shell {

using CheckFinished = std::function<void(const std::optional<controller::check::CheckResult>&)>;

// Shows the accuracy check of the controller in use on the check's screen;
// the window goes when it closes, after finished has run. Null when there is
// no screen to show it on.
check::frmCheck* OpenAccuracyCheck(ControlPanel& panel, const controller::check::PassMark& mark,
                                   CheckFinished finished);

}  // namespace ctlpanel::shell
