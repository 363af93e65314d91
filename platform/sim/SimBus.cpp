/*
 * Keeps simulated devices on a bus and answers HID calls for them, with chosen errors where a
 * device's faults ask for them. One shared record per plugged device hangs in the bus list, the
 * path map and each handle opened on it, so pulling a device drops it from the first two while
 * open handles still reach the record and see it marked absent. Calls that talk to a device go
 * through Live, and feature requests go on through FeatureTarget to the firmware. A failing call
 * leaves its errno in lastError_.
 */
#include "platform/sim/SimBus.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/hid/HidrawText.h"

namespace platform::sim {

// The hook runs before the path is taken and the device stored, so whatever it changes is what
// gets plugged. Replacing a device reports Unplugged for the old one before Plugged for the new
// one.
void SimBus::Plug(SimDevice device) {
    if (joinHook_) {
        joinHook_(device);
    }
    const std::string path = PathOf(device);
    if (byPath_.count(path) != 0) {
        Unplug(device.Port, device.Interface);
    }
    auto plugged = std::make_shared<Plugged>(Plugged{std::move(device), true});
    devices_.push_back(plugged);
    byPath_.emplace(path, std::move(plugged));
    Changed(Change::Plugged, path);
}

bool SimBus::Unplug(const std::string& port, int interface) {
    const std::string path = "sim:" + port + ":" + std::to_string(interface);
    const auto found = byPath_.find(path);
    if (found == byPath_.end()) {
        return false;
    }
    // Holds the record across the erase, which invalidates found; the search in devices_ still
    // needs the pointer.
    const std::shared_ptr<Plugged> gone = found->second;
    gone->Present = false;
    byPath_.erase(found);
    devices_.erase(std::find(devices_.begin(), devices_.end(), gone));
    Changed(Change::Unplugged, path);
    return true;
}

// The pointer looks into the shared record and can dangle once the device is unplugged, so use it
// at once.
const SimDevice* SimBus::Find(const std::string& port, int interface) const {
    const auto found = byPath_.find("sim:" + port + ":" + std::to_string(interface));
    return found == byPath_.end() ? nullptr : &found->second->Device;
}

std::vector<std::shared_ptr<SimController>> SimBus::Controllers() const {
    std::vector<std::shared_ptr<SimController>> controllers;
    for (const auto& p : devices_) {
        if (p->Present && p->Device.Firmware) {
            controllers.push_back(p->Device.Firmware);
        }
    }
    return controllers;
}

void SimBus::Changed(Change change, const std::string& path) {
    if (changeListener_) {
        changeListener_(change, path);
    }
}

// Returns false so that a caller can record the errno and fail in one statement. Success does not
// clear lastError_, so it means something only right after a failure.
bool SimBus::Fail(int error) {
    lastError_ = static_cast<std::uint32_t>(error);
    return false;
}

// EBADF for a handle never opened or already closed, ENODEV for one whose device has been pulled.
SimBus::Plugged* SimBus::Live(hid::HidHandle handle) {
    auto it = handles_.find(handle);
    if (it == handles_.end()) {
        Fail(EBADF);
        return nullptr;
    }
    if (!it->second->Present) {
        Fail(ENODEV);
        return nullptr;
    }
    return it->second.get();
}

bool SimBus::EnumerateInterfaces(std::vector<hid::HidInterface>& interfaces) {
    // The fault is checked before the list is cleared, so a failed enumeration leaves the caller's
    // list as it was.
    if (enumerationError_ != 0) {
        return Fail(enumerationError_);
    }
    interfaces.clear();
    for (const auto& p : devices_) {
        // As sysfs names them, also where the node itself cannot tell.
        interfaces.push_back({devInsts_.NumberFor(p->Device.Location()), PathOf(p->Device),
                              p->Device.Attributes.VendorID, p->Device.Attributes.ProductID});
    }
    return true;
}

hid::HidHandle SimBus::Open(const std::string& devicePath, hid::OpenAccess access) {
    const auto it = byPath_.find(devicePath);
    if (it == byPath_.end()) {
        Fail(ENOENT);
        return hid::InvalidHidHandle;
    }
    const SimFaults& faults = it->second->Device.Faults;
    if (faults.OpenError != 0) {
        Fail(faults.OpenError);
        return hid::InvalidHidHandle;
    }
    if (access == hid::OpenAccess::Write && faults.OpenWriteError != 0) {
        Fail(faults.OpenWriteError);
        return hid::InvalidHidHandle;
    }
    // Numbers only go up, so a closed handle's number is not handed out again and late use of it
    // gets EBADF.
    const hid::HidHandle handle = nextHandle_++;
    handles_.emplace(handle, it->second);
    return handle;
}

bool SimBus::Close(hid::HidHandle handle) {
    // Closing works on a device that has gone, as close(2) does.
    if (handles_.erase(handle) == 0) {
        return Fail(EBADF);
    }
    return true;
}

bool SimBus::GetAttributes(hid::HidHandle handle, hid::HidAttributes& attributes) {
    Plugged* p = Live(handle);
    if (p == nullptr) {
        return false;
    }
    if (p->Device.Faults.AttributesError != 0) {
        return Fail(p->Device.Faults.AttributesError);
    }
    attributes = p->Device.Attributes;
    return true;
}

bool SimBus::GetProductString(hid::HidHandle handle, std::uint8_t* buffer, std::size_t length) {
    Plugged* p = Live(handle);
    if (p == nullptr) {
        return false;
    }
    if (p->Device.Faults.ProductStringError != 0) {
        return Fail(p->Device.Faults.ProductStringError);
    }
    if (p->Device.ProductString.empty()) {
        // A device without a product string descriptor stalls the request.
        return Fail(EPIPE);
    }
    // The same conversion as a hidraw node's product attribute gets.
    hid::hidraw::EncodeUtf16Le(p->Device.ProductString, buffer, length);
    return true;
}

SimController* SimBus::FeatureTarget(hid::HidHandle handle) {
    Plugged* p = Live(handle);
    if (p == nullptr) {
        return nullptr;
    }
    if (p->Device.Faults.FeatureError != 0) {
        Fail(p->Device.Faults.FeatureError);
        return nullptr;
    }
    if (!p->Device.Firmware) {
        // Not a controller: feature requests stall.
        Fail(EPIPE);
        return nullptr;
    }
    return p->Device.Firmware.get();
}

std::optional<std::size_t> SimBus::GetFeature(hid::HidHandle handle, std::uint8_t* buffer,
                                              std::size_t length) {
    SimController* firmware = FeatureTarget(handle);
    if (firmware == nullptr) {
        return std::nullopt;
    }
    // Bytes past the answer keep what the caller had, as hidraw leaves them.
    // The firmware writes no further than its report, so only those bytes are
    // kept, on the stack, for an answer the fault cuts shorter.
    std::array<std::uint8_t, SimController::ReportLength> before{};
    // A null buffer makes reach 0, so nothing is read from it here and the firmware gets to refuse
    // it with EINVAL.
    const std::size_t reach = buffer == nullptr ? 0 : std::min(length, before.size());
    std::copy_n(buffer, reach, before.begin());
    std::size_t answered = 0;
    const int error = firmware->GetFeature(buffer, length, answered);
    if (error != 0) {
        Fail(error);
        return std::nullopt;
    }
    // FeatureTarget has just found this handle, so at() finds it too. With ShortGet 8 and an
    // answer of 20 bytes, bytes 8 to 19 get back what the caller had and 8 is returned.
    const std::optional<std::size_t> shortGet = handles_.at(handle)->Device.Faults.ShortGet;
    if (shortGet && *shortGet < answered) {
        std::copy(before.begin() + static_cast<std::ptrdiff_t>(*shortGet),
                  before.begin() + static_cast<std::ptrdiff_t>(answered), buffer + *shortGet);
        answered = *shortGet;
    }
    return answered;
}

bool SimBus::SetFeature(hid::HidHandle handle, const std::uint8_t* buffer, std::size_t length) {
    SimController* firmware = FeatureTarget(handle);
    if (firmware == nullptr) {
        return false;
    }
    const int error = firmware->SetFeature(buffer, length);
    return error == 0 || Fail(error);
}

}  // namespace platform::sim
