#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/files/FileDescriptor.h"

namespace platform::desktop {

// The running start's end of the come-forward socket. Only the holder of the
// instance lock makes one, so a socket left by a crashed start is replaced.
class ComeForwardListener {
public:
    ComeForwardListener(const std::string& folder, const std::string& program, std::string title);
    ~ComeForwardListener();
    ComeForwardListener(const ComeForwardListener&) = delete;
    ComeForwardListener& operator=(const ComeForwardListener&) = delete;

    // Readable when a later start waits; -1 when the socket could not be made.
    int Fd() const { return listening_.Get(); }

    struct Request {
        std::string token;
        // Closed once the request is acted on: the later start then ends.
        files::FileDescriptor connection;
    };
    // Serves the start that waits: tells it the title and reads its request.
    // Nothing when none waits or it asks nothing within the time.
    std::optional<Request> Take(std::chrono::milliseconds within = std::chrono::seconds(2));

private:
    std::string path_;
    std::string title_;
    files::FileDescriptor listening_;
};

}  // namespace platform::desktop
