#pragma once

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// A second client of a test's X server that looks at the windows as a user
// sees them and types and clicks through XTest, as a user would.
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

    // The viewable top-level windows, bottom to top.
    std::vector<Window> Shown() {
        std::vector<Window> found;
        auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
        if (tree == nullptr) {
            return found;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            Window w;
            if (Describe(children[i], w)) {
                found.push_back(w);
            }
        }
        std::free(tree);
        return found;
    }

    // Keyboard input goes to this window from now on; there may be no window
    // manager to give it.
    void Focus(const Window& w) {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, w.id, XCB_CURRENT_TIME);
        xcb_flush(c_);
    }

    // Presses and releases a key, with the modifier keys held around it.
    // False when the keyboard has no key for one of the symbols.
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
        return true;
    }

    // A left click at a point of the window, in the window's pixels.
    void Click(const Window& w, int x, int y) {
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                            static_cast<std::int16_t>(w.x + x), static_cast<std::int16_t>(w.y + y),
                            0);
        xcb_test_fake_input(c_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c_);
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

    // Polls until the condition holds or the time is up; true if it held.
    static bool WaitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

private:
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
    xcb_keycode_t firstKeycode_ = 0;
    std::size_t perKeycode_ = 0;
    std::vector<xcb_keysym_t> keysyms_;
};
