#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Installs this build tree under a prefix of its own, then starts the
// installed programs as a session would: nothing tells them where the
// installation record is.
class InstalledPrograms : public ::testing::Test {
protected:
    void TearDown() override {
        for (const pid_t pid : started_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    bool Install(const std::string& prefix) {
        const std::string log = dir_.File("install.log");
        const std::string command = "'" TOUCHSCREEN_CMAKE "' --install '" TOUCHSCREEN_BUILD_DIR
                                    "' --prefix '" +
                                    prefix + "' >'" + log + "' 2>&1";
        const bool ok = std::system(command.c_str()) == 0;
        if (!ok) {
            std::cerr << ReadText(log);
        }
        return ok;
    }

    pid_t Launch(const std::string& program) {
        std::vector<std::string> env = {
            "PATH=/usr/bin:/bin",
            "HOME=" + dir_.File("home"),
            "QT_QPA_PLATFORM=offscreen",
            "TOUCHSCREEN_HID=sim",
            "TOUCHSCREEN_USER_REGISTRY=" + dir_.File("user.reg"),
            "TOUCHSCREEN_SESSION_DIR=" + dir_.File("session"),
            "TOUCHSCREEN_BOXES=" + dir_.File("boxes"),
            "XDG_RUNTIME_DIR=" + dir_.File("session"),
            "XDG_CONFIG_HOME=" + dir_.File("config"),
            "GSETTINGS_BACKEND=memory",
        };
        fs::create_directories(dir_.File("session"));
        std::vector<std::string> args = {program};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()),
                  0);
        started_.push_back(pid);
        return pid;
    }

    // The exit status, or -1 while it still runs after the time given.
    int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        do {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                std::erase(started_, pid);
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < until);
        return -1;
    }

    TempDir dir_;
    std::vector<pid_t> started_;
};

TEST_F(InstalledPrograms, StartUnderAnyPrefixAndFindTheRecordWrittenThere) {
    // Configured for one prefix, installed under others: the prefix given at
    // install time decides, as it decides where the files go.
    for (const std::string name : {"one", "opt-like/two"}) {
        SCOPED_TRACE(name);
        const fs::path prefix = dir_.Path() / name;
        ASSERT_TRUE(Install(prefix.string()));
        const fs::path record = prefix / "etc/touchscreen/machine.reg";
        ASSERT_TRUE(fs::exists(record));

        // autoapply applies the stored values (the defaults) and ends by itself.
        const pid_t autoapply = Launch((prefix / "bin/autoapply").string());
        EXPECT_EQ(WaitFor(autoapply, 20s), 0);
        EXPECT_EQ(ReadText(dir_.File("boxes")), "");
        EXPECT_NE(ReadText(dir_.File("user.reg")).find("\"DoubleClickSpeed\"=\"500\""),
                  std::string::npos);

        // ctlpanel keeps its calibration mode in the record's key once it has
        // loaded the record, and then waits in its device dialog.
        const pid_t ctlpanel = Launch((prefix / "bin/ctlpanel").string());
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (ReadText(record).find("\"CalibrationMode\"=dword:00000001") == std::string::npos &&
               std::chrono::steady_clock::now() < until && WaitFor(ctlpanel, 50ms) == -1) {
        }
        EXPECT_NE(ReadText(record).find("\"CalibrationMode\"=dword:00000001"), std::string::npos);
        EXPECT_EQ(WaitFor(ctlpanel, 500ms), -1) << "ctlpanel ended";
        EXPECT_EQ(ReadText(dir_.File("boxes")), "");
        kill(ctlpanel, SIGTERM);
        WaitFor(ctlpanel, 5s);
        fs::remove(dir_.File("user.reg"));
    }
}

}  // namespace
