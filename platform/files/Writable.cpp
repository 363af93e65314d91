#include "platform/files/Writable.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::files {

int WritableError(const std::string& path, bool isFolder) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return errno;
    }
    if ((status.st_mode & 0222) == 0) {
        return EACCES;
    }
    if (::access(path.c_str(), isFolder ? W_OK | X_OK : W_OK) != 0) {
        return errno;
    }
    return 0;
}

}  // namespace platform::files
