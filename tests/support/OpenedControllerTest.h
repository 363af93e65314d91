#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controller/link/ControllerCommands.h"
#include "controller/link/ControllerDiscovery.h"
#include "platform/sim/SimController.h"
#include "support/TestBus.h"

// One simulated controller, opened and read as the device dialog leaves it;
// only what the code under test sends afterwards is recorded.
class OpenedControllerTest : public testing::Test {
protected:
    using Bytes = std::vector<std::uint8_t>;

    // Plugs in a controller holding settings, then opens and reads it.
    void OpenWith(const platform::sim::SimController::Configuration& settings) {
        device_.Firmware = std::make_shared<platform::sim::SimController>(settings);
        bus_->Add(device_);
        link_.emplace(bus_->Bus());
        std::string failure;
        ASSERT_TRUE(controller::link::EnumerateControllers(*link_, failure)) << failure;
        link_->Connection.SelectedIndex = 0;
        link_->Connection.SelectedDevInst = link_->Devices.Rows[0].DevInst;
        ASSERT_TRUE(controller::link::OpenController(*link_));
        ASSERT_TRUE(controller::link::ReadConfig(*link_));
        asRead_ = Bytes(link_->ConfigReport.begin(), link_->ConfigReport.end());
        device_.Firmware->ClearReceived();
    }

    controller::link::ControllerLink& Link() { return link_.value(); }  // throws before OpenWith
    platform::sim::SimController& Firmware() const { return *device_.Firmware; }
    // The configuration report as the controller answered it.
    const Bytes& AsRead() const { return asRead_; }

    // The reports the controller was sent since it was read.
    std::vector<Bytes> Sent() const {
        std::vector<Bytes> sent;
        for (const auto& r : device_.Firmware->Received()) {
            if (r.kind == platform::sim::ReceivedReport::Kind::Set) {
                sent.push_back(r.bytes);
            }
        }
        return sent;
    }

    // Every later request fails, as on a controller that was pulled out.
    void Unplug() { bus_->Remove(device_.Port, device_.Interface); }
    // The same controller, settings and all, back in its port; the
    // connection opened before still fails.
    void PlugBackIn() { bus_->Add(device_); }

private:
    std::unique_ptr<TestBus> bus_ = MakeSimTestBus();
    platform::sim::SimDevice device_;
    std::optional<controller::link::ControllerLink> link_;
    Bytes asRead_;
};
