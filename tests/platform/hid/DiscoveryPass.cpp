// One discovery pass on the Linux backend, as the device dialog and
// touchscreenctl make it, for a test to count its system calls from outside.
// Prints how many controllers it read, so a pass that found none cannot
// pass for a cheap one.
#include <array>
#include <cstdio>
#include <vector>

#include "platform/hid/LinuxHidBus.h"

int main() {
    using namespace platform::hid;
    const auto bus = MakeLinuxHidBus(LinuxHidRoots::FromEnvironment());
    std::vector<HidInterface> interfaces;
    if (!bus->EnumerateInterfaces(interfaces)) {
        std::fprintf(stderr, "enumeration failed: errno %u\n", bus->LastError());
        return 1;
    }
    int controllers = 0;
    for (const HidInterface& interface : interfaces) {
        const HidHandle handle = bus->Open(interface.DevicePath, OpenAccess::Write);
        if (handle == InvalidHidHandle) {
            continue;
        }
        HidAttributes attributes;
        std::array<std::uint8_t, 512> name{};
        if (bus->GetVendorAndProduct(handle, attributes) && attributes.VendorID == 0x16fd &&
            attributes.ProductID == 0x5453 && bus->GetAttributes(handle, attributes) &&
            attributes.VersionNumber != 0 &&
            bus->GetProductString(handle, name.data(), name.size()) && name[0] != 0) {
            ++controllers;
        }
        bus->Close(handle);
    }
    std::printf("%d\n", controllers);
    return 0;
}
