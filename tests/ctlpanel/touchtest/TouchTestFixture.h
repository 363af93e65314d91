#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ctlpanel/link/ControllerCommands.h"
#include "ctlpanel/link/ControllerDiscovery.h"
#include "platform/sim/SimController.h"
#include "support/TestBus.h"

namespace touchtest_test {

using Bytes = std::vector<std::uint8_t>;

// One simulated controller in a chosen button mode, opened and read; only
// what the code under test sends afterwards is recorded.
class ControllerTest : public testing::Test {
  protected:
    void Open(std::uint8_t buttonMode) {
        platform::sim::SimController::Configuration bytes =
            platform::sim::SimController::FactoryConfiguration();
        bytes[16] = buttonMode;
        device_.Firmware = std::make_shared<platform::sim::SimController>(bytes);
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

    ctlpanel::link::ControllerLink& Link() { return link_.value(); }

    std::vector<Bytes> Sent() const {
        std::vector<Bytes> sent;
        for (const auto& r : device_.Firmware->Received()) {
            if (r.kind == platform::sim::ReceivedReport::Kind::Set) {
                sent.push_back(r.bytes);
            }
        }
        return sent;
    }

    // Every request since the controller was read, reads included.
    std::size_t RequestCount() const { return device_.Firmware->Received().size(); }

    // The button-mode write of the configuration as read, with the mode put in.
    Bytes ButtonModeWrite(std::uint8_t mode) const {
        Bytes expected = asRead_;
        expected[1] = 3;
        expected[16] = mode;
        return expected;
    }

    std::uint8_t ControllerMode() const { return device_.Firmware->CurrentConfiguration()[16]; }

    // Every later request fails, as on a controller that was pulled out.
    void Unplug() { bus_->Remove(device_.Port, device_.Interface); }

  private:
    std::unique_ptr<TestBus> bus_ = MakeSimTestBus();
    platform::sim::SimDevice device_;
    std::optional<ctlpanel::link::ControllerLink> link_;
    Bytes asRead_;
};

}  // namespace touchtest_test
