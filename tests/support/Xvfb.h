#pragma once

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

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
// reads its packaged configuration only, never the user's, and is known to
// run once it has announced itself on the root window.
class DesktopSession {
public:
    explicit DesktopSession(SessionKind kind, int width = 640, int height = 480)
        : kind_(kind), xvfb_(width, height) {
        if (xvfb_.Display().empty()) {
            failure_ = "Xvfb could not start";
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
    const std::string& Display() const { return xvfb_.Display(); }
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
            setenv("DISPLAY", xvfb_.Display().c_str(), 1);
            setenv("HOME", home_.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
            setenv("XDG_CACHE_HOME", (home_ + "/cache").c_str(), 1);
            setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (!WaitForAnnouncement()) {
            failure_ = "openbox did not start (Debian package openbox)";
        }
    }

    bool WaitForAnnouncement() {
        xcb_connection_t* c = xcb_connect(xvfb_.Display().c_str(), nullptr);
        if (xcb_connection_has_error(c) != 0) {
            xcb_disconnect(c);
            return false;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        auto* atom = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t check = atom != nullptr ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(atom);
        bool announced = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!announced && std::chrono::steady_clock::now() < until &&
               waitpid(openbox_, nullptr, WNOHANG) == 0) {
            auto* reply = xcb_get_property_reply(
                c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
            announced = reply != nullptr && xcb_get_property_value_length(reply) == 4;
            std::free(reply);
            if (!announced) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        xcb_disconnect(c);
        return announced;
    }

    SessionKind kind_;
    Xvfb xvfb_;
    pid_t openbox_ = -1;
    std::string home_;
    std::string failure_;
};

// Names the session in test output.
inline void PrintTo(SessionKind kind, std::ostream* out) {
    *out << SessionName(kind);
}
