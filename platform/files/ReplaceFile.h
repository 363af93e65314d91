#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform::files {

struct ReplaceOptions {
    mode_t Mode = 0644;      // for a new file; a file that exists keeps its own
    bool KeepOwner = false;  // as root, give the new file the old one's owner
    bool Durable = true;     // flush the data and the rename to the disk
};

// Writes `bytes` to a temporary sibling of `path` and renames it over `path`,
// so that a reader or a crash sees the old or the new file, never a mix. The
// temporary is named after `path` and the writer's pid, and stays locked until
// the rename, so that RemoveDeadTemporaries can tell its leftovers from a
// running writer's. Returns 0 or the errno of the step that failed; on
// failure `path` is as it was and no temporary is left. `written`, when given,
// receives the status of the new file.
int ReplaceFile(const std::string& path, std::string_view bytes, const ReplaceOptions& options,
                struct stat* written = nullptr);

// Removes the temporaries of `path` that writers killed before their rename
// left behind; those of a writer still at work are kept. Meant to be called
// under the lock that serialises the writers of `path`.
void RemoveDeadTemporaries(const std::string& path);

// Whether `name` (a file name, no folder) is a temporary of the file `target`.
bool IsTemporaryOf(std::string_view name, std::string_view target);

}  // namespace platform::files
