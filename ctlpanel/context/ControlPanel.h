#pragma once

#include <string>

#include "common/core/InstallRecord.h"
#include "common/core/ProductVersion.h"
#include "common/windows/CommonContext.h"
#include "controller/link/ControllerLink.h"
#include "controller/link/DeviceArrival.h"
#include "controller/monitor/PanelMonitors.h"
#include "controller/settings/SummaryTexts.h"
#include "controller/settings/VirtualButtonModel.h"
#include "ctlpanel/context/SummaryLines.h"
#include "platform/backends/DesktopBackend.h"
#include "platform/desktop/TopLevelWindows.h"
#include "platform/notify/DeviceNotifier.h"
#include "platform/registry/Registry.h"

namespace ctlpanel {

// The program's caption; also what a second start looks for among the windows.
inline const std::string ProgramTitle = "Tactilis Console";
inline const std::string ProgramVersion = common::ProductVersion;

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
          PreviousInstance(previousInstance),
          Monitors(registry) {}

    controller::link::ControllerLink Link;
    common::Installation Install;
    common::CommonContext Common;
    controller::settings::OptionTexts Options;
    // The virtual button dialog's pending values, kept between its openings.
    controller::settings::VirtualButtonPending VirtualButton;
    controller::link::DeviceArrival Arrival;
    platform::desktop::TopLevelWindows& Windows;
    // The platform's report that an earlier instance of the program runs.
    bool PreviousInstance;
    // Set while the main window is there to show them.
    SummaryLines* Summary = nullptr;
    // The session's monitors and the panel's mapping; null where the
    // desktop cannot be reached, and the full-screen windows then take the
    // primary monitor.
    platform::desktop::Desktop* Desktop = nullptr;
    // Which monitor each controller's panel sits on.
    controller::monitor::PanelMonitors Monitors;
};

}  // namespace ctlpanel
