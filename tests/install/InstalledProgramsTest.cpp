#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "install/RunInstall.h"
#include "support/Processes.h"
#include "support/ReadText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Installs this build tree under a prefix of its own, then starts the
// installed programs as a session would: nothing tells them where the
// installation record is.
class InstalledPrograms : public ::testing::Test {
protected:
    bool Install(const std::string& prefix) {
        return install_test::RunInstall(prefix, "", dir_.File("install.log"));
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
        return processes_.Start(program, {}, env);
    }
    TempDir dir_;
    Processes processes_;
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
        EXPECT_EQ(processes_.WaitFor(autoapply, 20s), 0);
        EXPECT_EQ(ReadText(dir_.File("boxes")), "");
        EXPECT_NE(ReadText(dir_.File("user.reg")).find("\"DoubleClickSpeed\"=\"500\""),
                  std::string::npos);

        // ctlpanel keeps its calibration mode in the record's key once it has
        // loaded the record, and then waits in its device dialog.
        const pid_t ctlpanel = Launch((prefix / "bin/ctlpanel").string());
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (ReadText(record).find("\"CalibrationMode\"=dword:00000001") == std::string::npos &&
               std::chrono::steady_clock::now() < until &&
               processes_.WaitFor(ctlpanel, 50ms) == -1) {
        }
        EXPECT_NE(ReadText(record).find("\"CalibrationMode\"=dword:00000001"), std::string::npos);
        EXPECT_EQ(processes_.WaitFor(ctlpanel, 500ms), -1) << "ctlpanel ended";
        EXPECT_EQ(ReadText(dir_.File("boxes")), "");
        processes_.Signal(ctlpanel, SIGTERM);
        processes_.WaitFor(ctlpanel, 5s);
        fs::remove(dir_.File("user.reg"));
    }
}

}  // namespace
