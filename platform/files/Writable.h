#pragma once

#include <string>

namespace platform::files {

// 0 when this user may write the file (or, with isFolder, make files in the
// folder), else the errno that says why not: ENOENT when it is not there.
// Root passes access(2) whatever the mode says, so an entry that nobody may
// write counts as read-only by its mode bits alone: an administrator who
// removed every write bit meant it for everyone.
int WritableError(const std::string& path, bool isFolder = false);

}  // namespace platform::files
