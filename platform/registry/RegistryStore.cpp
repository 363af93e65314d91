#include "platform/registry/RegistryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "platform/registry/Registry.h"

namespace platform::registry {

namespace {

namespace fs = std::filesystem;

long FromErrno(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return ERROR_ACCESS_DENIED;
        default:
            return ERROR_REGISTRY_IO_FAILED;
    }
}

// Closes on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// A file behind a link is changed where it lives, and the link stays.
std::string ResolvedPath(const std::string& path) {
    std::error_code ignored;
    if (fs::is_symlink(path, ignored)) {
        const fs::path target = fs::weakly_canonical(path, ignored);
        if (!target.empty()) {
            return target.string();
        }
    }
    return path;
}

fs::path FolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Root passes access(2) whatever the mode says, so a file or folder that
// nobody may write counts as read-only by its mode bits alone: an
// administrator who removed every write bit meant it for everyone.
long CheckEntryWritable(const fs::path& path, bool isFolder) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return FromErrno(errno);
    }
    if ((status.st_mode & 0222) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    if (access(path.c_str(), isFolder ? W_OK | X_OK : W_OK) != 0) {
        return FromErrno(errno);
    }
    return ERROR_SUCCESS;
}

// The folder may not exist yet; then the nearest one that does must take the
// new folders.
long CheckFolderWritable(fs::path folder) {
    std::error_code error;
    while (!fs::exists(folder, error)) {
        if (error || !folder.has_parent_path() || folder.parent_path() == folder) {
            return ERROR_REGISTRY_IO_FAILED;
        }
        folder = folder.parent_path();
    }
    return CheckEntryWritable(folder, true);
}

bool ReadAll(int fd, std::string& text) {
    char buffer[8192];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

long ReadFile(const std::string& path, RegistryFile& file) {
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        if (errno == ENOENT) {
            file = RegistryFile();
            return ERROR_SUCCESS;
        }
        return FromErrno(errno);
    }
    std::string text;
    if (!ReadAll(fd.Get(), text)) {
        return FromErrno(errno);
    }
    std::optional<RegistryFile> parsed = RegistryFile::Parse(text);
    if (!parsed) {
        return ERROR_BADDB;
    }
    file = std::move(*parsed);
    return ERROR_SUCCESS;
}

// Writes a sibling of `path` and renames it over `path`, so that a crash
// leaves either the old or the new file.
long ReplaceFile(const std::string& path, const std::string& text) {
    const fs::path folder = FolderOf(path);
    std::string temporary =
        (folder / ("." + fs::path(path).filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(mkstemp(temporary.data()));
    if (!fd.Valid()) {
        return FromErrno(errno);
    }
    struct stat old {};
    const bool existed = stat(path.c_str(), &old) == 0;
    bool ok = fchmod(fd.Get(), existed ? old.st_mode & 07777 : 0644) == 0;
    if (ok && existed && geteuid() == 0 && fchown(fd.Get(), old.st_uid, old.st_gid) != 0) {
        ok = false;
    }
    ok = ok && WriteAll(fd.Get(), text) && fsync(fd.Get()) == 0;
    const int error = errno;
    if (close(fd.Release()) != 0 && ok) {
        ok = false;
    }
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
        const long result = FromErrno(ok ? errno : error);
        unlink(temporary.c_str());
        return result;
    }
    // The rename itself must reach the disk too.
    FileDescriptor folderFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.Valid()) {
        fsync(folderFd.Get());
    }
    return ERROR_SUCCESS;
}

}  // namespace

long RegistryStore::Read(RegistryFile& file) const {
    return ReadFile(ResolvedPath(path_), file);
}

long RegistryStore::CheckWritable() const {
    const std::string path = ResolvedPath(path_);
    if (const long folder = CheckFolderWritable(FolderOf(path)); folder != ERROR_SUCCESS) {
        return folder;
    }
    std::error_code error;
    if (fs::exists(path, error)) {
        return CheckEntryWritable(path, false);
    }
    return ERROR_SUCCESS;
}

long RegistryStore::Update(const std::function<long(RegistryFile& file, bool& write)>& change) {
    if (const long writable = CheckWritable(); writable != ERROR_SUCCESS) {
        return writable;
    }
    const std::string path = ResolvedPath(path_);
    const fs::path folder = FolderOf(path);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return FromErrno(error.value());
    }

    const std::string lockPath = path + ".lock";
    int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd < 0) {
        // Someone else's lock file still locks.
        const int createError = errno;
        lockFd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (lockFd < 0 && errno == ENOENT) {
            errno = createError;
        }
    }
    FileDescriptor lock(lockFd);
    if (!lock.Valid()) {
        return FromErrno(errno);
    }
    while (flock(lock.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return FromErrno(errno);
        }
    }

    // Only now is the content the one this change applies to.
    RegistryFile file;
    if (const long read = ReadFile(path, file); read != ERROR_SUCCESS) {
        return read;
    }
    if (fs::exists(path, error)) {
        if (const long writable = CheckEntryWritable(path, false); writable != ERROR_SUCCESS) {
            return writable;
        }
    }
    bool write = true;
    if (const long result = change(file, write); result != ERROR_SUCCESS || !write) {
        return result;
    }
    return ReplaceFile(path, file.Serialise());
}

}  // namespace platform::registry
