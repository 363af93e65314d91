#include "platform/files/ReplaceFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/files/FileDescriptor.h"
#include "platform/files/LockFile.h"

namespace platform::files {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view Marker = ".tmp-";

fs::path FolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

std::string TemporaryPrefix(std::string_view target) {
    return "." + std::string(target) + std::string(Marker);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

}  // namespace

bool IsTemporaryOf(std::string_view name, std::string_view target) {
    const std::string prefix = TemporaryPrefix(target);
    if (!name.starts_with(prefix)) {
        return false;
    }
    name.remove_prefix(prefix.size());
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') {
        ++digits;
    }
    return digits > 0 && name.size() == digits + 7 && name[digits] == '-';
}

int ReplaceFile(const std::string& path, std::string_view bytes, const ReplaceOptions& options,
                struct stat* written) {
    const fs::path folder = FolderOf(path);
    std::string temporary = (folder / (TemporaryPrefix(fs::path(path).filename().string()) +
                                       std::to_string(getpid()) + "-XXXXXX"))
                                .string();
    FileDescriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.Valid()) {
        return errno;
    }
    int error = 0;
    auto step = [&error](bool ok) {
        if (!ok && error == 0) {
            error = errno != 0 ? errno : EIO;
        }
        return ok;
    };
    // Held until the rename: the sign that this writer is still at work.
    step(LockExclusive(fd.Get(), true) == 0);
    struct stat old {};
    const bool existed = stat(path.c_str(), &old) == 0;
    if (error == 0) {
        step(fchmod(fd.Get(), existed ? old.st_mode & 07777 : options.Mode) == 0);
    }
    if (error == 0 && existed && options.KeepOwner && geteuid() == 0) {
        step(fchown(fd.Get(), old.st_uid, old.st_gid) == 0);
    }
    if (error == 0) {
        step(WriteAll(fd.Get(), bytes));
    }
    if (error == 0 && options.Durable) {
        step(fsync(fd.Get()) == 0);
    }
    if (error == 0 && written != nullptr) {
        step(fstat(fd.Get(), written) == 0);
    }
    if (error == 0) {
        step(rename(temporary.c_str(), path.c_str()) == 0);
    }
    if (error != 0) {
        unlink(temporary.c_str());
        return error;
    }
    fd.Reset();
    if (options.Durable) {
        // The rename itself must reach the disk too.
        const FileDescriptor folderFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folderFd.Valid()) {
            fsync(folderFd.Get());
        }
    }
    return 0;
}

void RemoveDeadTemporaries(const std::string& path) {
    const fs::path folder = FolderOf(path);
    const std::string target = fs::path(path).filename().string();
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(dir)) {
        if (IsTemporaryOf(entry->d_name, target)) {
            leftovers.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    for (const std::string& name : leftovers) {
        const std::string candidate = (folder / name).string();
        const FileDescriptor fd(
            open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd.Valid()) {
            continue;
        }
        struct stat status {};
        // A lock that can be had means that no writer holds it any more.
        if (fstat(fd.Get(), &status) == 0 && S_ISREG(status.st_mode) &&
            LockExclusive(fd.Get(), false) == 0) {
            unlink(candidate.c_str());
        }
    }
}

}  // namespace platform::files
