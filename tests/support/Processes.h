#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

// The real programs a test starts, each with exactly the environment it is
// given, as a session or a desktop entry starts them; only the sanitizers'
// settings of a sanitizer build pass through, so their suppressions hold in
// the programs too. Whatever is still
// running when the owner goes is killed, so nothing outlives its test.
class Processes {
public:
    Processes() = default;
    Processes(const Processes&) = delete;
    Processes& operator=(const Processes&) = delete;
    ~Processes() { KillAll(); }

    // The process id, or -1 (and a test failure) when it cannot start.
    // Standard error is appended to errorFile when one is given.
    pid_t Start(const std::string& program, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment, const std::string& errorFile = "") {
        std::vector<std::string> args = {program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env = environment;
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            if (const char* value = std::getenv(name)) {
                env.push_back(std::string(name) + "=" + value);
            }
        }
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!errorFile.empty()) {
            posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(),
                                             O_WRONLY | O_CREAT | O_APPEND, 0644);
        }
        pid_t pid = 0;
        const int error =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(error);
            return -1;
        }
        started_.push_back(pid);
        return pid;
    }

    // The exit status (128 + the signal for one killed), or -1 while it still
    // runs after the time given. It is looked at at least once, also with no
    // time at all, and one that has ended keeps its status for later asks.
    int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
        if (const auto it = ended_.find(pid); it != ended_.end()) {
            return it->second;
        }
        if (std::find(started_.begin(), started_.end(), pid) == started_.end()) {
            ADD_FAILURE() << "process " << pid << " was not started here";
            return -1;
        }
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                std::erase(started_, pid);
                return ended_[pid] =
                           WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() >= until) {
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Only to one that has not been seen to end: its id may be another's now.
    void Signal(pid_t pid, int signal) {
        if (std::find(started_.begin(), started_.end(), pid) != started_.end()) {
            kill(pid, signal);
        }
    }
    bool Running(pid_t pid) { return WaitFor(pid, std::chrono::milliseconds(0)) == -1; }

    void KillAll() {
        for (const pid_t pid : started_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        started_.clear();
    }

private:
    std::vector<pid_t> started_;
    std::map<pid_t, int> ended_;
};
