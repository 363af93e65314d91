#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/ReadText.h"

// Who the compositor and the programs under test run as. Sway refuses root,
// and a Wayland client checks that its runtime folder is its own, so a test
// running as root (CI) runs the whole session as nobody; anyone else runs it
// as themselves.
struct SessionUser {
    uid_t uid = 0;
    gid_t gid = 0;

    static SessionUser ForTests() {
        if (geteuid() != 0) {
            return {geteuid(), getegid()};
        }
        const passwd* nobody = getpwnam("nobody");
        return nobody != nullptr ? SessionUser{nobody->pw_uid, nobody->pw_gid}
                                 : SessionUser{65534, 65534};
    }

    // In a child between fork and exec: from here on it is the session's user.
    bool Become() const {
        if (geteuid() == uid) {
            return true;
        }
        return setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
    }

    // Hands a folder and everything in it to the user.
    void Own(const std::filesystem::path& folder) const {
        if (geteuid() != 0) {
            return;
        }
        [[maybe_unused]] const int ignored = chown(folder.c_str(), uid, gid);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            [[maybe_unused]] const int also = lchown(entry.path().c_str(), uid, gid);
        }
    }
};

// One window as sway's tree has it.
struct SwayWindow {
    std::string title;
    std::string appId;
    std::string output;
    int pid = 0;
    int x = 0, y = 0, width = 0, height = 0;  // on the output space
    bool focused = false;
    bool urgent = false;
    bool fullScreen = false;
};

// A headless sway of its own for one test, two outputs of 1024x768 side by
// side (HEADLESS-1 at 0,0, HEADLESS-2 at 1024,0), no input device of its own
// and no Xwayland, so that the session has no X server at all. Its config
// and runtime folder are the test's: the user's never count. It is ready
// once it runs the config's first command; stopped by its pid.
class Sway {
public:
    Sway() : user_(SessionUser::ForTests()) {
        char folder[] = "/tmp/touchscreen-sway-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            failure_ = "no runtime folder for sway";
            return;
        }
        runtime_ = folder;
        const std::string ready = runtime_ + "/ready";
        if (mkfifo(ready.c_str(), 0600) != 0) {
            failure_ = "no fifo for sway's start";
            return;
        }
        {
            std::ofstream script(runtime_ + "/ready.sh");
            script << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$SWAYSOCK\" \"$WAYLAND_DISPLAY\" > '"
                   << ready << "'\n";
        }
        chmod((runtime_ + "/ready.sh").c_str(), 0700);
        std::ofstream(runtime_ + "/config")
            << "output HEADLESS-1 resolution 1024x768 position 0 0\n"
            << "output HEADLESS-2 resolution 1024x768 position 1024 0\n"
            << "xwayland disable\n"
            // A window that asks with a valid token comes to the front; sway's
            // own default only marks it urgent.
            << "focus_on_window_activation focus\n"
            << "default_border none\n"
            << "default_floating_border none\n"
            << "exec " << runtime_ << "/ready.sh\n";
        user_.Own(runtime_);
        Start(ready);
    }
    ~Sway() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (!runtime_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(runtime_, ignored);
        }
    }
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;

    bool Ready() const { return failure_.empty(); }
    const std::string& Failure() const { return failure_; }
    const SessionUser& User() const { return user_; }
    // XDG_RUNTIME_DIR of the session, owned by its user, mode 0700.
    const std::string& RuntimeDir() const { return runtime_; }
    const std::string& WaylandDisplay() const { return waylandDisplay_; }
    const std::string& Socket() const { return socket_; }
    std::string Log() const { return ReadText(runtime_ + "/sway.log"); }

    // What a program of the session gets from it.
    std::vector<std::string> Environment() const {
        return {"XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY=" + waylandDisplay_,
                "SWAYSOCK=" + socket_,         "XDG_CURRENT_DESKTOP=sway",
                "XDG_SESSION_TYPE=wayland",    "HOME=" + runtime_,
                "PATH=/usr/bin:/bin"};
    }

    struct Reply {
        int status = -1;
        std::string out;
    };
    // swaymsg with these arguments, its exit status and standard output.
    Reply Message(const std::vector<std::string>& arguments) const {
        std::vector<std::string> args = {"swaymsg", "-s", socket_};
        args.insert(args.end(), arguments.begin(), arguments.end());
        return Run(args);
    }
    // Types the text through the virtual keyboard; the pauses before and
    // after let the compositor hand the keyboard over and the client read.
    bool Type(const std::vector<std::string>& wtypeArguments) const {
        std::vector<std::string> args = {"wtype", "-s", "300"};
        args.insert(args.end(), wtypeArguments.begin(), wtypeArguments.end());
        args.insert(args.end(), {"-s", "300"});
        return Run(args, {{"XDG_RUNTIME_DIR", runtime_}, {"WAYLAND_DISPLAY", waylandDisplay_}})
                   .status == 0;
    }

    // Every window of the tree, focused or not, with its output.
    std::vector<SwayWindow> Windows() const {
        std::vector<SwayWindow> found;
        const Reply tree = Message({"-t", "get_tree", "-r"});
        if (tree.status != 0) {
            return found;
        }
        const nlohmann::json root = nlohmann::json::parse(tree.out, nullptr, false);
        Walk(root, "", found);
        return found;
    }
    std::optional<SwayWindow> Focused() const {
        for (const SwayWindow& w : Windows()) {
            if (w.focused) {
                return w;
            }
        }
        return std::nullopt;
    }

private:
    void Start(const std::string& ready) {
        pid_ = fork();
        if (pid_ == 0) {
            const int log = open((runtime_ + "/sway.log").c_str(), O_WRONLY | O_CREAT, 0600);
            if (!user_.Become()) {
                _exit(126);
            }
            dup2(log, 1);
            dup2(log, 2);
            clearenv();
            setenv("PATH", "/usr/bin:/bin", 1);
            setenv("HOME", runtime_.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (runtime_ + "/config-home").c_str(), 1);
            setenv("WLR_BACKENDS", "headless", 1);
            setenv("WLR_HEADLESS_OUTPUTS", "2", 1);
            setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
            setenv("WLR_RENDERER", "pixman", 1);
            execlp("sway", "sway", "-c", (runtime_ + "/config").c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        // Opened without waiting for the writer, then waited on: sway ending
        // first shows as its exit, not as a hang.
        const int fifo = open(ready.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        std::string said;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (fifo >= 0 && std::chrono::steady_clock::now() < until) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            pollfd p{fifo, POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) {
                continue;
            }
            char buffer[512];
            const ssize_t n = read(fifo, buffer, sizeof buffer);
            if (n > 0) {
                said.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 && !said.empty()) {
                break;
            }
        }
        if (fifo >= 0) {
            close(fifo);
        }
        const auto newline = said.find('\n');
        if (newline == std::string::npos || said.size() < newline + 2) {
            failure_ =
                "sway did not start (Debian package sway): " + ReadText(runtime_ + "/sway.log");
            return;
        }
        socket_ = said.substr(0, newline);
        waylandDisplay_ = said.substr(newline + 1, said.find('\n', newline + 1) - newline - 1);
        const Reply outputs = Message({"-t", "get_outputs", "-r"});
        const nlohmann::json list = nlohmann::json::parse(outputs.out, nullptr, false);
        if (!list.is_array() || list.size() != 2) {
            failure_ = "sway does not show two outputs: " + outputs.out;
        }
    }

    static Reply Run(const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& environment = {}) {
        Reply reply;
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) {
            return reply;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            for (const auto& [name, value] : environment) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            std::vector<char*> argv;
            for (const std::string& a : args) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        char buffer[4096];
        for (ssize_t n = 0; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
            reply.out.append(buffer, static_cast<std::size_t>(n));
        }
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        reply.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return reply;
    }

    static void Walk(const nlohmann::json& node, std::string output,
                     std::vector<SwayWindow>& found) {
        if (!node.is_object()) {
            return;
        }
        const std::string type = node.value("type", "");
        if (type == "output") {
            output = node.value("name", "");
        }
        if ((type == "con" || type == "floating_con") && node.contains("pid")) {
            SwayWindow w;
            w.title = node["name"].is_string() ? node["name"].get<std::string>() : "";
            w.appId = node["app_id"].is_string() ? node["app_id"].get<std::string>() : "";
            w.output = output;
            w.pid = node.value("pid", 0);
            // The client's own surface, without the frame sway may draw.
            const nlohmann::json& rect = node["rect"];
            const nlohmann::json& inner = node["window_rect"];
            w.x = rect.value("x", 0) + inner.value("x", 0);
            w.y = rect.value("y", 0) + inner.value("y", 0);
            w.width = inner.value("width", 0);
            w.height = inner.value("height", 0);
            w.focused = node.value("focused", false);
            w.urgent = node.value("urgent", false);
            w.fullScreen = node.value("fullscreen_mode", 0) != 0;
            found.push_back(w);
        }
        for (const char* children : {"nodes", "floating_nodes"}) {
            if (node.contains(children)) {
                for (const nlohmann::json& child : node[children]) {
                    Walk(child, output, found);
                }
            }
        }
    }

    SessionUser user_;
    pid_t pid_ = -1;
    std::string runtime_;
    std::string socket_;
    std::string waylandDisplay_;
    std::string failure_;
};

// The window events sway sends from now on (new, focus, title,
// fullscreen_mode, close, ...), read through swaymsg's subscription, so that
// a window that comes and goes between two looks at the tree is still seen.
class SwayWindowEvents {
public:
    explicit SwayWindowEvents(const Sway& sway) {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            execlp("swaymsg", "swaymsg", "-s", sway.Socket().c_str(), "-r", "-m", "-t", "subscribe",
                   "[\"window\"]", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        fd_ = out[0];
        fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
    ~SwayWindowEvents() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    SwayWindowEvents(const SwayWindowEvents&) = delete;
    SwayWindowEvents& operator=(const SwayWindowEvents&) = delete;

    // Every event so far, oldest first; the subscription's own answer
    // ({"success": true}) is not one.
    const std::vector<nlohmann::json>& Events() {
        char buffer[4096];
        for (ssize_t n = 0; fd_ >= 0 && (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
        for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
            nlohmann::json event = nlohmann::json::parse(pending_.substr(0, end), nullptr, false);
            pending_.erase(0, end + 1);
            if (event.is_object() && event.contains("change")) {
                events_.push_back(std::move(event));
            }
        }
        return events_;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string pending_;
    std::vector<nlohmann::json> events_;
};

// As HaveDesktop, for a compositor: skipped where sway cannot start, failed
// instead under TOUCHSCREEN_REQUIRE_DESKTOP=1. The caller returns when false.
inline bool HaveCompositor(const Sway& sway) {
    if (sway.Ready()) {
        return true;
    }
    const char* required = std::getenv("TOUCHSCREEN_REQUIRE_DESKTOP");
    if (required != nullptr && std::string(required) == "1") {
        [&] { FAIL() << sway.Failure() << " (TOUCHSCREEN_REQUIRE_DESKTOP=1)"; }();
    } else {
        [&] { GTEST_SKIP() << sway.Failure(); }();
    }
    return false;
}
