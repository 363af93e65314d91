#pragma once

#include <filesystem>
#include <string>

#include "platform/sim/SimDevice.h"

namespace hidraw_emulation {

// The part of /sys the hidraw backend reads, in a folder: class/hidraw
// entries leading to HID devices below USB interfaces and devices, laid out
// and named as the kernel does.
class FakeSysfs {
public:
    explicit FakeSysfs(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }

    // hidId is the counter behind the HID device's name (".000K"). A device
    // without a product string has no product attribute, as in the kernel.
    void Add(unsigned node, unsigned hidId, const platform::sim::SimDevice& device);
    // The input node eventN that the kernel makes beside a HID pointer
    // device's hidraw node: below the same HID device, with its class/input
    // entry. Remove takes it away with the node.
    void AddInputNode(unsigned hidrawNode, unsigned event);
    // As an unplug: the node's entries go, and so do the interface and the
    // USB device once nothing is left below them.
    void Remove(unsigned node);

    // Where the kernel would keep them, for tests that tamper with the tree.
    std::filesystem::path ClassEntry(unsigned node) const;
    std::filesystem::path NodeFolder(unsigned node) const;  // the class entry's target
    std::filesystem::path UsbDeviceFolder(const std::string& port) const;

private:
    std::filesystem::path root_;
    std::filesystem::path usbBus_;
};

// "0003:16FD:5453.0007", the name the kernel gives a USB HID device.
std::string HidDeviceName(const platform::hid::HidAttributes& attributes, unsigned hidId);

}  // namespace hidraw_emulation
