/*
 * Builds a small sysfs tree out of real folders, attribute files and relative symlinks. Devices
 * nest as USB port, interface, HID device and hidraw node, and the class folders hold links down
 * to the nodes. Add lays out one such branch; AddInputNode and Remove start from the class entry
 * and follow its device link back to the HID device, so both need a node that was added before.
 */
#include "support/hidraw/FakeSysfs.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace hidraw_emulation {
namespace fs = std::filesystem;

namespace {

// Keeps the low 16 bits, so the text has exactly four digits and fits the buffer: 7 gives "0007".
std::string Hex4(unsigned value, bool upper = false) {
    char text[8];
    std::snprintf(text, sizeof text, upper ? "%04X" : "%04x", value & 0xffffu);
    return text;
}

void WriteAttribute(const fs::path& path, const std::string& value) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << value << '\n';
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string NodeName(unsigned node) {
    return "hidraw" + std::to_string(node);
}

}  // namespace

std::string HidDeviceName(const platform::hid::HidAttributes& attributes, unsigned hidId) {
    return "0003:" + Hex4(attributes.VendorID, true) + ":" + Hex4(attributes.ProductID, true) +
           "." + Hex4(hidId, true);
}

FakeSysfs::FakeSysfs(fs::path root)
    : root_(std::move(root)), usbBus_(root_ / "devices/pci0000:00/0000:00:14.0/usb1") {
    fs::create_directories(root_ / "class/hidraw");
    fs::create_directories(usbBus_);
}

void FakeSysfs::Add(unsigned node, unsigned hidId, const platform::sim::SimDevice& device) {
    const fs::path usbDevice = usbBus_ / device.Port;
    const fs::path interface = usbDevice / (device.Port + ":1." + std::to_string(device.Interface));
    const std::string hidName = HidDeviceName(device.Attributes, hidId);
    // The device link made below climbs three levels from this folder, to the interface, and then
    // names the HID device again; a change of depth here must change that link too.
    const fs::path hidraw = interface / hidName / "hidraw" / NodeName(node);
    fs::create_directories(hidraw);

    WriteAttribute(usbDevice / "idVendor", Hex4(device.Attributes.VendorID));
    WriteAttribute(usbDevice / "idProduct", Hex4(device.Attributes.ProductID));
    WriteAttribute(usbDevice / "bcdDevice", Hex4(device.Attributes.VersionNumber));
    const fs::path product = usbDevice / "product";
    // An earlier Add on the same port may have left a product name, which a device without one
    // must not inherit.
    fs::remove(product);
    if (!device.ProductString.empty()) {
        WriteAttribute(product, device.ProductString);
    }
    // Two digits here, the lower half of the four: interface 1 gives "0001" and then "01".
    WriteAttribute(interface / "bInterfaceNumber",
                   Hex4(static_cast<unsigned>(device.Interface)).substr(2));
    WriteAttribute(hidraw / "dev", "247:" + std::to_string(node));

    // Relative links, as sysfs has them, so the tree reads the same wherever it is.
    fs::create_directory_symlink("../../../" + hidName, hidraw / "device");
    fs::create_directory_symlink(fs::relative(hidraw, root_ / "class/hidraw"),
                                 root_ / "class/hidraw" / NodeName(node));
}

void FakeSysfs::AddInputNode(unsigned hidrawNode, unsigned event) {
    // Resolves the class link and the device link in one go, and throws when the node has no
    // entry.
    const fs::path hidDevice = fs::canonical(ClassEntry(hidrawNode) / "device");
    const std::string name = "event" + std::to_string(event);
    // Event 3 becomes input13/event3 with the device number 13:67.
    const fs::path node = hidDevice / "input" / ("input" + std::to_string(event + 10)) / name;
    fs::create_directories(node);
    WriteAttribute(node / "dev", "13:" + std::to_string(64 + event));
    fs::create_directories(root_ / "class/input");
    fs::create_directory_symlink(fs::relative(node, root_ / "class/input"),
                                 root_ / "class/input" / name);
}

fs::path FakeSysfs::ClassEntry(unsigned node) const {
    return root_ / "class/hidraw" / NodeName(node);
}

fs::path FakeSysfs::NodeFolder(unsigned node) const {
    return fs::canonical(ClassEntry(node));
}

fs::path FakeSysfs::UsbDeviceFolder(const std::string& port) const {
    return usbBus_ / port;
}

void FakeSysfs::Remove(unsigned node) {
    const fs::path entry = ClassEntry(node);
    // Resolved before anything is removed, since the path leads through the class entry deleted
    // next.
    const fs::path hidDevice = fs::canonical(entry / "device");
    const fs::path interface = hidDevice.parent_path();
    const fs::path usbDevice = interface.parent_path();
    fs::remove(entry);
    if (fs::exists(root_ / "class/input")) {
        for (const auto& input : fs::directory_iterator(root_ / "class/input")) {
            const fs::path target = fs::weakly_canonical(input.path());
            // A prefix test. The added slash keeps out a sibling whose name merely starts with
            // this one's. It runs while the HID device still exists, so the links still resolve to
            // their full targets.
            if (target.string().rfind(hidDevice.string() + "/", 0) == 0) {
                fs::remove(input.path());
            }
        }
    }
    fs::remove_all(hidDevice);
    // Only real folders count as something left below; attribute files and links do not keep a
    // parent alive.
    const auto holdsFolders = [](const fs::path& folder) {
        for (const auto& child : fs::directory_iterator(folder)) {
            if (child.is_directory() && !child.is_symlink()) {
                return true;
            }
        }
        return false;
    };
    // The interface goes first because it is itself a folder of the USB device. With two
    // interfaces on one port, removing the first one's only node leaves the device standing for
    // the second.
    if (!holdsFolders(interface)) {
        fs::remove_all(interface);
    }
    if (!holdsFolders(usbDevice)) {
        fs::remove_all(usbDevice);
    }
}

}  // namespace hidraw_emulation
