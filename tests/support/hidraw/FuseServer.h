#pragma once

#include <memory>
#include <string>
#include <thread>

struct fuse_session;
struct fuse_lowlevel_ops;

namespace hidraw_emulation {

// One mounted FUSE file system, served on a thread of its own until the
// object goes.
class FuseServer {
public:
    // The mount point may be a folder or a regular file; the root the
    // operations describe must be of the same kind. Null, with the reason in
    // error, where no FUSE file system can be mounted.
    static std::unique_ptr<FuseServer> Mount(const std::string& mountPoint,
                                             const fuse_lowlevel_ops& ops, void* userData,
                                             std::string& error);
    ~FuseServer();  // unmounts, also with handles still open on the files
    FuseServer(const FuseServer&) = delete;
    FuseServer& operator=(const FuseServer&) = delete;

private:
    FuseServer() = default;
    void Serve();

    fuse_session* session_ = nullptr;
    int stopEvent_ = -1;
    std::thread server_;
};

}  // namespace hidraw_emulation
