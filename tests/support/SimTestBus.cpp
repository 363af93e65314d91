/*
 * Passes a test's plugging and unplugging straight to a simulated bus it owns.
 */
#include "platform/sim/SimBus.h"
#include "support/TestBus.h"

namespace {

class SimTestBus : public TestBus {
public:
    const char* Name() const override { return "sim"; }
    platform::hid::HidBus& Bus() override { return bus_; }
    void Add(const platform::sim::SimDevice& device) override { bus_.Plug(device); }
    void Remove(const std::string& port, int interface) override { bus_.Unplug(port, interface); }

private:
    // Bus() returns a reference to this member, valid only while this object lives.
    platform::sim::SimBus bus_;
};

}  // namespace

std::unique_ptr<TestBus> MakeSimTestBus() {
    return std::make_unique<SimTestBus>();
}
