#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packaging/InstallRecordTemplate.h"
#include "support/ReadText.h"
#include "support/Sway.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

namespace wayland_test {

enum class Program { Ctlpanel, Autoapply };

// The windows' sizes in pixels (twips / 15), as sway reports them.
struct Size {
    int width, height;
};
constexpr Size DeviceDialog{443, 363}, MainWindow{443, 328}, About{465, 192}, PowerSave{441, 363},
    Editor{433, 353};

inline std::string Describe(const std::vector<SwayWindow>& windows) {
    std::string text = std::to_string(windows.size()) + " window(s):";
    for (const SwayWindow& w : windows) {
        text += " \"" + w.title + "\" " + std::to_string(w.width) + "x" + std::to_string(w.height) +
                "+" + std::to_string(w.x) + "+" + std::to_string(w.y) + " on " + w.output +
                (w.focused ? " focused" : "") + (w.fullScreen ? " full-screen" : "") +
                (w.urgent ? " urgent" : "");
    }
    return text;
}

// The real programs as clients of a headless sway, natively, with no X
// server in the session (DISPLAY unset, Xwayland off), on the simulated bus,
// with an installation record, registries and boxes of their own; as the
// session's user, which is nobody when the test runs as root.
class WaylandFixture : public testing::Test {
protected:
    void SetUp() override {
        sway = std::make_unique<Sway>();
        if (!HaveCompositor(*sway)) {
            return;
        }
        std::ofstream(dir.File("machine.reg")) << packaging::InstallRecordText(dir.Path().string());
        sway->User().Own(dir.Path());
    }
    void TearDown() override {
        for (pid_t pid : started) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        started.clear();
    }

    // The program, or with traceTo the program under strace writing every
    // connect it makes to that file.
    pid_t Start(Program program, const std::vector<std::string>& arguments = {},
                const std::string& traceTo = "") {
        const char* binary =
            std::getenv(program == Program::Autoapply ? "AUTOAPPLY_BINARY" : "CTLPANEL_BINARY");
        std::vector<std::string> args;
        if (!traceTo.empty()) {
            // -D: the tracer is a grandchild, the pid is the program's own.
            args = {"/usr/bin/strace", "-D", "-f", "-qq", "-e", "trace=connect", "-o", traceTo};
        }
        args.emplace_back(binary);
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environment = sway->Environment();
        environment.insert(environment.end(),
                           {"GSETTINGS_BACKEND=memory", "TOUCHSCREEN_HID=sim",
                            "TOUCHSCREEN_MACHINE_REGISTRY=" + dir.File("machine.reg"),
                            "TOUCHSCREEN_USER_REGISTRY=" + dir.File("user.reg"),
                            "TOUCHSCREEN_BOXES=" + dir.File("boxes")});
        // A test's own entries take the place of the fixture's.
        for (const std::string& entry : more) {
            const std::string name = entry.substr(0, entry.find('=') + 1);
            std::erase_if(environment, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
            environment.push_back(entry);
        }
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            if (const char* value = std::getenv(name)) {
                std::string entry = std::string(name) + "=" + value;
                // Qt's Wayland plugins leave an allocation to the process's
                // end and are unloaded before the leak check, so no
                // suppression can name them; leaks of our own code are caught
                // by the same paths under X11.
                if (std::string(name) == "ASAN_OPTIONS") {
                    entry += ":detect_leaks=0";
                }
                environment.push_back(entry);
            }
        }
        const pid_t pid = fork();
        if (pid == 0) {
            if (!sway->User().Become()) {
                _exit(126);
            }
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            std::vector<char*> envp;
            for (std::string& e : environment) envp.push_back(e.data());
            envp.push_back(nullptr);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        started.push_back(pid);
        return pid;
    }

    // The exit status, or nothing while it still runs after the time.
    std::optional<int> Ended(pid_t pid, std::chrono::milliseconds timeout = GenerousWait) {
        int status = 0;
        pid_t done = 0;
        WaitUntil([&] { return (done = waitpid(pid, &status, WNOHANG)) != 0; }, timeout);
        if (done != pid) {
            return std::nullopt;
        }
        std::erase(started, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // The one window of the program's that has this title and size.
    std::optional<SwayWindow> WaitForWindow(const std::string& title, Size size,
                                            std::chrono::milliseconds timeout = GenerousWait) {
        std::optional<SwayWindow> found;
        WaitUntil(
            [&] {
                for (const SwayWindow& w : sway->Windows()) {
                    if (w.title == title && w.width == size.width && w.height == size.height) {
                        found = w;
                    }
                }
                return found.has_value();
            },
            timeout);
        if (!found) {
            ADD_FAILURE() << "waiting for \"" << title << "\" " << size.width << "x" << size.height
                          << "; " << Describe(sway->Windows())
                          << "; boxes: " << ReadText(dir.File("boxes"));
        }
        return found;
    }

    // Until none of the programs' windows is left.
    bool NoWindowLeft() {
        return WaitUntil([&] { return sway->Windows().empty(); });
    }

    // The device dialog's first controller, chosen and validated by keys.
    // The list fills as the bus is read, so the keys go again until the
    // main window shows.
    std::optional<SwayWindow> ValidateByKeyboard() {
        if (!WaitForWindow("Tactilis Console", DeviceDialog, std::chrono::seconds(20))) {
            return std::nullopt;
        }
        std::optional<SwayWindow> main;
        WaitUntil([&] {
            sway->Type({"-k", "Down", "-k", "space", "-M", "alt", "o", "-m", "alt"});
            for (const SwayWindow& w : sway->Windows()) {
                if (w.width == MainWindow.width && w.height == MainWindow.height) {
                    main = w;
                }
            }
            return main.has_value();
        });
        if (!main) {
            ADD_FAILURE() << "no main window after validating; " << Describe(sway->Windows())
                          << "; boxes: " << ReadText(dir.File("boxes"));
        }
        return main;
    }

    std::unique_ptr<Sway> sway;
    TempDir dir;
    // Given to every program the test starts, after the fixture's own.
    std::vector<std::string> more;
    std::vector<pid_t> started;
};

}  // namespace wayland_test
