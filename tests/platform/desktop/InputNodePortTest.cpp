/*
 * Builds a small sysfs tree in a temporary folder and checks that an input node is traced through
 * its class entry to a USB port. The tree's root is passed with each call, so the devices of the
 * running machine play no part. Nodes that do not lead to a USB port inside the tree must give
 * nullopt.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/desktop/x11/InputNodePort.h"
#include "platform/sim/SimDevice.h"
#include "support/TempDir.h"
#include "support/hidraw/FakeSysfs.h"

using hidraw_emulation::FakeSysfs;
using platform::desktop::UsbPortOfInputNode;
namespace fs = std::filesystem;

namespace {

platform::sim::SimDevice InPort(const std::string& port) {
    platform::sim::SimDevice device;
    device.Port = port;
    return device;
}

}  // namespace

TEST(UsbPortOfInputNode, FollowsTheNodesClassEntryToItsUsbPort) {
    TempDir dir;
    FakeSysfs sys(dir.Path() / "sys");
    sys.Add(0, 1, InPort("1-1"));
    sys.AddInputNode(0, 5);
    // In the kernel's naming this is bus 3, port 2, then port 4 of the hub there; the whole path
    // has to come back.
    sys.Add(1, 2, InPort("3-2.4"));
    sys.AddInputNode(1, 12);
    // Not on USB: uinput's, a Bluetooth or I2C device's.
    fs::create_directories(sys.Root() / "devices/virtual/input/input30/event30");
    fs::create_directory_symlink("../../devices/virtual/input/input30/event30",
                                 sys.Root() / "class/input/event30");
    // Links no kernel makes: one out of the tree, one absolute.
    fs::create_directory_symlink("../../../../outside/1-1/1-1:1.0/input/event31",
                                 sys.Root() / "class/input/event31");
    // The link's text names a port the tree does have, so nullopt for it shows that an absolute
    // target is not taken even then.
    fs::create_directory_symlink((sys.UsbDeviceFolder("1-1") / "1-1:1.0/input/event32").string(),
                                 sys.Root() / "class/input/event32");
    const std::string root = sys.Root().string();

    struct Case {
        const char* node;
        std::optional<std::string> port;
    };
    const Case cases[] = {
        {"/dev/input/event5", "1-1"},
        {"/dev/input/event12", "3-2.4"},
        {"event12", "3-2.4"},
        {"/dev/input/event30", std::nullopt},
        {"/dev/input/event31", std::nullopt},
        {"/dev/input/event32", std::nullopt},
        {"/dev/input/event9", std::nullopt},
        {"/dev/input/..", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(UsbPortOfInputNode(c.node, root), c.port);
    }

    // Unplugged, the node is gone with its entry.
    sys.Remove(0);
    EXPECT_EQ(UsbPortOfInputNode("/dev/input/event5", root), std::nullopt);
    // Removing one device must not disturb the answer for another.
    EXPECT_EQ(UsbPortOfInputNode("/dev/input/event12", root), "3-2.4");
}
