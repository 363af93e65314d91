#pragma once

#include <memory>
#include <string>

namespace hidraw_emulation {

class FuseServer;

// A FUSE file system of one regular file, mounted over an existing file,
// whose every open fails with one errno: an attribute that cannot be read,
// in its own place and not behind a link, which a plain file cannot be.
class FailingFile {
public:
    // Null, with the reason in error, where it cannot be mounted.
    static std::unique_ptr<FailingFile> Mount(const std::string& file, int openError,
                                              std::string& error);
    ~FailingFile();  // the file underneath is back
    FailingFile(const FailingFile&) = delete;
    FailingFile& operator=(const FailingFile&) = delete;

    struct Callbacks;

private:
    explicit FailingFile(int openError);

    int openError_;
    std::unique_ptr<FuseServer> server_;
};

}  // namespace hidraw_emulation
