#pragma once

#include <string_view>

// Opening files of the sysfs tree so that no link, and no name written into
// one, can lead outside it.
namespace platform::hid::hidraw {

// path below the folder open as root, made of plain names (no "", "." or
// ".."), opened with flags without following a link on the way or at its
// end. A descriptor, or -1 with errno (EINVAL for a name that is not plain).
int OpenBeneath(int root, std::string_view path, int flags);

// The same one name at a time, as kernels without openat2 need; it costs a
// call per name.
int OpenBeneathByWalk(int root, std::string_view path, int flags);

}  // namespace platform::hid::hidraw
