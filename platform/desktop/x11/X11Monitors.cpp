/*
 * Builds a DesktopLayout from a series of RandR queries. Layout() takes the connection, reopened
 * if it broke, checks the RandR version, reads the root's size and the list of outputs, and adds a
 * monitor for each output with an active CRTC. EdidOf supplies identity and a fallback size,
 * ApplyRandrRotation the orientation. The layout is read anew on each call; a failed call leaves
 * its reason in error_, which a successful one clears.
 */
#include "platform/desktop/x11/X11Monitors.h"

#include <xcb/randr.h>

#include <cstdlib>
#include <memory>
#include <span>
#include <utility>

#include "platform/desktop/Edid.h"
#include "platform/desktop/x11/X11Atoms.h"
#include "platform/desktop/x11/X11Reply.h"

namespace platform::desktop {
namespace {

// The value may carry reflection bits beside the rotation, so bits are tested rather than the
// whole value compared. ROTATE_0, or no rotation bit at all, ends as Normal.
Rotation TurnOf(std::uint16_t rotation) {
    // RandR counts counter-clockwise: 90 is left.
    if ((rotation & XCB_RANDR_ROTATION_ROTATE_90) != 0) {
        return Rotation::Left;
    }
    if ((rotation & XCB_RANDR_ROTATION_ROTATE_180) != 0) {
        return Rotation::Inverted;
    }
    if ((rotation & XCB_RANDR_ROTATION_ROTATE_270) != 0) {
        return Rotation::Right;
    }
    return Rotation::Normal;
}

std::optional<Edid> EdidOf(xcb_connection_t* c, xcb_randr_output_t output, xcb_atom_t edid) {
    // 256 words: a base block and its extensions, more than any monitor has.
    Reply<xcb_randr_get_output_property_reply_t> property(xcb_randr_get_output_property_reply(
        c, xcb_randr_get_output_property(c, output, edid, XCB_GET_PROPERTY_TYPE_ANY, 0, 256, 0, 0),
        nullptr));
    // A missing property comes back as a reply with format 0, so this check catches it as well as
    // data that is not bytes.
    if (!property || property->format != 8) {
        return std::nullopt;
    }
    // The span points into the reply, so it must be parsed before property goes out of scope.
    const std::span<const std::uint8_t> blob(
        xcb_randr_get_output_property_data(property.get()),
        static_cast<std::size_t>(xcb_randr_get_output_property_data_length(property.get())));
    return ParseEdid(blob);
}

}  // namespace

void ApplyRandrRotation(Monitor& monitor, std::uint16_t rotation) {
    monitor.Turn = TurnOf(rotation);
    monitor.ReflectX = (rotation & XCB_RANDR_ROTATION_REFLECT_X) != 0;
    monitor.ReflectY = (rotation & XCB_RANDR_ROTATION_REFLECT_Y) != 0;
    // A panel of 600 x 340 mm turned left becomes 340 x 600. The swap works in place, so the
    // upright size must be set beforehand and a second call on the same monitor would swap it
    // back.
    if (monitor.Turn == Rotation::Left || monitor.Turn == Rotation::Right) {
        std::swap(monitor.WidthMm, monitor.HeightMm);
    }
}

X11Monitors::X11Monitors(const std::string& display) : x_(display) {}

std::optional<DesktopLayout> X11Monitors::Layout() {
    xcb_connection_t* c = x_.Get();
    if (c == nullptr) {
        error_ = x_.Error();
        return std::nullopt;
    }
    // Outputs and CRTCs need RandR 1.2; a server must be told the version
    // its client speaks before it answers as that version.
    Reply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    if (!version || (version->major_version == 1 && version->minor_version < 2)) {
        error_ = "The X server has no RandR 1.2, which tells its monitors apart.";
        return std::nullopt;
    }
    const xcb_window_t root = x_.Root();
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, root), nullptr));
    Reply<xcb_randr_get_screen_resources_current_reply_t> resources(
        xcb_randr_get_screen_resources_current_reply(
            c, xcb_randr_get_screen_resources_current(c, root), nullptr));
    // Optional, unlike the two replies before it: without an answer no monitor is marked primary.
    Reply<xcb_randr_get_output_primary_reply_t> primary(
        xcb_randr_get_output_primary_reply(c, xcb_randr_get_output_primary(c, root), nullptr));
    if (!geometry || !resources) {
        error_ = "The X server did not say how its monitors are laid out.";
        return std::nullopt;
    }
    DesktopLayout layout;
    layout.Width = geometry->width;
    layout.Height = geometry->height;
    const xcb_atom_t edidAtom = InternAtom(c, "EDID");
    const xcb_timestamp_t timestamp = resources->config_timestamp;
    // Points into the resources reply, which has to outlive the loop.
    const xcb_randr_output_t* outputs =
        xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    for (int i = 0; i < count; ++i) {
        Reply<xcb_randr_get_output_info_reply_t> output(xcb_randr_get_output_info_reply(
            c, xcb_randr_get_output_info(c, outputs[i], timestamp), nullptr));
        // An output without a CRTC shows nothing, whether it is unplugged or merely switched off.
        if (!output || output->crtc == XCB_NONE) {
            continue;
        }
        Reply<xcb_randr_get_crtc_info_reply_t> crtc(xcb_randr_get_crtc_info_reply(
            c, xcb_randr_get_crtc_info(c, output->crtc, timestamp), nullptr));
        if (!crtc || crtc->mode == XCB_NONE || crtc->width == 0 || crtc->height == 0) {
            continue;
        }
        // Added only after the checks above, so a skipped output leaves no half-filled entry.
        Monitor& m = layout.Monitors.emplace_back();
        // The name in the reply has no terminator; its length comes separately.
        m.Connector.assign(
            reinterpret_cast<const char*>(xcb_randr_get_output_info_name(output.get())),
            static_cast<std::size_t>(xcb_randr_get_output_info_name_length(output.get())));
        // RandR gives the CRTC's rectangle as it lies on the screen, with rotation already
        // applied, so only the millimetres are swapped later.
        m.X = crtc->x;
        m.Y = crtc->y;
        m.Width = crtc->width;
        m.Height = crtc->height;
        m.Primary = primary && primary->output == outputs[i];
        int widthMm = static_cast<int>(output->mm_width);
        int heightMm = static_cast<int>(output->mm_height);
        if (const auto edid = EdidOf(c, outputs[i], edidAtom)) {
            m.EdidVendor = edid->Vendor;
            m.EdidProduct = edid->Product;
            m.EdidSerial = edid->Serial;
            // If either side is 0 both come from the EDID, so that width and height stay from one
            // source.
            if (widthMm == 0 || heightMm == 0) {
                widthMm = edid->WidthMm;
                heightMm = edid->HeightMm;
            }
        }
        m.WidthMm = widthMm;
        m.HeightMm = heightMm;
        // Must follow the assignment of the physical size, which it may swap.
        ApplyRandrRotation(m, crtc->rotation);
    }
    // A lost connection makes the queries in the loop return null, which looks like outputs to
    // skip. This check keeps such a shortened layout from being returned as complete.
    if (xcb_connection_has_error(c) != 0) {
        error_ = "The X server went away while its monitors were read.";
        return std::nullopt;
    }
    error_.clear();
    return layout;
}

}  // namespace platform::desktop
