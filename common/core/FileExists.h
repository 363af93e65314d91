#pragma once

#include <string>

namespace common {

// True only when path names something that opens for reading and is not a
// folder. One trailing "/" is dropped first. Never reports an error.
bool FileExists(const std::string& path);

// InstallPath + "/" + name, where the name on disk may differ in letter case
// (the vendor files come from a platform that ignores case). When no entry
// matches, the path as written.
std::string VendorFilePath(const std::string& installPath, const std::string& name);

}  // namespace common
