#pragma once

#include <memory>
#include <string>

#include "platform/hid/HidBus.h"
#include "platform/sim/SimDevice.h"

// A bus that a test fills with devices, behind one of the HID backends, so
// the same test runs on the simulated bus and on emulated hidraw nodes.
class TestBus {
public:
    virtual ~TestBus() = default;
    virtual const char* Name() const = 0;
    virtual platform::hid::HidBus& Bus() = 0;
    // The device appears on the bus; faults apply from now on.
    virtual void Add(const platform::sim::SimDevice& device) = 0;
    // The device leaves the bus; handles still open on it fail from now on.
    virtual void Remove(const std::string& port, int interface) = 0;
};

std::unique_ptr<TestBus> MakeSimTestBus();
// Null, with the reason in skipReason, where no FUSE file system can be mounted.
std::unique_ptr<TestBus> MakeHidrawTestBus(std::string& skipReason);
