#pragma once

#include <functional>
#include <string>

#include "platform/registry/RegistryFile.h"

namespace platform::registry {

// The file behind one root. Readers take no lock: a writer replaces the file
// in one rename, so a reader sees the old or the new content, never a mix.
class RegistryStore {
public:
    explicit RegistryStore(std::string path) : path_(std::move(path)) {}

    // A missing file reads as an empty registry.
    long Read(RegistryFile& file) const;

    // Whether a write could succeed, judged without writing anything.
    long CheckWritable() const;

    // Reads the file again under an exclusive lock, lets `change` edit it and
    // replaces the file with the result. `change` returns a result code and
    // clears `write` when there is nothing to store; then the file is left
    // alone. Fails without touching the file when it cannot be read, parsed
    // or written.
    long Update(const std::function<long(RegistryFile& file, bool& write)>& change);

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace platform::registry
