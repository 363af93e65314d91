#pragma once

#include <unistd.h>

#include <utility>

namespace platform::files {

// Owns one open file descriptor and closes it exactly once, whichever way its
// owner goes; a move hands the descriptor on and leaves nothing to close.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // The caller closes it from now on.
    int Release() noexcept { return std::exchange(fd_, -1); }
    // Not retried on EINTR: Linux has closed the descriptor even then, and a
    // second close could hit another thread's new file.
    void Reset(int fd = -1) noexcept {
        if (fd_ >= 0 && fd_ != fd) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

}  // namespace platform::files
