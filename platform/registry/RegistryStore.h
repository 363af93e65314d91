#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/registry/RegistryFile.h"

namespace platform::registry {

// The file behind one root. Readers take no lock: a writer replaces the file
// in one rename, so a reader sees the old or the new content, never a mix.
// The parsed file is kept and read again only when the file on disk is
// another one (device, inode, size or modification time changed).
class RegistryStore {
public:
    explicit RegistryStore(std::string path) : path_(std::move(path)) {}

    // The file as it is on disk now. A missing file reads as an empty
    // registry. On failure `file` is left alone.
    long Read(std::shared_ptr<const RegistryFile>& file);

    // Whether a write could succeed, judged without writing anything.
    long CheckWritable() const;

    // Reads the file again under an exclusive lock, lets `change` edit it and
    // replaces the file with the result. `change` returns a result code and
    // clears `write` when there is nothing to store; then the file is left
    // alone. Fails without touching the file when it cannot be read, parsed
    // or written. What writers killed in the middle left behind is removed.
    long Update(const std::function<long(RegistryFile& file, bool& write)>& change);

    const std::string& Path() const { return path_; }

private:
    struct Identity {
        bool Exists = false;
        dev_t Device = 0;
        ino_t Inode = 0;
        off_t Size = 0;
        timespec Modified{};

        bool operator==(const Identity& other) const;
    };

    static Identity IdentityOf(const struct stat& status);
    long ReadFresh(const std::string& path, std::shared_ptr<const RegistryFile>& file,
                   Identity& identity);
    void Remember(const Identity& identity, long result, std::shared_ptr<const RegistryFile> file);

    std::string path_;
    // What the last read or write found, and for which file.
    std::optional<Identity> cachedIdentity_;
    long cachedResult_ = 0;
    std::shared_ptr<const RegistryFile> cachedFile_;
    // The file whose parse failure was last told on standard error.
    std::optional<Identity> reportedBroken_;
};

}  // namespace platform::registry
