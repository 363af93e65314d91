#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/files/FileDescriptor.h"

namespace platform::desktop {

// sway's IPC (the i3 protocol) on the socket SWAYSOCK names: one request,
// one reply, in JSON.
class SwayIpc {
public:
    enum Type : std::uint32_t { RunCommand = 0, GetOutputs = 3, GetInputs = 100 };

    // socket: empty for $SWAYSOCK.
    explicit SwayIpc(const std::string& socket = {});

    bool Connected() const { return fd_.Valid(); }
    // The reply's payload; nothing, with Error(), when sway cannot be reached.
    std::optional<std::string> Ask(Type type, const std::string& payload = {});
    const std::string& Error() const { return error_; }
    // The connection, for a subscription's events from now on.
    files::FileDescriptor Release() { return std::move(fd_); }

private:
    files::FileDescriptor fd_;
    std::string error_;
};

}  // namespace platform::desktop
