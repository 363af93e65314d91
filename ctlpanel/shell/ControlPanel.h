#pragma once

#include <string>

#include "common/CommonContext.h"
#include "common/InstallRecord.h"
#include "ctlpanel/dialogs/VirtualButtonModel.h"
#include "ctlpanel/link/ControllerLink.h"
#include "ctlpanel/link/DeviceArrival.h"
#include "ctlpanel/shell/SummaryTexts.h"
#include "platform/desktop/TopLevelWindows.h"
#include "platform/notify/DeviceNotifier.h"
#include "platform/registry/Registry.h"

namespace ctlpanel::shell {

// The program's caption; also what a second start looks for among the windows.
inline const std::string ProgramTitle = "Tactilis Console";
inline const std::string ProgramVersion = "1.0.0-USB";

// Everything the control panel keeps for its run. The program owns one and
// hands it to its windows; a test builds a fresh one.
struct ControlPanel {
    ControlPanel(platform::hid::HidBus& bus, platform::registry::Registry& registry,
                 common::MessageBoxes boxes, platform::notify::DeviceNotifier& notifier,
                 platform::desktop::TopLevelWindows& windows, bool previousInstance)
        : Link(bus),
          Install(registry),
          Common(std::move(boxes)),
          Arrival(Link, notifier),
          Windows(windows),
          PreviousInstance(previousInstance) {}

    link::ControllerLink Link;
    common::Installation Install;
    common::CommonContext Common;
    OptionTexts Options;
    // The virtual button dialog's pending values, kept between its openings.
    dialogs::VirtualButtonPending VirtualButton;
    link::DeviceArrival Arrival;
    platform::desktop::TopLevelWindows& Windows;
    // The platform's report that an earlier instance of the program runs.
    bool PreviousInstance;
};

}  // namespace ctlpanel::shell
