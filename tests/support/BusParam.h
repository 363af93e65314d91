#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/TestBus.h"

// Runs a test suite once on the simulated bus and once on emulated hidraw
// nodes behind the Linux backend.
enum class BusKind { Sim, Hidraw };

inline std::string BusKindName(const testing::TestParamInfo<BusKind>& info) {
    return info.param == BusKind::Sim ? "Sim" : "Hidraw";
}

class OnEveryBus : public testing::TestWithParam<BusKind> {
protected:
    void SetUp() override {
        if (GetParam() == BusKind::Sim) {
            bus_ = MakeSimTestBus();
            return;
        }
        std::string reason;
        bus_ = MakeHidrawTestBus(reason);
        if (!bus_) {
            // CI can mount FUSE; there a skip would hide a broken backend.
            const char* required = std::getenv("TOUCHSCREEN_REQUIRE_FUSE");
            if (required != nullptr && std::string(required) == "1") {
                FAIL() << "emulated hidraw nodes unavailable: " << reason;
            }
            GTEST_SKIP() << "emulated hidraw nodes unavailable: " << reason;
        }
    }

    TestBus& Bus() { return *bus_; }

private:
    std::unique_ptr<TestBus> bus_;
};

#define ON_EVERY_BUS(suite)                                                                \
    INSTANTIATE_TEST_SUITE_P(Buses, suite, testing::Values(BusKind::Sim, BusKind::Hidraw), \
                             BusKindName)
