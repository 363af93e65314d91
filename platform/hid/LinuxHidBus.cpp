#include "platform/hid/LinuxHidBus.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/hid/DevInstTable.h"
#include "platform/hid/HidrawText.h"

namespace platform::hid {
namespace {

// The size field of an ioctl number is 14 bits wide.
constexpr std::size_t MaxReportLength = (1u << 14) - 1;

std::string Join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

std::string Parent(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

std::optional<std::string> RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        return std::nullopt;
    }
    return std::string(resolved);
}

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// A sysfs attribute is at most a page; errno is left set on failure.
bool ReadAttribute(const std::string& path, std::string& text) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char chunk[4096];
    std::string read_so_far;
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            close(fd);
            errno = error;
            return false;
        }
        if (got == 0) {
            break;
        }
        read_so_far.append(chunk, static_cast<std::size_t>(got));
    }
    close(fd);
    text = std::move(read_so_far);
    return true;
}

class LinuxHidBus final : public HidBus {
public:
    explicit LinuxHidBus(LinuxHidRoots roots) : roots_(std::move(roots)) {}

    ~LinuxHidBus() override {
        for (const auto& [fd, ignored] : handles_) {
            close(fd);
        }
    }

    LinuxHidBus(const LinuxHidBus&) = delete;
    LinuxHidBus& operator=(const LinuxHidBus&) = delete;

    bool EnumerateInterfaces(std::vector<HidInterface>& interfaces) override {
        const std::string classFolder = Join(roots_.Sysfs, "class/hidraw");
        DIR* folder = opendir(classFolder.c_str());
        if (folder == nullptr) {
            const int error = errno;
            // The class folder only exists once the hidraw driver has loaded.
            if (error == ENOENT && Exists(Join(roots_.Sysfs, "class"))) {
                interfaces.clear();
                return true;
            }
            return Fail(error);
        }
        std::vector<unsigned> numbers;
        errno = 0;
        while (const dirent* entry = readdir(folder)) {
            if (auto number = hidraw::NodeNumber(entry->d_name)) {
                numbers.push_back(*number);
            }
            errno = 0;
        }
        const int readError = errno;
        closedir(folder);
        if (readError != 0) {
            return Fail(readError);
        }
        std::sort(numbers.begin(), numbers.end());

        std::vector<HidInterface> found;
        for (unsigned number : numbers) {
            const std::string name = "hidraw" + std::to_string(number);
            const auto hidDevice = HidDeviceFolder(name);
            if (!hidDevice) {
                continue;  // gone while listing
            }
            // The HID device's own name carries a counter that changes on every
            // plug-in; the interface folder above it is named by the port.
            found.push_back({devInsts_.NumberFor(Parent(*hidDevice)), Join(roots_.Dev, name)});
        }
        interfaces = std::move(found);
        return true;
    }

    HidHandle Open(const std::string& devicePath, OpenAccess access) override {
        const int mode = access == OpenAccess::Write ? O_WRONLY : O_RDONLY;
        const int fd = open(devicePath.c_str(), mode | O_CLOEXEC);
        if (fd < 0) {
            Fail(errno);
            return InvalidHidHandle;
        }
        handles_[fd] = UsbDeviceFolderOf(devicePath);
        return fd;
    }

    bool Close(HidHandle handle) override {
        const auto it = handles_.find(handle);
        if (it == handles_.end()) {
            return Fail(EBADF);
        }
        handles_.erase(it);
        if (close(handle) != 0) {
            return Fail(errno);
        }
        return true;
    }

    bool GetAttributes(HidHandle handle, HidAttributes& attributes) override {
        const auto it = handles_.find(handle);
        if (it == handles_.end()) {
            return Fail(EBADF);
        }
        hidraw_devinfo info{};
        if (ioctl(handle, HIDIOCGRAWINFO, &info) < 0) {
            return Fail(errno);
        }
        attributes.VendorID = static_cast<std::uint16_t>(info.vendor);
        attributes.ProductID = static_cast<std::uint16_t>(info.product);
        attributes.VersionNumber = 0;  // only USB devices tell their release
        std::string text;
        if (!it->second.empty() && ReadAttribute(Join(it->second, "bcdDevice"), text)) {
            attributes.VersionNumber = hidraw::ParseHex16(text).value_or(0);
        }
        return true;
    }

    bool GetProductString(HidHandle handle, std::uint8_t* buffer, std::size_t length) override {
        const auto it = handles_.find(handle);
        if (it == handles_.end()) {
            return Fail(EBADF);
        }
        if (buffer == nullptr || length < 2) {
            return Fail(EINVAL);
        }
        // Sysfs would still answer for a node that has been unplugged, or
        // for its successor in the same port; the node itself knows.
        hidraw_devinfo info{};
        if (ioctl(handle, HIDIOCGRAWINFO, &info) < 0) {
            return Fail(errno);
        }
        if (it->second.empty()) {
            return Fail(ENOENT);
        }
        std::string text;
        if (!ReadAttribute(Join(it->second, "product"), text)) {
            return Fail(errno);
        }
        hidraw::EncodeUtf16Le(hidraw::AttributeValue(text), buffer, length);
        return true;
    }

    std::optional<std::size_t> GetFeature(HidHandle handle, std::uint8_t* buffer,
                                          std::size_t length) override {
        if (handles_.find(handle) == handles_.end()) {
            Fail(EBADF);
            return std::nullopt;
        }
        if (buffer == nullptr || length == 0 || length > MaxReportLength) {
            Fail(EINVAL);
            return std::nullopt;
        }
        // The count of bytes the device returned, the report ID included.
        const int received = ioctl(handle, HIDIOCGFEATURE(length), buffer);
        if (received < 0) {
            Fail(errno);
            return std::nullopt;
        }
        return static_cast<std::size_t>(received);
    }

    bool SetFeature(HidHandle handle, const std::uint8_t* buffer, std::size_t length) override {
        if (handles_.find(handle) == handles_.end()) {
            return Fail(EBADF);
        }
        if (buffer == nullptr || length == 0 || length > MaxReportLength) {
            return Fail(EINVAL);
        }
        // hidraw only reads from the buffer, although the number says both ways.
        if (ioctl(handle, HIDIOCSFEATURE(length), const_cast<std::uint8_t*>(buffer)) < 0) {
            return Fail(errno);
        }
        return true;
    }

    std::uint32_t LastError() const override { return lastError_; }

private:
    bool Fail(int error) {
        lastError_ = static_cast<std::uint32_t>(error);
        return false;
    }

    std::optional<std::string> HidDeviceFolder(const std::string& nodeName) const {
        return RealPath(Join(roots_.Sysfs, "class/hidraw/" + nodeName + "/device"));
    }

    // The USB device above the node's HID device, where product and release
    // are kept; empty for a node of another bus or outside the roots.
    std::string UsbDeviceFolderOf(const std::string& devicePath) const {
        const auto slash = devicePath.find_last_of('/');
        const std::string name =
            slash == std::string::npos ? devicePath : devicePath.substr(slash + 1);
        if (!hidraw::NodeNumber(name)) {
            return {};
        }
        const auto hidDevice = HidDeviceFolder(name);
        if (!hidDevice) {
            return {};
        }
        const std::string top = RealPath(roots_.Sysfs).value_or("/");
        for (std::string folder = Parent(*hidDevice); folder.size() > top.size();
             folder = Parent(folder)) {
            if (Exists(Join(folder, "idVendor")) && Exists(Join(folder, "bcdDevice"))) {
                return folder;
            }
        }
        return {};
    }

    LinuxHidRoots roots_;
    DevInstTable devInsts_;
    std::map<int, std::string> handles_;  // open node -> its USB device folder
    std::uint32_t lastError_ = 0;
};

}  // namespace

LinuxHidRoots LinuxHidRoots::FromEnvironment() {
    LinuxHidRoots roots;
    if (const char* sysfs = std::getenv("TOUCHSCREEN_SYSFS_ROOT"); sysfs != nullptr && *sysfs) {
        roots.Sysfs = sysfs;
    }
    if (const char* dev = std::getenv("TOUCHSCREEN_DEV_ROOT"); dev != nullptr && *dev) {
        roots.Dev = dev;
    }
    return roots;
}

std::unique_ptr<HidBus> MakeLinuxHidBus(const LinuxHidRoots& roots) {
    return std::make_unique<LinuxHidBus>(roots);
}

}  // namespace platform::hid
