#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// tests/support/fake-mutter.py on the session bus in DBUS_SESSION_BUS_ADDRESS,
// serving one of its layouts ("logical", "physical", "alike") until it goes;
// stopped by its pid. Ready() is false where it cannot start (python3-gi).
class FakeMutter {
public:
    explicit FakeMutter(const char* layout) {
        const char* script = std::getenv("FAKE_MUTTER");
        int fds[2];
        if (script == nullptr || pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            dup2(fds[1], 1);
            execl(script, script, layout, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string line;
        pollfd p{fds[0], POLLIN, 0};
        for (char c = 0; poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n';) {
            line += c;
        }
        close(fds[0]);
        ready_ = line == "ready";
    }
    ~FakeMutter() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    FakeMutter(const FakeMutter&) = delete;
    FakeMutter& operator=(const FakeMutter&) = delete;

    bool Ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};
