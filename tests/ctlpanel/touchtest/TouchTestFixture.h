#pragma once

#include <cstdint>

#include "support/OpenedControllerTest.h"

namespace touchtest_test {

using Bytes = std::vector<std::uint8_t>;

// One simulated controller in a chosen button mode, opened and read.
class ControllerTest : public OpenedControllerTest {
protected:
    void Open(std::uint8_t buttonMode) {
        platform::sim::SimController::Configuration bytes =
            platform::sim::SimController::FactoryConfiguration();
        bytes[16] = buttonMode;
        OpenWith(bytes);
    }

    // Every request since the controller was read, reads included.
    std::size_t RequestCount() const { return Firmware().Received().size(); }

    // The button-mode write of the configuration as read, with the mode put in.
    Bytes ButtonModeWrite(std::uint8_t mode) const {
        Bytes expected = AsRead();
        expected[1] = 3;
        expected[16] = mode;
        return expected;
    }

    std::uint8_t ControllerMode() const { return Firmware().CurrentConfiguration()[16]; }
};

}  // namespace touchtest_test
