#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/TempDir.h"
#include "support/Xvfb.h"

namespace program_test {

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The real ctlpanel on a private X server and the simulated bus, with an
// installation record and registries, boxes and lock of its own.
class ProgramFixture : public testing::Test {
protected:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    void SetUp() override {
        if (xvfb.Display().empty()) {
            GTEST_SKIP() << "Xvfb could not start";
        }
        std::ofstream(dir.File("machine.reg"))
            << "Windows Registry Editor Version 5.00\n\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane\\TouchScreen\\Ulvin]\n"
               "\"VenderName\"=\"Ulvin Systems\"\n\"VenderStyle\"=\"13200912\"\n"
               "\"InstallPath\"=\""
            << dir.Path().string()
            << "\"\n"
               "\"WindowsPath\"=\"/\"\n\"SystemPath\"=\"/usr/lib\"\n"
               "\"HardwareID\"=\"HID\\\\VID_16FD&PID_5453\"\n";
    }
    void TearDown() override {
        for (pid_t pid : started) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    pid_t Start(const Environment& more = {}) {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", xvfb.Display().c_str(), 1);
            unsetenv("QT_QPA_PLATFORM");
            setenv("TOUCHSCREEN_HID", "sim", 1);
            setenv("TOUCHSCREEN_MACHINE_REGISTRY", dir.File("machine.reg").c_str(), 1);
            setenv("TOUCHSCREEN_USER_REGISTRY", dir.File("user.reg").c_str(), 1);
            setenv("TOUCHSCREEN_SESSION_DIR", dir.Path().c_str(), 1);
            setenv("TOUCHSCREEN_BOXES", dir.File("boxes").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
            for (const auto& [name, value] : more) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            const char* binary = std::getenv("CTLPANEL_BINARY");
            execl(binary, binary, static_cast<char*>(nullptr));
            _exit(127);
        }
        started.push_back(pid);
        return pid;
    }

    // Waits for a started program to end; false if it is still running when
    // the time is up.
    bool Ended(pid_t pid, int& status, std::chrono::seconds timeout = std::chrono::seconds(20)) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        pid_t done = 0;
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (done != pid) {
            return false;
        }
        std::erase(started, pid);
        return true;
    }

    Xvfb xvfb;
    TempDir dir;
    std::vector<pid_t> started;
};

}  // namespace program_test
