#pragma once

#include <string>
#include <vector>

#include "controller/link/ControllerReports.h"
#include "tools/touchscreenctl/Command.h"
#include "tools/touchscreenctl/Controller.h"
#include "tools/touchscreenctl/Output.h"
#include "tools/touchscreenctl/Settings.h"

namespace touchscreenctl {

// What set and import would write: the configuration wanted, and the
// sections that differ from the controller's, in the order they go out.
struct Plan {
    controller::link::ControllerConfig Current;
    controller::link::ControllerConfig Target;
    std::vector<Section> Changed;
};

// The one rule for set and import, the virtual button dialog's: in
// drag-drop mode the automatic right button follows the right button. It
// follows by itself unless auto is given; auto given otherwise there is a
// mistake (status 2), unless as raw:N, the number as it is stored. Every
// other value has been checked against what the dialogs offer already.
// where names the command (and the file) in the message.
Failure MakePlan(const controller::link::ControllerConfig& current, const GivenSettings& values,
                 const std::vector<Section>& order, const std::string& where, Plan& plan);

// Writes the changed sections in order, each with its own command. When a
// write fails, those written before it are put back, and the failure says
// so. Then reads everything back and compares.
Failure WritePlan(Controller& controller, const Plan& plan);

// "tone: 1000 -> 300", one line for each setting that changes.
std::vector<std::string> ChangeLines(const Plan& plan);

// The document of set and import: the device, whether this was a dry run,
// and every section with its summary after the change, whether it changed,
// and what changed in it.
Json PlanJson(const Controller& controller, const Plan& plan, bool dryRun,
              const controller::link::ControllerConfig& after);

}  // namespace touchscreenctl
