#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sim/SimDevice.h"

namespace hidraw_emulation {

class FuseServer;

// Files named hidrawN in a FUSE-mounted folder, each answering the hidraw
// ioctls (raw info, get and set feature) from a simulated device, served on a
// thread of their own. As the kernel does, a get hands the device only the
// report ID, and the answer may be shorter than the length asked.
class HidrawNodes {
public:
    // Null, with the reason in error, where no FUSE file system can be mounted.
    static std::unique_ptr<HidrawNodes> Mount(const std::string& folder, std::string& error);
    ~HidrawNodes();  // unmounts, also with handles still open on the nodes
    HidrawNodes(const HidrawNodes&) = delete;
    HidrawNodes& operator=(const HidrawNodes&) = delete;

    void Add(unsigned number, const platform::sim::SimDevice& device);
    // The node disappears; handles still open on it fail with ENODEV.
    void Remove(unsigned number);

    struct Node;
    struct Callbacks;

private:
    HidrawNodes();

    std::unique_ptr<FuseServer> server_;
    std::mutex mutex_;  // the nodes and their firmware, shared with the server thread
    std::map<std::uint64_t, std::shared_ptr<Node>> byInode_;
    std::map<std::string, std::uint64_t> byName_;  // present nodes only
    std::uint64_t nextInode_ = 2;
};

}  // namespace hidraw_emulation
