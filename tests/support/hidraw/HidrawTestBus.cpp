/*
 * Gives tests a bus of simulated devices that are reached through the real Linux hidraw backend.
 * Plugging in creates a FUSE node and then the sysfs entries under the same node number;
 * unplugging finds that number again by port and interface and takes both away. A product string
 * that fails to read is played by a failing file mounted over the sysfs attribute, so that mount
 * has to go before the entries beneath it are rewritten or removed.
 */
#include <fstream>
#include <map>
#include <stdexcept>
#include <utility>

#include "platform/hid/LinuxHidBus.h"
#include "support/TempDir.h"
#include "support/TestBus.h"
#include "support/hidraw/FailingFile.h"
#include "support/hidraw/FakeSysfs.h"
#include "support/hidraw/HidrawNodes.h"

namespace {

namespace fs = std::filesystem;
using hidraw_emulation::FailingFile;
using hidraw_emulation::FakeSysfs;
using hidraw_emulation::HidrawNodes;

// The Linux backend on emulated hidraw nodes: <tmp>/dev served by FUSE and
// a fake <tmp>/sys beside it.
class HidrawTestBus final : public TestBus {
public:
    // The later initialisers read folder_, not the parameter folder, which is empty once moved
    // from. This works because folder_ is declared, and so initialised, before sysfs_ and bus_.
    HidrawTestBus(std::unique_ptr<TempDir> folder, std::unique_ptr<HidrawNodes> nodes)
        : folder_(std::move(folder)),
          nodes_(std::move(nodes)),
          sysfs_(folder_->Path() / "sys"),
          bus_(platform::hid::MakeLinuxHidBus(
              {sysfs_.Root().string(), (folder_->Path() / "dev").string()})) {}

    const char* Name() const override { return "hidraw"; }
    platform::hid::HidBus& Bus() override { return *bus_; }

    void Add(const platform::sim::SimDevice& device) override {
        const auto key = std::make_pair(device.Port, device.Interface);
        // Checked before the counters move or a file is made, so a refused second plug changes
        // nothing.
        if (present_.count(key) != 0) {
            throw std::invalid_argument(device.Location() + " is already plugged in");
        }
        // Both counters only go up, as the kernel's do: a replug gets new names.
        const unsigned node = nextNode_++;
        const unsigned hidId = nextHidId_++;
        nodes_->Add(node, device);
        // The USB device's attributes are written afresh, the product too.
        unreadableProducts_.erase(device.Port);
        sysfs_.Add(node, hidId, device);
        // Comes after sysfs_.Add because the failing file is mounted inside the folder of the USB
        // device.
        if (const int error = device.Faults.ProductStringError; error != 0) {
            MakeProductUnreadable(device.Port, error);
        }
        present_[key] = node;
    }

    void Remove(const std::string& port, int interface) override {
        const auto it = present_.find({port, interface});
        if (it == present_.end()) {
            throw std::invalid_argument(port + ":" + std::to_string(interface) +
                                        " is not plugged in");
        }
        // A mount would keep the USB device's folder from going.
        const auto unreadable = unreadableProducts_.find(port);
        // Copied out before the erase, which destroys the stored pair along with its mount. The
        // number is needed again when another interface of the port stays: with 1-1:0 and 1-1:1
        // plugged in, removing one leaves the USB folder, and its product must go on failing.
        const int productError =
            unreadable != unreadableProducts_.end() ? unreadable->second.first : 0;
        unreadableProducts_.erase(port);
        sysfs_.Remove(it->second);
        nodes_->Remove(it->second);
        present_.erase(it);
        if (productError != 0 && fs::exists(sysfs_.UsbDeviceFolder(port))) {
            MakeProductUnreadable(port, productError);
        }
    }

private:
    void MakeProductUnreadable(const std::string& port, int error) {
        const fs::path product = sysfs_.UsbDeviceFolder(port) / "product";
        // A mount needs an existing file to cover, so an empty one is made where the device has no
        // product attribute.
        if (!fs::exists(product)) {
            std::ofstream{product};
        }
        std::string reason;
        auto failing = FailingFile::Mount(product.string(), error, reason);
        if (!failing) {
            throw std::runtime_error(reason);
        }
        unreadableProducts_[port] = {error, std::move(failing)};
    }

    // Declared in the order of set-up: the bus closes its handles before the
    // nodes unmount, and the folder goes last.
    std::unique_ptr<TempDir> folder_;
    std::unique_ptr<HidrawNodes> nodes_;
    FakeSysfs sysfs_;
    std::unique_ptr<platform::hid::HidBus> bus_;
    // Keyed by port alone, since the interfaces of one USB device share its product attribute.
    std::map<std::string, std::pair<int, std::unique_ptr<FailingFile>>> unreadableProducts_;
    std::map<std::pair<std::string, int>, unsigned> present_;
    unsigned nextNode_ = 0;
    unsigned nextHidId_ = 1;
};

}  // namespace

// The dev folder must exist before the mount. On failure Mount has already put its reason in
// skipReason, and null tells the caller to skip.
std::unique_ptr<TestBus> MakeHidrawTestBus(std::string& skipReason) {
    auto folder = std::make_unique<TempDir>();
    const auto dev = folder->Path() / "dev";
    std::filesystem::create_directory(dev);
    auto nodes = HidrawNodes::Mount(dev.string(), skipReason);
    if (!nodes) {
        return nullptr;
    }
    return std::make_unique<HidrawTestBus>(std::move(folder), std::move(nodes));
}
