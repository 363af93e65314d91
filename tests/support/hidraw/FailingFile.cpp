// Makes a file that can be seen but not opened, by serving a FUSE mount whose root is itself a
// regular file: getattr describes it, while open replies with the chosen errno. Mount passes the
// object's address to FuseServer as user data, which is how Open, on the server thread, reaches
// openError_.
#define FUSE_USE_VERSION 312

#include "support/hidraw/FailingFile.h"

#include <fuse_lowlevel.h>
#include <sys/stat.h>

#include <cerrno>

#include "support/hidraw/FuseServer.h"

namespace hidraw_emulation {

struct FailingFile::Callbacks {
    static void GetAttr(fuse_req_t req, fuse_ino_t inode, fuse_file_info*) {
        if (inode != FUSE_ROOT_ID) {
            fuse_reply_err(req, ENOENT);
            return;
        }
        struct stat st {};
        st.st_ino = inode;
        st.st_mode = S_IFREG | 0444;
        st.st_nlink = 1;
        st.st_size = 4096;  // what sysfs gives every attribute
        fuse_reply_attr(req, &st, 0.0);
    }

    static void Open(fuse_req_t req, fuse_ino_t, fuse_file_info*) {
        fuse_reply_err(req, static_cast<FailingFile*>(fuse_req_userdata(req))->openError_);
    }
};

std::unique_ptr<FailingFile> FailingFile::Mount(const std::string& file, int openError,
                                                std::string& error) {
    std::unique_ptr<FailingFile> failing(new FailingFile(openError));
    fuse_lowlevel_ops ops{};
    ops.getattr = Callbacks::GetAttr;
    ops.open = Callbacks::Open;
    // Requests can arrive before this returns, so openError_ is set first, in the constructor.
    failing->server_ = FuseServer::Mount(file, ops, failing.get(), error);
    if (!failing->server_) {
        return nullptr;
    }
    return failing;
}

FailingFile::FailingFile(int openError) : openError_(openError) {}

// Defaulted here because deleting server_ needs the complete FuseServer, which the header only
// declares.
FailingFile::~FailingFile() = default;

}  // namespace hidraw_emulation
