/*
 * Finds the USB port of an input node by reading the node's sysfs class link and walking up the
 * path it resolves to, until a folder name parses as a USB interface.
 */
#include "platform/desktop/x11/InputNodePort.h"

#include <unistd.h>

#include <climits>
#include <string_view>

#include "platform/hid/HidrawText.h"

namespace platform::desktop {

std::optional<std::string> UsbPortOfInputNode(const std::string& deviceNode,
                                              const std::string& sysfsRoot) {
    const auto slash = deviceNode.find_last_of('/');
    const std::string name = slash == std::string::npos ? deviceNode : deviceNode.substr(slash + 1);
    // "." and ".." would name a directory, not a node's entry in it.
    if (name.empty() || name == "." || name == "..") {
        return std::nullopt;
    }
    const std::string entry = sysfsRoot + "/class/input/" + name;
    char target[PATH_MAX];
    const ssize_t length = readlink(entry.c_str(), target, sizeof target);
    // readlink adds no terminator and cuts a long target silently, so a completely filled buffer
    // counts as failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) {
        return std::nullopt;
    }
    // Sysfs links are relative; one that is not leads out of the tree.
    const auto folder = hid::hidraw::ResolveLink(
        "class/input", std::string_view(target, static_cast<std::size_t>(length)));
    if (!folder) {
        return std::nullopt;
    }
    // devices/.../usb1/1-1/1-1:1.0/0003:16FD:5453.0007/input/input12/event5:
    // the nearest interface folder above the node names its port.
    std::string_view path = *folder;
    // Cuts the last component each round. For the path above it tries event5, input12, input and
    // 0003:16FD:5453.0007 before 1-1:1.0 gives "1-1"; a path without a slash is the last one
    // tried.
    while (!path.empty()) {
        const auto last = path.find_last_of('/');
        const std::string_view base = last == std::string_view::npos ? path : path.substr(last + 1);
        if (const auto usb = hid::hidraw::ParseUsbInterfaceName(base)) {
            return std::string(usb->Port);
        }
        path = last == std::string_view::npos ? std::string_view() : path.substr(0, last);
    }
    return std::nullopt;
}

}  // namespace platform::desktop
