#include "platform/hid/LinuxHidBus.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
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

// Nodes and attributes are opened so that nothing can block (a FIFO put in
// their place), leak into a child, or become our controlling terminal.
constexpr int OpenFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

std::optional<std::string> RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        return std::nullopt;
    }
    return std::string(resolved);
}

// The text of a link; empty for anything else.
std::string LinkText(const std::string& path) {
    char text[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), text, sizeof text);
    return length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// Strictly below top; both resolved.
bool Inside(const std::string& top, const std::string& path) {
    if (top == "/") {
        return path.size() > 1 && path[0] == '/';
    }
    return path.size() > top.size() + 1 && path.compare(0, top.size(), top) == 0 &&
           path[top.size()] == '/';
}

std::size_t PageSize() {
    static const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

// A sysfs attribute is a regular file of at most a page. Anything else in its
// place (a FIFO, a device, a longer file) is refused before it can block or
// grow without end. errno is left set on failure.
bool ReadAttribute(const std::string& path, std::string& text) {
    struct stat st {};
    // Looked at before the open, which alone can have effects on a device.
    if (stat(path.c_str(), &st) != 0) {
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    const int fd = open(path.c_str(), O_RDONLY | OpenFlags);
    if (fd < 0) {
        return false;
    }
    const auto fail = [fd](int error) {
        close(fd);
        errno = error;
        return false;
    };
    if (fstat(fd, &st) != 0) {
        return fail(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return fail(EINVAL);  // swapped after the first look
    }
    const std::size_t page = PageSize();
    std::string read_so_far(page + 1, '\0');
    std::size_t used = 0;
    while (used < read_so_far.size()) {
        const ssize_t got = read(fd, read_so_far.data() + used, read_so_far.size() - used);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno);
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    if (used > page) {
        return fail(EFBIG);
    }
    close(fd);
    read_so_far.resize(used);
    text = std::move(read_so_far);
    return true;
}

// A hidraw node, or an emulation of one, knows the raw-info request, even
// when it cannot answer it now (unplugged: ENODEV). A FIFO, a plain file or
// another device does not; errno is ENOTTY for those.
bool CanBeHidrawNode(const struct stat& st) {
    // The emulated nodes of the tests are regular files.
    return S_ISCHR(st.st_mode) || S_ISREG(st.st_mode);
}

bool IsHidrawNode(int fd, struct stat& st) {
    if (fstat(fd, &st) != 0) {
        return false;
    }
    if (!CanBeHidrawNode(st)) {
        errno = ENOTTY;
        return false;
    }
    hidraw_devinfo info{};
    if (ioctl(fd, HIDIOCGRAWINFO, &info) == 0) {
        return true;
    }
    if (errno == ENOTTY || errno == EINVAL) {
        errno = ENOTTY;
        return false;
    }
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
        std::map<std::string, ListedNode> listed;
        for (unsigned number : numbers) {
            const std::string name = "hidraw" + std::to_string(number);
            ListedNode node;
            const auto hidDevice = Resolve(name, node);
            if (!hidDevice) {
                continue;  // gone while listing, or not in this tree
            }
            // The HID device's own name carries a counter that changes on every
            // plug-in; the interface folder above it is named by the port.
            found.push_back({devInsts_.NumberFor(Parent(*hidDevice)), Join(roots_.Dev, name)});
            listed[found.back().DevicePath] = std::move(node);
        }
        interfaces = std::move(found);
        listed_ = std::move(listed);
        return true;
    }

    HidHandle Open(const std::string& devicePath, OpenAccess access) override {
        // A FIFO is not even opened: a writer waiting on it would go on.
        struct stat node {};
        if (stat(devicePath.c_str(), &node) == 0 && !CanBeHidrawNode(node)) {
            Fail(ENOTTY);
            return InvalidHidHandle;
        }
        // Read-only first: nothing is opened for writing before it has shown
        // itself a hidraw node.
        const int probe = open(devicePath.c_str(), O_RDONLY | OpenFlags);
        if (probe < 0) {
            Fail(errno);
            return InvalidHidHandle;
        }
        if (!IsHidrawNode(probe, node)) {
            Fail(errno);
            close(probe);
            return InvalidHidHandle;
        }
        int fd = probe;
        if (access == OpenAccess::Write) {
            fd = open(devicePath.c_str(), O_WRONLY | OpenFlags);
            const int error = errno;
            close(probe);
            if (fd < 0) {
                Fail(error);
                return InvalidHidHandle;
            }
            struct stat again {};
            if (fstat(fd, &again) != 0 || again.st_dev != node.st_dev ||
                again.st_ino != node.st_ino) {
                close(fd);
                Fail(ENOTTY);  // another file took the node's place
                return InvalidHidHandle;
            }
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

    bool GetVendorAndProduct(HidHandle handle, HidAttributes& attributes) override {
        if (handles_.find(handle) == handles_.end()) {
            return Fail(EBADF);
        }
        hidraw_devinfo info{};
        if (ioctl(handle, HIDIOCGRAWINFO, &info) < 0) {
            return Fail(errno);
        }
        attributes.VendorID = static_cast<std::uint16_t>(info.vendor);
        attributes.ProductID = static_cast<std::uint16_t>(info.product);
        attributes.VersionNumber = 0;
        return true;
    }

    bool GetAttributes(HidHandle handle, HidAttributes& attributes) override {
        if (!GetVendorAndProduct(handle, attributes)) {
            return false;
        }
        // Only USB devices tell their release.
        const std::string& usbDevice = handles_.at(handle);
        std::string text;
        if (!usbDevice.empty() && ReadAttribute(Join(usbDevice, "bcdDevice"), text)) {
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

    // What an enumeration resolved for a node, so that opening it soon after
    // need not resolve it again.
    struct ListedNode {
        std::string ClassLink;  // the class entry's link text, which names the very device
        std::string UsbDevice;
    };

    // The node's HID device folder, and in node the USB device above it,
    // where product and release are kept (empty for a node of another bus).
    // Nothing for a node whose folders lie outside the sysfs root.
    std::optional<std::string> Resolve(const std::string& nodeName, ListedNode& node) {
        const std::string entry = Join(roots_.Sysfs, "class/hidraw/" + nodeName);
        node.ClassLink = LinkText(entry);
        auto hidDevice = RealPath(Join(entry, "device"));
        const std::string& top = SysfsTop();
        if (!hidDevice || !Inside(top, *hidDevice)) {
            return std::nullopt;
        }
        node.UsbDevice.clear();
        for (std::string folder = Parent(*hidDevice); Inside(top, folder);
             folder = Parent(folder)) {
            if (Exists(Join(folder, "idVendor")) && Exists(Join(folder, "bcdDevice"))) {
                node.UsbDevice = folder;
                break;
            }
        }
        return hidDevice;
    }

    // Resolved once it exists.
    const std::string& SysfsTop() {
        if (sysfsTop_.empty()) {
            sysfsTop_ = RealPath(roots_.Sysfs).value_or("");
        }
        static const std::string everything = "/";
        return sysfsTop_.empty() ? everything : sysfsTop_;
    }

    std::string UsbDeviceFolderOf(const std::string& devicePath) {
        const auto slash = devicePath.find_last_of('/');
        const std::string name =
            slash == std::string::npos ? devicePath : devicePath.substr(slash + 1);
        if (!hidraw::NodeNumber(name)) {
            return {};
        }
        // A node number is given again after an unplug; the class entry's
        // link tells whether it is still the device that was listed.
        const auto listed = listed_.find(devicePath);
        if (listed != listed_.end() &&
            LinkText(Join(roots_.Sysfs, "class/hidraw/" + name)) == listed->second.ClassLink) {
            return listed->second.UsbDevice;
        }
        ListedNode node;
        return Resolve(name, node) ? node.UsbDevice : std::string();
    }

    LinuxHidRoots roots_;
    DevInstTable devInsts_;
    std::map<int, std::string> handles_;        // open node -> its USB device folder
    std::map<std::string, ListedNode> listed_;  // device path -> as the last enumeration saw it
    std::string sysfsTop_;                      // the sysfs root, resolved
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
