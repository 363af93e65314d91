// Run at install time: leaves the installation record in the system-wide
// registry file. A value that is already there is kept, so that installing
// again does not undo what an administrator changed.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/InstallRecord.h"
#include "platform/registry/Registry.h"

using namespace platform::registry;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MACHINE_REGISTRY_FILE INSTALL_PATH\n", argv[0]);
        return 2;
    }
    const std::string file = argv[1];
    const std::vector<std::pair<std::string, std::string>> values = {
        {"VenderName", "Morvane"},  {"VenderStyle", "1 3 20 09 12"},
        {"InstallPath", argv[2]},   {"WindowsPath", "/"},
        {"SystemPath", "/usr/lib"}, {"HardwareID", "HID\\VID_16FD&PID_5453"},
    };

    Registry registry(RegistryLocations{file, ""});
    const std::string path = common::InstallKeyName + "\\" + common::InstallSubkeyName;
    HKEY key = 0;
    if (const long result = registry.RegCreateKey(HKEY_LOCAL_MACHINE, path, key);
        result != ERROR_SUCCESS) {
        std::fprintf(stderr, "%s: cannot open HKEY_LOCAL_MACHINE\\%s (error %ld)\n", file.c_str(),
                     path.c_str(), result);
        return 1;
    }
    for (const auto& [name, text] : values) {
        std::uint32_t size = 0;
        long result = registry.RegQueryValueEx(key, name, nullptr, nullptr, &size);
        if (result == ERROR_FILE_NOT_FOUND) {
            const std::string data = text + '\0';
            result = registry.RegSetValueEx(key, name, REG_SZ,
                                            reinterpret_cast<const std::uint8_t*>(data.data()),
                                            static_cast<std::uint32_t>(data.size()));
        }
        if (result != ERROR_SUCCESS) {
            std::fprintf(stderr, "%s: cannot store %s (error %ld)\n", file.c_str(), name.c_str(),
                         result);
            return 1;
        }
    }
    registry.RegCloseKey(key);
    return 0;
}
