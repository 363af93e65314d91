/*
 * Finds the X pointer devices that belong to a controller and sets their coordinate transformation
 * matrix. Devices() connects, lists the slave pointers, matches each by USB port or by product
 * ids, and reads its current matrices. Map() runs Devices() first and then writes one matrix to
 * every device found. Both report failure through error_, and an empty device list by itself is
 * not an error.
 */
#include "platform/desktop/x11/X11PanelMapper.h"

#include <xcb/xinput.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "platform/desktop/x11/InputNodePort.h"
#include "platform/desktop/x11/X11Atoms.h"
#include "platform/desktop/x11/X11Reply.h"

namespace platform::desktop {
namespace {

constexpr const char* TransformationProperty = "Coordinate Transformation Matrix";

// A device property's items as the server holds them, with its type and format.
struct Property {
    xcb_atom_t Type = XCB_ATOM_NONE;
    int Format = 0;
    std::uint32_t Items = 0;
    std::vector<std::uint8_t> Bytes;
};

// Returns the raw bytes and leaves it to the callers to check type and format before reading them
// as values. The length of 1024 counts 4-byte units, so at most 4096 bytes are read.
std::optional<Property> ReadProperty(xcb_connection_t* c, xcb_input_device_id_t device,
                                     const char* name) {
    const xcb_atom_t atom = InternAtom(c, name);
    if (atom == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    Reply<xcb_input_xi_get_property_reply_t> reply(xcb_input_xi_get_property_reply(
        c, xcb_input_xi_get_property(c, device, 0, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr));
    // For a property the device does not have, the server sends a reply with type None rather than
    // an error.
    if (!reply || reply->type == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    Property p;
    p.Type = reply->type;
    p.Format = reply->format;
    p.Items = reply->num_items;
    const auto* items =
        static_cast<const std::uint8_t*>(xcb_input_xi_get_property_items(reply.get()));
    // Format is the item size in bits: 9 items of format 32 make 36 bytes.
    p.Bytes.assign(items, items + static_cast<std::size_t>(p.Items) * (p.Format / 8));
    return p;
}

std::optional<std::string> StringProperty(xcb_connection_t* c, xcb_input_device_id_t device,
                                          const char* name) {
    const auto p = ReadProperty(c, device, name);
    if (!p || p->Format != 8 || p->Type != XCB_ATOM_STRING) {
        return std::nullopt;
    }
    std::string text(p->Bytes.begin(), p->Bytes.end());
    // The stored text may include its terminator, which would otherwise become part of the string
    // and spoil a path built from it.
    text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
    return text;
}

std::optional<Matrix> MatrixProperty(xcb_connection_t* c, xcb_input_device_id_t device,
                                     const char* name, xcb_atom_t floatAtom) {
    const auto p = ReadProperty(c, device, name);
    // Nine 32-bit items are the 36 bytes the copy below relies on; anything else is refused before
    // Bytes is read.
    if (!p || p->Format != 32 || p->Type != floatAtom || p->Items != 9) {
        return std::nullopt;
    }
    Matrix m{};
    std::memcpy(m.data(), p->Bytes.data(), sizeof m);
    return m;
}

// Allows for rounding: an element of 1.0000005 still counts as 1, one of 1.001 does not.
bool IsIdentity(const Matrix& m) {
    const Matrix identity = IdentityMatrix();
    for (std::size_t i = 0; i < m.size(); ++i) {
        if (std::fabs(m[i] - identity[i]) > 1e-6f) {
            return false;
        }
    }
    return true;
}

}  // namespace

X11PanelMapper::X11PanelMapper(const std::string& display, std::string sysfsRoot)
    : x_(display), sysfsRoot_(std::move(sysfsRoot)) {}

// The version is announced on each call, because Get() may have opened a new connection that has
// not been told it yet.
bool X11PanelMapper::Connect() {
    xcb_connection_t* c = x_.Get();
    if (c == nullptr) {
        error_ = x_.Error();
        return false;
    }
    // The server answers XInput 2 requests once told the version spoken.
    Reply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
    if (!version || version->major_version < 2) {
        error_ = "The X server has no XInput 2, which maps a pointer onto a monitor.";
        return false;
    }
    return true;
}

std::vector<MappedDevice> X11PanelMapper::Devices(const ControllerDevice& controller) {
    std::vector<MappedDevice> found;
    if (!Connect()) {
        return found;
    }
    xcb_connection_t* c = x_.Current();
    Reply<xcb_input_xi_query_device_reply_t> devices(xcb_input_xi_query_device_reply(
        c, xcb_input_xi_query_device(c, XCB_INPUT_DEVICE_ALL), nullptr));
    if (!devices) {
        error_ = "The X server did not list its input devices.";
        return found;
    }
    // FLOAT is not among the predefined atoms, unlike INTEGER and STRING, so it has to be looked
    // up.
    const xcb_atom_t floatAtom = InternAtom(c, "FLOAT");
    for (auto it = xcb_input_xi_query_device_infos_iterator(devices.get()); it.rem > 0;
         xcb_input_xi_device_info_next(&it)) {
        // Leaves out keyboards, master pointers and floating devices.
        if (it.data->type != XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER) {
            continue;
        }
        const xcb_input_device_id_t id = it.data->deviceid;
        const auto node = StringProperty(c, id, "Device Node");
        const auto port = node ? UsbPortOfInputNode(*node, sysfsRoot_) : std::nullopt;
        std::string matchedBy;
        // The port decides only when both sides know one; if either lacks it, the ids below do.
        if (port && !controller.Port.empty()) {
            // Another port is another controller, however alike.
            if (*port != controller.Port) {
                continue;
            }
            matchedBy = "port";
        } else {
            const auto ids = ReadProperty(c, id, "Device Product ID");
            std::uint32_t values[2] = {};
            // Two 32-bit items are the 8 bytes copied into values, vendor first and product
            // second.
            if (!ids || ids->Format != 32 || ids->Items != 2 || ids->Type != XCB_ATOM_INTEGER) {
                continue;
            }
            std::memcpy(values, ids->Bytes.data(), sizeof values);
            if (values[0] != controller.VendorID || values[1] != controller.ProductID) {
                continue;
            }
            matchedBy = "ids";
        }
        MappedDevice& device = found.emplace_back();
        device.Name.assign(xcb_input_xi_device_info_name(it.data), it.data->name_len);
        device.Id = id;
        device.MatchedBy = matchedBy;
        if (const auto m = MatrixProperty(c, id, TransformationProperty, floatAtom)) {
            device.Transformation = *m;
        }
        // An identity calibration changes nothing, so it is not reported as one.
        if (const auto m = MatrixProperty(c, id, "libinput Calibration Matrix", floatAtom);
            m && !IsIdentity(*m)) {
            device.DesktopCalibration = m;
        }
    }
    // Cleared even when nothing matched, so that Map() does not take an empty list for a failure.
    error_.clear();
    return found;
}

// A null monitor resets the devices to the identity matrix, which spreads them over the whole
// screen again. With no matching device nothing is written and the result is still true.
bool X11PanelMapper::Map(const ControllerDevice& controller, const Monitor* monitor,
                         const DesktopLayout& layout) {
    const std::vector<MappedDevice> devices = Devices(controller);
    if (!error_.empty()) {
        return false;
    }
    const Matrix matrix =
        monitor != nullptr ? MatrixOnto(*monitor, layout.Width, layout.Height) : IdentityMatrix();
    xcb_connection_t* c = x_.Current();
    const xcb_atom_t property = InternAtom(c, TransformationProperty);
    const xcb_atom_t floatAtom = InternAtom(c, "FLOAT");
    for (const MappedDevice& device : devices) {
        // The checked form waits for the server's verdict on each device, so a refusal can be tied
        // to its name. Devices handled before a refused one keep the new matrix.
        xcb_generic_error_t* refused = xcb_request_check(
            c, xcb_input_xi_change_property_checked(
                   c, static_cast<xcb_input_device_id_t>(device.Id), XCB_PROP_MODE_REPLACE, 32,
                   property, floatAtom, static_cast<std::uint32_t>(matrix.size()), matrix.data()));
        if (refused != nullptr) {
            std::free(refused);
            error_ = "The X server refused the mapping of \"" + device.Name + "\".";
            return false;
        }
    }
    // xcb_request_check also returns null when the connection is lost, so the loop alone cannot
    // tell that from success.
    if (xcb_connection_has_error(c) != 0) {
        error_ = "The X server went away while the panel was mapped.";
        return false;
    }
    return true;
}

}  // namespace platform::desktop
