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
#include <string_view>

#include "platform/hid/DevInstTable.h"
#include "platform/hid/HidrawText.h"
#include "platform/hid/OpenBeneath.h"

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

// The folder above a path relative to the sysfs root; empty at the top.
std::string Parent(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string_view BaseName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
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
std::string LinkText(int folder, const std::string& path) {
    char text[PATH_MAX];
    const ssize_t length = readlinkat(folder, path.c_str(), text, sizeof text);
    return length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

// The entry itself, not where a link leads.
bool Present(int folder, const std::string& path) {
    struct stat st {};
    return fstatat(folder, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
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
// grow without end; so is a link, which sysfs never makes of an attribute and
// which could lead the read out of the tree. path is below root. errno is
// left set on failure.
bool ReadAttribute(int root, const std::string& path, std::string& text) {
    struct stat st {};
    // Looked at before the open, which alone can have effects on a device.
    if (fstatat(root, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    const int fd = hidraw::OpenBeneath(root, path, O_RDONLY | OpenFlags);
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

bool AnswersRawInfo(int fd) {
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

// The very file that answered as a node, opened again for writing through
// its own descriptor, so that nothing put in its place meanwhile is opened
// instead. Without /proc, by its path and a check that it is the same file.
int ReopenForWriting(int probe, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(probe);
    const int fd = open(self.c_str(), O_WRONLY | OpenFlags);
    if (fd >= 0 || errno != ENOENT) {
        return fd;
    }
    struct stat node {};
    if (fstat(probe, &node) != 0) {
        return -1;
    }
    const int byPath = open(path.c_str(), O_WRONLY | OpenFlags);
    if (byPath < 0) {
        return -1;
    }
    struct stat again {};
    if (fstat(byPath, &again) != 0 || again.st_dev != node.st_dev || again.st_ino != node.st_ino) {
        close(byPath);
        errno = ENOTTY;  // another file took the node's place
        return -1;
    }
    return byPath;
}

class LinuxHidBus final : public HidBus {
public:
    explicit LinuxHidBus(LinuxHidRoots roots) : roots_(std::move(roots)) {}

    ~LinuxHidBus() override {
        for (const auto& [fd, ignored] : handles_) {
            close(fd);
        }
        CloseRoot();
    }

    LinuxHidBus(const LinuxHidBus&) = delete;
    LinuxHidBus& operator=(const LinuxHidBus&) = delete;

    bool EnumerateInterfaces(std::vector<HidInterface>& interfaces) override {
        if (!OpenClassFolder()) {
            const int error = errno;
            // The class folder only exists once the hidraw driver has loaded.
            if (error == ENOENT && root_ >= 0 && Present(root_, "class")) {
                interfaces.clear();
                return true;
            }
            return Fail(error);
        }
        std::vector<unsigned> numbers;
        errno = 0;
        while (const dirent* entry = readdir(classFolder_)) {
            if (auto number = hidraw::NodeNumber(entry->d_name)) {
                numbers.push_back(*number);
            }
            errno = 0;
        }
        if (errno != 0) {
            return Fail(errno);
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
            const std::string interfaceFolder = Parent(*hidDevice);
            HidInterface& interface = found.emplace_back();
            interface.DevInst = devInsts_.NumberFor(interfaceFolder);
            interface.DevicePath = Join(roots_.Dev, name);
            if (const auto usb = hidraw::ParseUsbInterfaceName(BaseName(interfaceFolder))) {
                interface.Port = std::string(usb->Port);
                interface.Interface = usb->Interface;
            }
            // The kernel names the HID device by bus, vendor and product: known
            // without opening a node this user may not open.
            if (const auto ids = hidraw::ParseHidDeviceName(BaseName(*hidDevice))) {
                interface.VendorID = ids->Vendor;
                interface.ProductID = ids->Product;
            }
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
        if (!AnswersRawInfo(probe)) {
            Fail(errno);
            close(probe);
            return InvalidHidHandle;
        }
        int fd = probe;
        if (access == OpenAccess::Write) {
            fd = ReopenForWriting(probe, devicePath);
            const int error = errno;
            close(probe);
            if (fd < 0) {
                Fail(error);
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
        if (!usbDevice.empty() && ReadAttribute(root_, usbDevice + "/bcdDevice", text)) {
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
        if (!ReadAttribute(root_, it->second + "/product", text)) {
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

    void CloseRoot() {
        if (classFolder_ != nullptr) {
            closedir(classFolder_);
            classFolder_ = nullptr;
        }
        if (root_ >= 0) {
            close(root_);
            root_ = -1;
        }
    }

    // The root and its class/hidraw opened afresh, so that a tree that has
    // come or been replaced since the last look is seen. errno on failure.
    bool OpenClassFolder() {
        CloseRoot();
        root_ = open(roots_.Sysfs.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (root_ < 0) {
            return false;
        }
        const int folder =
            hidraw::OpenBeneath(root_, "class/hidraw", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) {
            return false;
        }
        classFolder_ = fdopendir(folder);
        if (classFolder_ == nullptr) {
            const int error = errno;
            close(folder);
            errno = error;
            return false;
        }
        return true;
    }

    int ClassFd() const { return dirfd(classFolder_); }

    // What an enumeration resolved for a node, so that opening it soon after
    // need not resolve it again.
    struct ListedNode {
        std::string ClassLink;  // the class entry's link text, which names the very device
        std::string UsbDevice;
    };

    // Where a link read in folder leads, below the sysfs root. Sysfs writes
    // relative links; an absolute one is taken when it names a place inside
    // the root as the root resolves.
    std::optional<std::string> Follow(const std::string& folder, const std::string& target) {
        if (target.empty() || target.front() != '/') {
            return hidraw::ResolveLink(folder, target);
        }
        const std::optional<std::string>& top = SysfsTop();
        if (!top || !Inside(*top, target)) {
            return std::nullopt;
        }
        const std::size_t below = *top == "/" ? 1 : top->size() + 1;
        return hidraw::ResolveLink("", std::string_view(target).substr(below));
    }

    // The node's HID device folder, and in node the USB device above it,
    // where product and release are kept (empty for a node of another bus),
    // both relative to the sysfs root; nothing for a node whose folders lie
    // outside it. Links are followed by their text, one call each rather than
    // one per name, and the folders then opened without following any link.
    std::optional<std::string> Resolve(const std::string& nodeName, ListedNode& node) {
        node.ClassLink = LinkText(ClassFd(), nodeName);
        const auto nodeFolder = Follow("class/hidraw", node.ClassLink);
        if (!nodeFolder) {
            return std::nullopt;
        }
        const int opened =
            hidraw::OpenBeneath(root_, *nodeFolder, O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (opened < 0) {
            return std::nullopt;
        }
        const std::string deviceLink = LinkText(opened, "device");
        close(opened);
        auto hidDevice = Follow(*nodeFolder, deviceLink);
        if (!hidDevice) {
            return std::nullopt;
        }
        // The kernel puts a node inside its HID device's folder, which the
        // open above has then seen; elsewhere it is looked at on its own.
        if (nodeFolder->compare(0, hidDevice->size() + 1, *hidDevice + "/") != 0) {
            const int device =
                hidraw::OpenBeneath(root_, *hidDevice, O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (device < 0) {
                return std::nullopt;
            }
            close(device);
        }
        node.UsbDevice.clear();
        for (std::string folder = Parent(*hidDevice); !folder.empty(); folder = Parent(folder)) {
            if (Present(root_, folder + "/idVendor") && Present(root_, folder + "/bcdDevice")) {
                node.UsbDevice = folder;
                break;
            }
        }
        return hidDevice;
    }

    // Resolved once it exists; only absolute links need it.
    const std::optional<std::string>& SysfsTop() {
        if (!sysfsTop_) {
            sysfsTop_ = RealPath(roots_.Sysfs);
        }
        return sysfsTop_;
    }

    std::string UsbDeviceFolderOf(const std::string& devicePath) {
        const auto slash = devicePath.find_last_of('/');
        const std::string name =
            slash == std::string::npos ? devicePath : devicePath.substr(slash + 1);
        if (!hidraw::NodeNumber(name) || (classFolder_ == nullptr && !OpenClassFolder())) {
            return {};
        }
        // A node number is given again after an unplug; the class entry's
        // link tells whether it is still the device that was listed.
        const auto listed = listed_.find(devicePath);
        if (listed != listed_.end() && LinkText(ClassFd(), name) == listed->second.ClassLink) {
            return listed->second.UsbDevice;
        }
        ListedNode node;
        return Resolve(name, node) ? node.UsbDevice : std::string();
    }

    LinuxHidRoots roots_;
    DevInstTable devInsts_;
    int root_ = -1;                             // the sysfs root, as the last enumeration opened it
    DIR* classFolder_ = nullptr;                // its class/hidraw
    std::map<int, std::string> handles_;        // open node -> its USB device folder
    std::map<std::string, ListedNode> listed_;  // device path -> as the last enumeration saw it
    std::optional<std::string> sysfsTop_;       // the sysfs root, resolved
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
