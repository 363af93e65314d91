#pragma once

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>

#include "platform/desktop/x11/X11Atoms.h"

// A private X server for one test, on the first free display number; at
// the server's own resolution unless `dpi` names one.
class Xvfb {
public:
    explicit Xvfb(int width = 640, int height = 480, int dpi = 0) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const std::string resolution = std::to_string(dpi);
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            if (dpi > 0) {
                execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                       screen.c_str(), "-dpi", resolution.c_str(), static_cast<char*>(nullptr));
            } else {
                execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                       screen.c_str(), static_cast<char*>(nullptr));
            }
            _exit(127);
        }
        close(fds[1]);
        pollfd p{fds[0], POLLIN, 0};
        std::string number;
        char c = 0;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// What runs on a test's X server besides the programs under test: nothing,
// as on a kiosk, or a common window manager.
enum class SessionKind { NoWindowManager, Openbox };

inline const char* SessionName(SessionKind kind) {
    return kind == SessionKind::Openbox ? "Openbox" : "NoWindowManager";
}

// A private X server, and openbox on it when the session has one. Openbox
// reads its packaged configuration only, never the user's, and the session
// is ready once it manages windows.
class DesktopSession {
public:
    explicit DesktopSession(SessionKind kind, int width = 640, int height = 480)
        : kind_(kind), xvfb_(std::in_place, width, height), display_(xvfb_->Display()) {
        if (display_.empty()) {
            failure_ = "Xvfb could not start";
            return;
        }
        if (kind == SessionKind::Openbox) {
            StartOpenbox();
        }
    }
    // The session on a server the test runs itself (an XorgDummy's), empty
    // when that one could not start; the server must outlive the session.
    DesktopSession(SessionKind kind, const std::string& display) : kind_(kind), display_(display) {
        if (display_.empty()) {
            failure_ = "no X server for the session";
            return;
        }
        if (kind == SessionKind::Openbox) {
            StartOpenbox();
        }
    }
    ~DesktopSession() {
        if (openbox_ > 0) {
            kill(openbox_, SIGTERM);
            waitpid(openbox_, nullptr, 0);
        }
        if (!home_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(home_, ignored);
        }
    }
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    SessionKind Kind() const { return kind_; }
    // Empty when the session could not be set up.
    const std::string& Display() const { return display_; }
    bool Ready() const { return failure_.empty(); }
    // Why it is not ready.
    const std::string& Failure() const { return failure_; }

private:
    void StartOpenbox() {
        char folder[] = "/tmp/touchscreen-openbox-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            failure_ = "no folder for openbox";
            return;
        }
        home_ = folder;
        openbox_ = fork();
        if (openbox_ == 0) {
            setenv("DISPLAY", display_.c_str(), 1);
            setenv("HOME", home_.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
            setenv("XDG_CACHE_HOME", (home_ + "/cache").c_str(), 1);
            setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (!WaitUntilManaging()) {
            failure_ = "openbox did not start (Debian package openbox)";
        }
    }

    // Openbox announces itself on the root before it is ready to manage: a
    // window mapped in between is framed but never shown. It is ready once a
    // window of ours shows with the state it gives, which then goes again
    // before the test begins.
    bool WaitUntilManaging() {
        xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(c) != 0) {
            xcb_disconnect(c);
            return false;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const xcb_atom_t check = platform::desktop::InternAtom(c, "_NET_SUPPORTING_WM_CHECK");
        const xcb_atom_t state = platform::desktop::InternAtom(c, "WM_STATE");
        const xcb_atom_t clients = platform::desktop::InternAtom(c, "_NET_CLIENT_LIST");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const auto runs = [&](std::chrono::steady_clock::time_point by) {
            return std::chrono::steady_clock::now() < by &&
                   waitpid(openbox_, nullptr, WNOHANG) == 0;
        };
        const auto wait = [&](const auto& done, std::chrono::steady_clock::time_point by) {
            while (!done()) {
                if (!runs(by)) {
                    return false;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return true;
        };
        const auto items = [&](xcb_window_t w, xcb_atom_t property) {
            auto* reply = xcb_get_property_reply(
                c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                nullptr);
            const int length = reply != nullptr ? xcb_get_property_value_length(reply) : 0;
            std::free(reply);
            return length;
        };
        const auto viewable = [&](xcb_window_t w, bool overrideRedirect) {
            auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
            const bool is = a != nullptr && a->map_state == XCB_MAP_STATE_VIEWABLE &&
                            (a->override_redirect != 0) == overrideRedirect;
            std::free(a);
            return is;
        };
        const auto nothingShown = [&] {
            auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
            bool none = tree != nullptr;
            for (int i = 0; none && i < xcb_query_tree_children_length(tree); ++i) {
                none = !viewable(xcb_query_tree_children(tree)[i], false);
            }
            std::free(tree);
            return none && items(root, clients) == 0;
        };

        bool managed = wait([&] { return items(root, check) == 4; }, until);
        if (managed) {
            managed = false;
            // One that came too early is never shown: another goes after it,
            // and each waits longer, for a manager that is only slow.
            auto patience = std::chrono::milliseconds(100);
            while (!managed && runs(until)) {
                const xcb_window_t probe = xcb_generate_id(c);
                xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 16, 16, 0,
                                  XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
                xcb_map_window(c, probe);
                xcb_flush(c);
                managed = wait([&] { return viewable(probe, false) && items(probe, state) > 0; },
                               std::min(until, std::chrono::steady_clock::now() + patience));
                xcb_destroy_window(c, probe);
                xcb_flush(c);
                patience =
                    std::min<std::chrono::milliseconds>(patience * 2, std::chrono::seconds(2));
            }
        }
        const bool ready = managed && wait(nothingShown, until);
        xcb_disconnect(c);
        return ready;
    }

    SessionKind kind_;
    std::optional<Xvfb> xvfb_;
    std::string display_;
    pid_t openbox_ = -1;
    std::string home_;
    std::string failure_;
};

// Names the session in test output.
inline void PrintTo(SessionKind kind, std::ostream* out) {
    *out << SessionName(kind);
}
