#pragma once

#include <cstdlib>
#include <memory>

namespace platform::desktop {

// An xcb reply, which the caller frees with free().
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

}  // namespace platform::desktop
