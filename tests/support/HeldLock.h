#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

// Another program's hold on a lock file: a child process that takes flock(2)'s
// exclusive lock on it with plain system calls, as every build of the
// programs has done, and keeps it until Release or the end of this object.
class HeldLock {
public:
    explicit HeldLock(const std::string& path) {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            const char told = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            [[maybe_unused]] const ssize_t put = write(ready[1], &told, 1);
            char ignored;
            // Until the parent says so or goes.
            [[maybe_unused]] const ssize_t got = read(release[0], &ignored, 1);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char told = 'n';
        holding_ = pid_ > 0 && read(ready[0], &told, 1) == 1 && told == 'y';
        close(ready[0]);
        EXPECT_TRUE(holding_) << "the other process could not take the lock on " << path;
    }
    ~HeldLock() { Release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool Holding() const { return holding_; }

    // The child ends, and the kernel drops its lock with it.
    void Release() {
        if (release_ >= 0) {
            close(release_);
            release_ = -1;
        }
        if (pid_ > 0) {
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        holding_ = false;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

// How a call that waited for a HeldLock met the signals sent to it.
struct Interruptions {
    int Sent = 0;              // each while the call was blocked in flock(2)
    int Delivered = 0;         // by the handler's count
    bool WaitedAgain = false;  // back in flock(2) after the last one
};

namespace held_lock_detail {

inline std::atomic<int> delivered{0};

inline void Count(int) {
    delivered.fetch_add(1);
}

// Whether the thread is in the flock(2) system call now; the kernel tells it
// in /proc. Where that cannot be read, a pause stands in.
inline bool InFlock(pid_t thread) {
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
    std::string word;
    if (!(in >> word)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return true;
    }
    // "running", or the number of the call it waits in.
    return word == std::to_string(SYS_flock);
}

template <typename Condition>
bool Within(std::chrono::milliseconds limit, Condition condition) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace held_lock_detail

// Runs call, which is to wait for held's lock, on this thread while another
// thread sends it SIGUSR1 signals whenever it is blocked in flock(2), through a
// handler installed without SA_RESTART, so that each ends the system call with
// EINTR. Then held lets go, and call may take the lock.
inline Interruptions InterruptWhileWaiting(HeldLock& held, const std::function<void()>& call,
                                           int count = 3) {
    using namespace held_lock_detail;
    using std::chrono::milliseconds;
    struct sigaction action {};
    action.sa_handler = Count;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    struct sigaction before {};
    sigaction(SIGUSR1, &action, &before);
    delivered = 0;

    Interruptions result;
    const pthread_t waiter = pthread_self();
    const pid_t waiterId = static_cast<pid_t>(syscall(SYS_gettid));
    std::thread interrupter([&] {
        for (int i = 0; i < count; ++i) {
            if (!Within(milliseconds(5000), [&] { return InFlock(waiterId); })) {
                break;
            }
            const int seen = delivered;
            pthread_kill(waiter, SIGUSR1);
            ++result.Sent;
            Within(milliseconds(5000), [&] { return delivered > seen; });
        }
        result.WaitedAgain =
            result.Sent == count && Within(milliseconds(2000), [&] { return InFlock(waiterId); });
        held.Release();
    });
    call();
    interrupter.join();
    result.Delivered = delivered;
    sigaction(SIGUSR1, &before, nullptr);
    return result;
}
