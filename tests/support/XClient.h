#pragma once

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/desktop/x11/X11Atoms.h"
#include "support/WaitUntil.h"

// A second client of a test's X server that looks at the windows as a user
// sees them and types and clicks through XTest, as a user would. With a window
// manager or without one, a window is the program's own (the client window
// inside the manager's frame), placed where it shows on the screen.
class XClient {
public:
    struct Window {
        xcb_window_t id = 0;
        std::string title;
        int x = 0, y = 0, width = 0, height = 0;  // on the screen
    };

    // A rectangle's pixels, 32 bits each as the server gives them.
    using Pixels = std::vector<std::uint32_t>;

    explicit XClient(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(c_) != 0) {
            return;
        }
        const xcb_setup_t* setup = xcb_get_setup(c_);
        root_ = xcb_setup_roots_iterator(setup).data->root;
        LoadKeyboardMapping(setup);
    }
    ~XClient() { xcb_disconnect(c_); }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool Connected() const { return root_ != 0; }
    xcb_connection_t* Connection() const { return c_; }

    // The viewable top-level windows, bottom to top, without the menus and
    // tips that bypass management.
    std::vector<Window> Shown() {
        std::vector<Window> found;
        auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
        if (tree == nullptr) {
            return found;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            auto* attributes = xcb_get_window_attributes_reply(
                c_, xcb_get_window_attributes(c_, children[i]), nullptr);
            const bool viewable = attributes != nullptr &&
                                  attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                                  attributes->override_redirect == 0;
            std::free(attributes);
            Window w;
            if (viewable && Describe(ClientOf(children[i]), w)) {
                found.push_back(w);
            }
        }
        std::free(tree);
        return found;
    }

    // A window manager has announced itself on the root.
    bool WindowManagerRuns() {
        const xcb_window_t check = WindowProperty(root_, "_NET_SUPPORTING_WM_CHECK");
        return check != 0 && WindowProperty(check, "_NET_SUPPORTING_WM_CHECK") == check;
    }

    // Keyboard input goes to this window from now on: the window manager is
    // asked as a taskbar asks it, and where there is none the focus is set.
    // False if the window did not become the active one.
    bool Focus(const Window& w) {
        if (!WindowManagerRuns()) {
            xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, w.id, XCB_CURRENT_TIME);
            xcb_flush(c_);
            return Active() == w.id;
        }
        constexpr std::uint32_t AsAPagerAsks = 2;
        return AskUntil(
            [&] {
                AskWindowManager(w, "_NET_ACTIVE_WINDOW", {AsAPagerAsks, ServerTime()});
            },
            [&] { return Active() == w.id; });
    }

    // The window that has the keyboard as the server says; under a window
    // manager only while the manager agrees that it is the active one, and 0
    // otherwise.
    xcb_window_t Active() {
        auto* focus = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
        const xcb_window_t id = focus != nullptr ? focus->focus : 0;
        std::free(focus);
        if (WindowManagerRuns() && WindowProperty(root_, "_NET_ACTIVE_WINDOW") != id) {
            return 0;
        }
        return id;
    }

    // Asks the window manager to minimise the window, as its minimise box
    // does; true once the manager has marked it iconic and it is no longer
    // shown.
    bool Minimise(const Window& w) {
        constexpr std::uint32_t Iconic = 3;
        return AskUntil([&] { AskWindowManager(w, "WM_CHANGE_STATE", {Iconic}); },
                        [&] {
                            const std::vector<std::uint32_t> state = Property32(w.id, "WM_STATE");
                            if (state.empty() || state[0] != Iconic) {
                                return false;
                            }
                            for (const Window& shown : Shown()) {
                                if (shown.id == w.id) {
                                    return false;
                                }
                            }
                            return true;
                        });
    }

    // Asks the window to close as a window manager does for its close box or
    // Alt+F4.
    void RequestClose(const Window& w) {
        SendMessage(w.id, XCB_EVENT_MASK_NO_EVENT, w, "WM_PROTOCOLS",
                    {Atom("WM_DELETE_WINDOW"), ServerTime()});
    }

    // Destroys the window as any client of the server may, without asking
    // its program, as xdotool windowclose does.
    void Destroy(const Window& w) {
        xcb_destroy_window(c_, w.id);
        xcb_flush(c_);
    }

    // A property of 32-bit items as the window carries it; empty when it has none.
    std::vector<std::uint32_t> Property32(xcb_window_t window, const char* name) {
        std::vector<std::uint32_t> items;
        auto* reply = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr);
        if (reply != nullptr && reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            items.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return items;
    }

    xcb_atom_t Atom(const char* name) { return platform::desktop::InternAtom(c_, name); }

    // A window of another program, shown and given the keyboard, as a user
    // switches to one; it lasts as long as this client. 0 when it did not
    // show or take the keyboard.
    xcb_window_t OpenOther(const std::string& title, int width, int height) {
        const xcb_window_t id = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, id, root_, 0, 0,
                          static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
        xcb_map_window(c_, id);
        xcb_flush(c_);
        Window shown;
        const bool up = WaitUntil([&] {
            for (const Window& w : Shown()) {
                if (w.id == id) {
                    shown = w;
                }
            }
            return shown.id == id;
        });
        return up && Focus(shown) ? id : 0;
    }

    // Presses and releases a key, with the modifier keys held around it, and
    // returns once the server has handed the key on. False when the keyboard
    // has no key for one of the symbols, or the key was held back too long.
    bool Type(std::uint32_t keysym, const std::vector<std::uint32_t>& modifiers = {}) {
        std::vector<xcb_keycode_t> held;
        for (std::uint32_t m : modifiers) {
            held.push_back(KeyFor(m));
        }
        const xcb_keycode_t key = KeyFor(keysym);
        for (xcb_keycode_t k : held) {
            if (k == 0) {
                return false;
            }
        }
        if (key == 0) {
            return false;
        }
        for (xcb_keycode_t k : held) {
            Fake(XCB_KEY_PRESS, k);
        }
        Fake(XCB_KEY_PRESS, key);
        Fake(XCB_KEY_RELEASE, key);
        for (auto k = held.rbegin(); k != held.rend(); ++k) {
            Fake(XCB_KEY_RELEASE, *k);
        }
        xcb_flush(c_);
        return Delivered();
    }

    // A click at a point of the window, in the window's pixels, with the
    // modifier keys held around it; button 1 is the left one, 3 the right.
    // Returns once the server has handed the click on. False when the keyboard
    // has no key for one of the modifiers, or the click was held back too long.
    bool Click(const Window& w, int x, int y, std::uint8_t button = 1,
               const std::vector<std::uint32_t>& modifiers = {}) {
        std::vector<xcb_keycode_t> held;
        for (std::uint32_t m : modifiers) {
            held.push_back(KeyFor(m));
            if (held.back() == 0) {
                return false;
            }
        }
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                            static_cast<std::int16_t>(w.x + x), static_cast<std::int16_t>(w.y + y),
                            0);
        for (xcb_keycode_t k : held) {
            Fake(XCB_KEY_PRESS, k);
        }
        xcb_test_fake_input(c_, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (auto k = held.rbegin(); k != held.rend(); ++k) {
            Fake(XCB_KEY_RELEASE, *k);
        }
        xcb_flush(c_);
        return Delivered();
    }

    // The pointer to a point of the screen and a button pressed there and
    // held, as a finger that touches; Release lifts it. The held button
    // grabs the pointer for the window under it, so the press is known to
    // have arrived only once the server has answered a request after it.
    bool PressAt(int x, int y, std::uint8_t button = 1) {
        if (!Delivered()) {
            return false;
        }
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                            static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
        xcb_test_fake_input(c_, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        auto* focus = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
        const bool answered = focus != nullptr;
        std::free(focus);
        return answered;
    }
    // The pointer to a point of the screen, no button held.
    bool MoveTo(int x, int y) {
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                            static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
        xcb_flush(c_);
        return Delivered();
    }
    bool Release(std::uint8_t button = 1) {
        xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c_);
        return Delivered();
    }

    // Two left clicks at a point of the window, sent at once: a double-click
    // however long the window manager holds the first.
    bool DoubleClick(const Window& w, int x, int y) {
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                            static_cast<std::int16_t>(w.x + x), static_cast<std::int16_t>(w.y + y),
                            0);
        for (int i = 0; i < 2; ++i) {
            xcb_test_fake_input(c_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        }
        xcb_flush(c_);
        return Delivered();
    }

    // What the screen shows in a rectangle of the window; empty when it cannot be read.
    Pixels Grab(const Window& w, int x, int y, int width, int height) {
        Pixels pixels;
        auto* image = xcb_get_image_reply(
            c_,
            xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, w.id, static_cast<std::int16_t>(x),
                          static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(height), ~0u),
            nullptr);
        if (image == nullptr) {
            return pixels;
        }
        const auto bytes = static_cast<std::size_t>(xcb_get_image_data_length(image));
        if (bytes == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
            const std::uint8_t* data = xcb_get_image_data(image);
            pixels.resize(bytes / 4);
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                pixels[i] = static_cast<std::uint32_t>(data[4 * i] | data[4 * i + 1] << 8 |
                                                       data[4 * i + 2] << 16);
            }
        }
        std::free(image);
        return pixels;
    }

    // What the screen shows in a rectangle of it, a window manager's frames included.
    Pixels GrabScreen(int x, int y, int width, int height) {
        Window root;
        root.id = root_;
        return Grab(root, x, y, width, height);
    }

    // Polls until the condition holds or the time is up; true if it held.
    static bool WaitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout = GenerousWait) {
        return ::WaitUntil(condition, timeout);
    }

private:
    // Asks again until the request has been acted on: a window manager
    // passes over a request that comes while it is busy with the window.
    static bool AskUntil(const std::function<void()>& ask, const std::function<bool()>& done,
                         std::chrono::milliseconds timeout = GenerousWait) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            ask();
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (WaitUntil(done,
                          std::min<std::chrono::milliseconds>(left, std::chrono::seconds(1)))) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
        }
    }

    // True once the server has handed the input sent so far on to the
    // programs. A window manager freezes the pointer while it decides on a
    // click's focus and lets the click go after; keys typed meanwhile would
    // reach the program before the click does, which no hand is fast enough
    // for. The pointer is free again when a grab of our own succeeds; it is
    // taken on the window under the pointer, so that nobody sees it come and go.
    bool Delivered() {
        return WaitUntil([&] {
            xcb_window_t under = root_;
            for (;;) {
                auto* pointer = xcb_query_pointer_reply(c_, xcb_query_pointer(c_, under), nullptr);
                const xcb_window_t child = pointer != nullptr ? pointer->child : XCB_NONE;
                std::free(pointer);
                if (child == XCB_NONE) {
                    break;
                }
                under = child;
            }
            auto* grab = xcb_grab_pointer_reply(
                c_,
                xcb_grab_pointer(c_, 0, under, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                 XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                nullptr);
            const bool free = grab != nullptr && grab->status == XCB_GRAB_STATUS_SUCCESS;
            std::free(grab);
            if (free) {
                xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
                xcb_flush(c_);
            }
            return free;
        });
    }

    // A client message about the window, of the type named, to the window
    // manager: sent to the root, which it watches.
    void AskWindowManager(const Window& w, const char* type,
                          std::initializer_list<std::uint32_t> data) {
        SendMessage(root_,
                    XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, w,
                    type, data);
    }
    void SendMessage(xcb_window_t destination, std::uint32_t eventMask, const Window& w,
                     const char* type, std::initializer_list<std::uint32_t> data) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = w.id;
        event.type = Atom(type);
        std::copy(data.begin(), data.end(), event.data.data32);
        xcb_send_event(c_, 0, destination, eventMask, reinterpret_cast<const char*>(&event));
        xcb_flush(c_);
    }

    // The program's window inside a window manager's frame: the one the manager
    // marked with WM_STATE. Without a manager, the top-level itself.
    xcb_window_t ClientOf(xcb_window_t top) {
        std::vector<xcb_window_t> level = {top};
        const xcb_atom_t state = Atom("WM_STATE");
        while (!level.empty()) {
            std::vector<xcb_window_t> next;
            for (xcb_window_t w : level) {
                auto* reply = xcb_get_property_reply(
                    c_, xcb_get_property(c_, 0, w, state, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
                    nullptr);
                const bool marked = reply != nullptr && reply->type != XCB_ATOM_NONE;
                std::free(reply);
                if (marked) {
                    return w;
                }
                auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
                if (tree != nullptr) {
                    const xcb_window_t* children = xcb_query_tree_children(tree);
                    next.insert(next.end(), children,
                                children + xcb_query_tree_children_length(tree));
                    std::free(tree);
                }
            }
            level = std::move(next);
        }
        return top;
    }

    xcb_window_t WindowProperty(xcb_window_t window, const char* name) {
        const std::vector<std::uint32_t> items = Property32(window, name);
        return items.empty() ? 0 : items.front();
    }

    // The server's time now, as a property change on a window of our own reports it.
    std::uint32_t ServerTime() {
        if (probe_ == 0) {
            probe_ = xcb_generate_id(c_);
            const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_create_window(c_, XCB_COPY_FROM_PARENT, probe_, root_, -1, -1, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                              &events);
        }
        xcb_change_property(c_, XCB_PROP_MODE_APPEND, probe_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            0, "");
        xcb_flush(c_);
        while (xcb_generic_event_t* event = xcb_wait_for_event(c_)) {
            std::uint32_t time = 0;
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
                time = notify->window == probe_ ? notify->time : 0;
            }
            std::free(event);
            if (time != 0) {
                return time;
            }
        }
        return XCB_CURRENT_TIME;
    }

    bool Describe(xcb_window_t id, Window& w) {
        auto* attributes =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, id), nullptr);
        const bool viewable =
            attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!viewable) {
            return false;
        }
        w.id = id;
        auto* name = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, id, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        if (name != nullptr) {
            w.title.assign(static_cast<const char*>(xcb_get_property_value(name)),
                           static_cast<std::size_t>(xcb_get_property_value_length(name)));
            std::free(name);
        }
        auto* geometry = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, id), nullptr);
        if (geometry == nullptr) {
            return false;
        }
        w.width = geometry->width;
        w.height = geometry->height;
        std::free(geometry);
        auto* place = xcb_translate_coordinates_reply(
            c_, xcb_translate_coordinates(c_, id, root_, 0, 0), nullptr);
        if (place == nullptr) {
            return false;
        }
        w.x = place->dst_x;
        w.y = place->dst_y;
        std::free(place);
        return true;
    }

    void LoadKeyboardMapping(const xcb_setup_t* setup) {
        firstKeycode_ = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* mapping = xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr);
        if (mapping == nullptr) {
            return;
        }
        perKeycode_ = mapping->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
        keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(mapping));
        std::free(mapping);
    }

    // The key whose unshifted symbol this is, 0 for none.
    xcb_keycode_t KeyFor(std::uint32_t keysym) const {
        for (std::size_t i = 0; perKeycode_ > 0 && i < keysyms_.size(); i += perKeycode_) {
            if (keysyms_[i] == keysym) {
                return static_cast<xcb_keycode_t>(firstKeycode_ + i / perKeycode_);
            }
        }
        return 0;
    }

    void Fake(std::uint8_t type, xcb_keycode_t key) {
        xcb_test_fake_input(c_, type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    xcb_window_t probe_ = 0;
    xcb_keycode_t firstKeycode_ = 0;
    std::size_t perKeycode_ = 0;
    std::vector<xcb_keysym_t> keysyms_;
};
