#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/ReadText.h"
#include "support/TempDir.h"

extern char** environ;

// What a program did when run to its end: its status (128 plus the signal
// when one ended it) and what it printed on each stream.
struct Ran {
    int Status = -1;
    std::string Out, Err;
};

// Runs words[0] (looked up on PATH when it names no folder) with the rest as
// its arguments and exactly the environment given; its streams go through
// files in dir, so a program that fills a pipe cannot stall the test.
inline Ran RunToEnd(std::vector<std::string> words, std::vector<std::string> environment,
                    const TempDir& dir) {
    const std::string out = dir.File("out"), err = dir.File("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv, envp;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    for (std::string& e : environment) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    Ran ran;
    pid_t pid = 0;
    if (!words.empty() &&
        posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        ran.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    ran.Out = ReadText(out);
    ran.Err = ReadText(err);
    return ran;
}
