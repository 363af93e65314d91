#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace platform::hid {

// Hands out one small number per physical location (port and interface) for
// the life of the process, so the same device keeps its number when it is
// enumerated again or replugged into the same port.
class DevInstTable {
public:
    std::uint32_t NumberFor(const std::string& location) {
        auto [it, inserted] = numbers_.try_emplace(location, next_);
        if (inserted) {
            ++next_;
        }
        return it->second;
    }

private:
    std::map<std::string, std::uint32_t> numbers_;
    std::uint32_t next_ = 1;
};

}  // namespace platform::hid
