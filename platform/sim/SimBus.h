#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/hid/DevInstTable.h"
#include "platform/hid/HidBus.h"
#include "platform/sim/SimDevice.h"

namespace platform::sim {

// A HID bus of simulated devices. Paths read "sim:<port>:<interface>"; a
// device pulled out leaves its open handles failing with ENODEV, as an
// unplugged hidraw node does.
class SimBus : public hid::HidBus {
public:
    // The device appears on the bus, after those already present. A device
    // already at its location is pulled out first.
    void Plug(SimDevice device);
    // False when nothing is plugged in there.
    bool Unplug(const std::string& port, int interface);

    // Runs on every device about to be plugged in from now on, as a running
    // program's bus gives each one its log and kept settings.
    void SetJoinHook(std::function<void(SimDevice&)> hook) { joinHook_ = std::move(hook); }

    // Every enumeration fails with this errno from now on; 0 clears it.
    void SetEnumerationError(int error) { enumerationError_ = error; }
    enum class Change { Plugged, Unplugged };
    // Called after every plug and unplug, as a device notification would be.
    void SetChangeListener(std::function<void(Change, const std::string& path)> listener) {
        changeListener_ = std::move(listener);
    }

    // The device at a location, or null.
    const SimDevice* Find(const std::string& port, int interface) const;
    std::size_t OpenHandleCount() const { return handles_.size(); }
    // The firmware of every controller plugged in now, in bus order.
    std::vector<std::shared_ptr<SimController>> Controllers() const;

    bool EnumerateInterfaces(std::vector<hid::HidInterface>& interfaces) override;
    hid::HidHandle Open(const std::string& devicePath, hid::OpenAccess access) override;
    bool Close(hid::HidHandle handle) override;
    bool GetAttributes(hid::HidHandle handle, hid::HidAttributes& attributes) override;
    bool GetProductString(hid::HidHandle handle, std::uint8_t* buffer, std::size_t length) override;
    std::optional<std::size_t> GetFeature(hid::HidHandle handle, std::uint8_t* buffer,
                                          std::size_t length) override;
    bool SetFeature(hid::HidHandle handle, const std::uint8_t* buffer, std::size_t length) override;
    std::uint32_t LastError() const override { return lastError_; }

    static std::string PathOf(const SimDevice& device) { return "sim:" + device.Location(); }

private:
    struct Plugged {
        SimDevice Device;
        bool Present = true;
    };

    // The device behind an open handle while it is still plugged in; sets the error otherwise.
    Plugged* Live(hid::HidHandle handle);
    // The firmware that answers feature requests on handle; sets the error otherwise.
    SimController* FeatureTarget(hid::HidHandle handle);
    bool Fail(int error);
    void Changed(Change change, const std::string& path);

    std::vector<std::shared_ptr<Plugged>> devices_;  // in bus order
    // The same devices by path, so that an open costs the same on a long bus.
    std::unordered_map<std::string, std::shared_ptr<Plugged>> byPath_;
    std::map<hid::HidHandle, std::shared_ptr<Plugged>> handles_;
    hid::HidHandle nextHandle_ = 3;  // clear of the standard streams, like a real descriptor
    hid::DevInstTable devInsts_;
    int enumerationError_ = 0;
    std::uint32_t lastError_ = 0;
    std::function<void(Change, const std::string&)> changeListener_;
    std::function<void(SimDevice&)> joinHook_;
};

}  // namespace platform::sim
