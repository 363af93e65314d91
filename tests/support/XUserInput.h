#pragma once

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// What a user does beyond XClient's plain keys and clicks: a click with
// modifier keys held, and the close request a window manager sends when its
// close box or Alt+F4 is used. A connection of its own to the test's server.
class XUserInput {
public:
    explicit XUserInput(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(c_) != 0) {
            return;
        }
        const xcb_setup_t* setup = xcb_get_setup(c_);
        root_ = xcb_setup_roots_iterator(setup).data->root;
        first_ = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* mapping = xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr);
        if (mapping != nullptr) {
            perKey_ = mapping->keysyms_per_keycode;
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
            keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(mapping));
            std::free(mapping);
        }
    }
    ~XUserInput() { xcb_disconnect(c_); }
    XUserInput(const XUserInput&) = delete;
    XUserInput& operator=(const XUserInput&) = delete;

    bool Connected() const { return root_ != 0; }

    // A left click at a point of the screen with the keys held around it;
    // false when the keyboard lacks one of them.
    bool ClickHolding(int x, int y, const std::vector<std::uint32_t>& keysyms) {
        std::vector<xcb_keycode_t> held;
        for (std::uint32_t k : keysyms) {
            held.push_back(KeyFor(k));
            if (held.back() == 0) {
                return false;
            }
        }
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                            static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
        for (xcb_keycode_t k : held) {
            xcb_test_fake_input(c_, XCB_KEY_PRESS, k, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        }
        xcb_test_fake_input(c_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (auto k = held.rbegin(); k != held.rend(); ++k) {
            xcb_test_fake_input(c_, XCB_KEY_RELEASE, *k, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        }
        xcb_flush(c_);
        return true;
    }

    // WM_DELETE_WINDOW, as a window manager asks a window to close.
    void RequestClose(xcb_window_t window) {
        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = Atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(c_);
    }

private:
    xcb_atom_t Atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    xcb_keycode_t KeyFor(std::uint32_t keysym) const {
        for (std::size_t i = 0; perKey_ > 0 && i < keysyms_.size(); i += perKey_) {
            if (keysyms_[i] == keysym) {
                return static_cast<xcb_keycode_t>(first_ + i / perKey_);
            }
        }
        return 0;
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    xcb_keycode_t first_ = 0;
    std::size_t perKey_ = 0;
    std::vector<xcb_keysym_t> keysyms_;
};
