#pragma once

#include <memory>
#include <string>

#include "platform/hid/HidBus.h"

namespace platform::hid {

// Where the hidraw backend looks; tests point both at a fake tree.
struct LinuxHidRoots {
    std::string Sysfs = "/sys";
    std::string Dev = "/dev";

    // TOUCHSCREEN_SYSFS_ROOT and TOUCHSCREEN_DEV_ROOT, else /sys and /dev.
    static LinuxHidRoots FromEnvironment();
};

// The HID bus of this machine: <Sysfs>/class/hidraw and <Dev>/hidrawN.
std::unique_ptr<HidBus> MakeLinuxHidBus(const LinuxHidRoots& roots);

}  // namespace platform::hid
