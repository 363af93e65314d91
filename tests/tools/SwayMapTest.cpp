// The real touchscreenctl in a headless sway session without an X server:
// the outputs are the monitors, and map hands the panel's output to sway,
// which takes it for a panel it does not list yet (none is plugged in
// here), and prints the line for the user's config.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/ReadText.h"
#include "support/Sway.h"
#include "support/TempDir.h"

namespace {

struct Ran {
    int status = -1;
    std::string out, err;
};

class SwayMap : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveCompositor(sway)) {
            return;
        }
    }
    Ran Ctl(const std::vector<std::string>& arguments) {
        const std::string out = dir.File("out"), err = dir.File("err");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        std::vector<std::string> words{std::getenv("TOUCHSCREENCTL_BINARY")};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environment = sway.Environment();
        environment.insert(environment.end(), {"TOUCHSCREEN_HID=sim",
                                               "TOUCHSCREEN_USER_REGISTRY=" + dir.File("user.reg"),
                                               "TOUCHSCREEN_SESSION_DIR=" + dir.File("session")});
        std::vector<char*> argv, envp;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        Ran ran;
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        ran.out = ReadText(out);
        ran.err = ReadText(err);
        return ran;
    }
    Sway sway;
    TempDir dir;
};

TEST_F(SwayMap, TheOutputsAreListedAndTheMappingIsSentWithTheLineForTheConfig) {
    if (IsSkipped()) {
        return;
    }
    const Ran monitors = Ctl({"monitors"});
    ASSERT_EQ(monitors.status, 0) << monitors.err;
    EXPECT_NE(monitors.out.find("HEADLESS-1"), std::string::npos) << monitors.out;
    EXPECT_NE(monitors.out.find("HEADLESS-2"), std::string::npos) << monitors.out;

    const Ran map = Ctl({"map", "-d", "1", "HEADLESS-2"});
    ASSERT_EQ(map.status, 0) << map.out << map.err;
    EXPECT_NE(map.out.find("monitor HEADLESS-2"), std::string::npos) << map.out;
    EXPECT_NE(map.out.find("\n    input 5885:21587:Touch_Controller map_to_output HEADLESS-2\n"),
              std::string::npos)
        << map.out;
}

}  // namespace
