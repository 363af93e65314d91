#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/registry/RegistryStore.h"

namespace platform::registry {

// Key handles and predefined roots keep the registry's own numbers, since
// callers pass the roots by value.
using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

// Result codes of the registry calls; 0 is success.
inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;
inline constexpr long ERROR_ACCESS_DENIED = 5;
inline constexpr long ERROR_INVALID_HANDLE = 6;
inline constexpr long ERROR_INVALID_PARAMETER = 87;
inline constexpr long ERROR_BAD_PATHNAME = 161;
inline constexpr long ERROR_MORE_DATA = 234;
inline constexpr long ERROR_BADDB = 1009;
inline constexpr long ERROR_REGISTRY_IO_FAILED = 1016;
inline constexpr long ERROR_KEY_DELETED = 1018;

// Where the file behind each root lives.
struct RegistryLocations {
    std::string MachineFile;  // HKEY_LOCAL_MACHINE
    std::string UserFile;     // HKEY_CURRENT_USER

    // TOUCHSCREEN_MACHINE_REGISTRY and TOUCHSCREEN_USER_REGISTRY, else the
    // system-wide file under /etc and the user's file under the XDG config folder.
    static RegistryLocations FromEnvironment();
};

// A registry kept in regedit text files, one per root. Every call sees the
// file as it is on disk; it is parsed again only when it was replaced or
// changed since the last call. Every change is a locked read-modify-write
// that reads the file afresh, replaces it atomically and keeps everything
// else in it. A file that cannot be
// parsed fails every call with ERROR_BADDB and is never written; a file or
// folder without write bits, or that access(2) refuses, fails writes with
// ERROR_ACCESS_DENIED. Once another program has removed an open key from the
// file, calls on its handle fail with ERROR_KEY_DELETED. Not for use from
// several threads at once.
class Registry {
public:
    explicit Registry(RegistryLocations locations);

    // Opens the key, creating it and any missing keys on the path when the
    // file may be written. `root` may also be an open key. The path takes no
    // leading backslash and no empty names (ERROR_BAD_PATHNAME); one trailing
    // backslash is allowed. On failure `key` is 0.
    long RegCreateKey(HKEY root, const std::string& path, HKEY& key);
    long RegCloseKey(HKEY key);

    // With data null, reports type and size only. With a buffer shorter than
    // the value, fails with ERROR_MORE_DATA and reports the size needed.
    long RegQueryValueEx(HKEY key, const std::string& valueName, std::uint32_t* type,
                         std::uint8_t* data, std::uint32_t* size);
    // Stores exactly `size` bytes under `type`; the empty name is the key's
    // default value.
    long RegSetValueEx(HKEY key, const std::string& valueName, std::uint32_t type,
                       const std::uint8_t* data, std::uint32_t size);

    const RegistryLocations& Locations() const { return locations_; }

private:
    struct OpenKey {
        HKEY Root;
        std::string Path;
    };
    // The roots themselves are open keys with an empty path.
    bool Resolve(HKEY key, OpenKey& open) const;
    RegistryStore* StoreOf(HKEY root);

    RegistryLocations locations_;
    std::map<HKEY, RegistryStore> stores_;
    std::map<HKEY, OpenKey> openKeys_;
    HKEY nextHandle_ = 1;
};

}  // namespace platform::registry
