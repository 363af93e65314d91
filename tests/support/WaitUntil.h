#pragma once

#include <chrono>
#include <functional>
#include <thread>

// How long a test waits for what it expects: enough for a loaded machine,
// which is the only reason for a wait to come near it.
inline constexpr std::chrono::milliseconds GenerousWait = std::chrono::seconds(10);

// Polls until the condition holds or the time is up; true if it held. It is
// looked at at least once, also with no time at all.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = GenerousWait) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
