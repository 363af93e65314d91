#pragma once

#include <string>

#include "platform/files/LockFile.h"

namespace platform::desktop {

// Held for the life of a program so that a second start of the same program
// by the same user can tell that an earlier one runs. The kernel drops the
// lock when the holder dies, so a crash leaves nothing stale behind.
class InstanceLock {
public:
    // Takes the lock "<program>.lock" in folder (created when missing).
    InstanceLock(const std::string& folder, const std::string& program);
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another holder had the lock; this one then holds nothing.
    bool PreviousInstance() const { return previous_; }

    // TOUCHSCREEN_SESSION_DIR, else $XDG_RUNTIME_DIR, else a per-user folder in /tmp.
    static std::string DefaultFolder();

private:
    files::LockFile lock_;
    bool previous_;
};

}  // namespace platform::desktop
