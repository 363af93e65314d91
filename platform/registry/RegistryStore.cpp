/*
 * Serves one registry file from a parsed copy and replaces the file on disk when it is changed.
 * Read compares the file's identity with the remembered one and goes to ReadFresh only when they
 * differ. Update passes the cache over: it takes the lock, reads the file afresh, lets the
 * callback edit a copy and then swaps the file. Remember records the outcome for both, so a Read
 * after an Update need not parse again. Cached files are shared and const, so a caller keeps its
 * snapshot while a later call puts another in its place.
 */
#include "platform/registry/RegistryStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/files/FileDescriptor.h"
#include "platform/files/LockFile.h"
#include "platform/files/ReadAll.h"
#include "platform/files/ReplaceFile.h"
#include "platform/files/Writable.h"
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

// A file behind a link is changed where it lives, and the link stays.
std::string ResolvedPath(const std::string& path) {
    std::error_code ignored;
    // Renaming a new file over the link itself would replace the link and leave its target with
    // the old content. An empty target means it could not be resolved, and the path is then used
    // as given.
    if (fs::is_symlink(path, ignored)) {
        const fs::path target = fs::weakly_canonical(path, ignored);
        if (!target.empty()) {
            return target.string();
        }
    }
    return path;
}

fs::path FolderOf(const std::string& path) {
    // A bare file name such as "user.reg" has an empty parent, which stands for the current
    // folder.
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

long CheckEntryWritable(const fs::path& path, bool isFolder) {
    const int error = files::WritableError(path.string(), isFolder);
    return error == 0 ? ERROR_SUCCESS : FromErrno(error);
}

// The folder may not exist yet; then the nearest one that does must take the
// new folders.
long CheckFolderWritable(fs::path folder) {
    std::error_code error;
    // If "/home/a/.config/touchscreen" is missing, the test moves up to "/home/a/.config" and so
    // on. The parent of the root is the root, so that comparison ends the climb; `error` is set
    // when existence cannot be told.
    while (!fs::exists(folder, error)) {
        if (error || !folder.has_parent_path() || folder.parent_path() == folder) {
            return ERROR_REGISTRY_IO_FAILED;
        }
        folder = folder.parent_path();
    }
    return CheckEntryWritable(folder, true);
}

}  // namespace

RegistryStore::Identity RegistryStore::IdentityOf(const struct stat& status) {
    return {true, status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

bool RegistryStore::Identity::operator==(const Identity& other) const {
    // Two missing files are equal whatever their other fields hold, so the absence of a file can
    // be cached too.
    if (Exists != other.Exists) {
        return false;
    }
    return !Exists ||
           (Device == other.Device && Inode == other.Inode && Size == other.Size &&
            Modified.tv_sec == other.Modified.tv_sec && Modified.tv_nsec == other.Modified.tv_nsec);
}

// A parse failure is remembered with a null file, so that a broken file is not parsed again on
// each Read until its identity changes.
void RegistryStore::Remember(const Identity& identity, long result,
                             std::shared_ptr<const RegistryFile> file) {
    cachedIdentity_ = identity;
    cachedResult_ = result;
    cachedFile_ = std::move(file);
}

long RegistryStore::ReadFresh(const std::string& path, std::shared_ptr<const RegistryFile>& file,
                              Identity& identity) {
    // Not blocking, so that a FIFO in the file's place cannot hang the program.
    const files::FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid()) {
        if (errno == ENOENT) {
            identity = Identity{};
            file = std::make_shared<const RegistryFile>();
            return ERROR_SUCCESS;
        }
        return FromErrno(errno);
    }
    struct stat status {};
    if (fstat(fd.Get(), &status) != 0) {
        return FromErrno(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return ERROR_REGISTRY_IO_FAILED;
    }
    // Taken from the open descriptor, not the path, and before the bytes are read: a file renamed
    // into place meanwhile cannot lend its identity to the old content.
    identity = IdentityOf(status);
    std::string bytes;
    if (!files::ReadAll(fd.Get(), bytes)) {
        return FromErrno(errno);
    }
    std::string error;
    std::optional<RegistryFile> parsed = RegistryFile::Parse(bytes, &error);
    if (!parsed) {
        // The programs only say that the record cannot be loaded; whoever
        // looks into it needs the place.
        if (reportedBroken_ != identity) {
            std::fprintf(stderr, "%s: %s: the registry file cannot be read and is left as it is\n",
                         path.c_str(), error.c_str());
            reportedBroken_ = identity;
        }
        return ERROR_BADDB;
    }
    file = std::make_shared<const RegistryFile>(std::move(*parsed));
    return ERROR_SUCCESS;
}

long RegistryStore::Read(std::shared_ptr<const RegistryFile>& file) {
    const std::string path = ResolvedPath(path_);
    Identity now;
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        now = IdentityOf(status);
    } else if (errno != ENOENT) {
        return FromErrno(errno);
    }
    // Before the first result the optional is empty and equals no identity, so the first call goes
    // on to ReadFresh.
    if (cachedIdentity_ == now) {
        if (cachedResult_ == ERROR_SUCCESS) {
            file = cachedFile_;
        }
        return cachedResult_;
    }
    std::shared_ptr<const RegistryFile> fresh;
    Identity identity;
    const long result = ReadFresh(path, fresh, identity);
    // These two outcomes follow from the file's content. An access or I/O failure may pass without
    // the identity changing, so it is not kept. The identity stored is the one ReadFresh saw, as
    // the file may have been replaced since the stat above.
    if (result == ERROR_SUCCESS || result == ERROR_BADDB) {
        Remember(identity, result, fresh);
    }
    if (result == ERROR_SUCCESS) {
        file = std::move(fresh);
    }
    return result;
}

long RegistryStore::CheckWritable() const {
    const std::string path = ResolvedPath(path_);
    // The folder matters as well as the file, because the lock file is made in it and the new
    // content is renamed into place there.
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
    // This has to come before the lock, whose file lies in the same folder.
    fs::create_directories(folder, error);
    if (error) {
        return FromErrno(error.value());
    }

    // The lock is on a file of its own: the registry file is replaced by rename, and a lock on it
    // would stay with the old inode.
    const files::LockFile lock(path + ".lock", files::LockOptions{.ReadOnlyWhenNotOurs = true});
    if (!lock.Held()) {
        return FromErrno(lock.Error());
    }

    files::RemoveDeadTemporaries(path);

    // Only now is the content the one this change applies to.
    std::shared_ptr<const RegistryFile> current;
    Identity identity;
    if (const long read = ReadFresh(path, current, identity); read != ERROR_SUCCESS) {
        if (read == ERROR_BADDB) {
            Remember(identity, read, nullptr);
        }
        return read;
    }
    if (identity.Exists) {
        // Checked again because the file may have changed while waiting for the lock. A rename
        // needs rights on the folder, not on the file, so a read-only file would otherwise be
        // replaced.
        if (const long writable = CheckEntryWritable(path, false); writable != ERROR_SUCCESS) {
            return writable;
        }
    }
    // The callback edits a copy, so a failed change leaves `current` fit to be cached below.
    auto file = std::make_shared<RegistryFile>(*current);
    bool write = true;
    if (const long result = change(*file, write); result != ERROR_SUCCESS || !write) {
        Remember(identity, ERROR_SUCCESS, std::move(current));
        return result;
    }
    struct stat written {};
    const int replaced = files::ReplaceFile(path, file->Serialise(),
                                            files::ReplaceOptions{0644, true, true}, &written);
    if (replaced != 0) {
        return FromErrno(replaced);
    }
    // Reached only after a successful replacement; a failed one returns above and leaves the cache
    // as it was.
    Remember(IdentityOf(written), ERROR_SUCCESS, std::move(file));
    return ERROR_SUCCESS;
}

}  // namespace platform::registry
