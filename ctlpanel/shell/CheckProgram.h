#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controller/check/CheckResult.h"
#include "ctlpanel/shell/CheckCommandLine.h"

namespace ctlpanel {
struct ControlPanel;
}

namespace ctlpanel::devices {
class frmUsbDevice;
}

namespace ctlpanel::shell {

// `ctlpanel --check`: the controller (the device dialog only when several
// are there and -d names none), the check full screen, then the result on
// standard output and in the JSON file, and the exit status.
class CheckProgram {
public:
    CheckProgram(ControlPanel& panel, CheckCommand command);
    ~CheckProgram();

    // False when it is over already, Status() saying how.
    bool Start();
    int Status() const { return status_; }

    static constexpr int Pass = 0;
    static constexpr int Fail = 1;

private:
    bool OpenNamed();
    // False when there is no screen to show it on.
    bool Check();
    void End(const std::optional<controller::check::CheckResult>& result);
    // Says why there is no result, and into the JSON file when there is one.
    void Failed(const std::string& message);

    ControlPanel& panel_;
    CheckCommand command_;
    std::unique_ptr<devices::frmUsbDevice> dialog_;
    int status_ = Fail;
};

}  // namespace ctlpanel::shell
