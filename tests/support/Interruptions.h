#pragma once

#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

// How a blocking call met the signals sent to it.
struct Interruptions {
    int Sent = 0;              // each while the call was blocked in the system call
    int Delivered = 0;         // by the handler's count
    bool WaitedAgain = false;  // back in the system call after the last one
};

namespace interruptions_detail {

inline std::atomic<int> delivered{0};

inline void Count(int) {
    delivered.fetch_add(1);
}

// Whether the thread waits in that system call now; the kernel tells it in
// /proc. Where that cannot be read, a pause stands in.
inline bool BlockedIn(pid_t thread, long systemCall) {
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
    std::string word;
    if (!(in >> word)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return true;
    }
    // "running", or the number of the call it waits in.
    return word == std::to_string(systemCall);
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

}  // namespace interruptions_detail

// Runs call on this thread while another thread sends it SIGUSR1 each time it
// is blocked in systemCall (a SYS_ number), through a handler installed
// without SA_RESTART, so that each signal ends the system call with EINTR.
// After count signals release runs, which lets the call end.
inline Interruptions InterruptWhileBlocked(long systemCall, const std::function<void()>& call,
                                           const std::function<void()>& release, int count = 3) {
    using namespace interruptions_detail;
    using std::chrono::milliseconds;
    struct sigaction action {};
    action.sa_handler = Count;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    struct sigaction before {};
    sigaction(SIGUSR1, &action, &before);
    delivered = 0;

    Interruptions result;
    const pthread_t caller = pthread_self();
    const pid_t callerId = static_cast<pid_t>(syscall(SYS_gettid));
    const auto blocked = [&] { return BlockedIn(callerId, systemCall); };
    std::thread interrupter([&] {
        for (int i = 0; i < count; ++i) {
            if (!Within(milliseconds(5000), blocked)) {
                break;
            }
            const int seen = delivered;
            pthread_kill(caller, SIGUSR1);
            ++result.Sent;
            Within(milliseconds(5000), [&] { return delivered > seen; });
        }
        result.WaitedAgain = result.Sent == count && Within(milliseconds(2000), blocked);
        release();
    });
    call();
    interrupter.join();
    result.Delivered = delivered;
    sigaction(SIGUSR1, &before, nullptr);
    return result;
}
