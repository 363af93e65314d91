#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "controller/settings/SummaryTexts.h"
#include "support/OpenedControllerTest.h"

namespace dialogs_test {

using controller::link::ControllerConfig;
using controller::link::ControllerLink;
using platform::sim::SimController;

// The dialogs' controller: the factory settings with the dialog's fields set.
class DialogTest : public OpenedControllerTest {
protected:
    DialogTest() { controller::settings::FillOptionTexts(texts); }

    // change edits the factory settings before the controller is plugged in;
    // the controller's own bytes stay as the factory has them.
    void Open(const std::function<void(ControllerConfig&)>& change = {}) {
        SimController::Configuration bytes = SimController::FactoryConfiguration();
        ControllerConfig config = controller::link::DecodeConfig(bytes);
        if (change) {
            change(config);
        }
        controller::link::EncodeConfig(config, bytes);
        OpenWith(bytes);
    }

    // The configuration report as read, with command and changed bytes put in.
    Bytes AsReadWith(std::uint8_t command,
                     const std::vector<std::pair<std::size_t, std::uint8_t>>& changes) const {
        Bytes expected = AsRead();
        expected[1] = command;
        for (auto [at, value] : changes) {
            expected[at] = value;
        }
        return expected;
    }

    controller::settings::OptionTexts texts;
};

}  // namespace dialogs_test
