#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ctlpanel/link/ControllerCommands.h"
#include "ctlpanel/link/ControllerDiscovery.h"
#include "ctlpanel/shell/SummaryTexts.h"
#include "platform/sim/SimController.h"
#include "support/TestBus.h"

namespace dialogs_test {

using Bytes = std::vector<std::uint8_t>;
using ctlpanel::link::ControllerConfig;
using ctlpanel::link::ControllerLink;
using platform::sim::SimController;

// One simulated controller, opened and read as the device dialog leaves it;
// only what the dialog under test sends is recorded.
class DialogTest : public testing::Test {
protected:
    DialogTest() { ctlpanel::shell::FillOptionTexts(texts); }

    // change edits the factory settings before the controller is plugged in;
    // the controller's own bytes stay as the factory has them.
    void Open(const std::function<void(ControllerConfig&)>& change = {}) {
        SimController::Configuration bytes = SimController::FactoryConfiguration();
        ControllerConfig config = ctlpanel::link::DecodeConfig(bytes);
        if (change) {
            change(config);
        }
        ctlpanel::link::EncodeConfig(config, bytes);
        device_.Firmware = std::make_shared<SimController>(bytes);
        bus_->Add(device_);
        link_.emplace(bus_->Bus());
        std::string failure;
        ASSERT_TRUE(ctlpanel::link::EnumerateControllers(*link_, failure)) << failure;
        link_->Connection.SelectedIndex = 0;
        ASSERT_TRUE(ctlpanel::link::OpenController(*link_));
        ASSERT_TRUE(ctlpanel::link::ReadConfig(*link_));
        asRead_ = Bytes(link_->ConfigReport.begin(), link_->ConfigReport.end());
        device_.Firmware->ClearReceived();
    }

    ControllerLink& Link() { return link_.value(); }  // throws before Open

    // The reports the controller was sent since Open.
    std::vector<Bytes> Sent() const {
        std::vector<Bytes> sent;
        for (const auto& r : device_.Firmware->Received()) {
            if (r.kind == platform::sim::ReceivedReport::Kind::Set) {
                sent.push_back(r.bytes);
            }
        }
        return sent;
    }

    // The configuration report as read, with command and changed bytes put in.
    Bytes AsReadWith(std::uint8_t command,
                     const std::vector<std::pair<std::size_t, std::uint8_t>>& changes) const {
        Bytes expected = asRead_;
        expected[1] = command;
        for (auto [at, value] : changes) {
            expected[at] = value;
        }
        return expected;
    }

    // Later writes fail as they do on a controller that was pulled out.
    void Unplug() { bus_->Remove(device_.Port, device_.Interface); }

    ctlpanel::shell::OptionTexts texts;

private:
    std::unique_ptr<TestBus> bus_ = MakeSimTestBus();
    platform::sim::SimDevice device_;
    std::optional<ControllerLink> link_;
    Bytes asRead_;
};

}  // namespace dialogs_test
