// Run at install time and by the package's configuration script: leaves the
// installation record in the system-wide registry file. A value that is
// already there is kept, so that installing again does not undo what an
// administrator changed; one the programs cannot use stops the installation.
//
//   touchscreen-install-record MACHINE_REGISTRY_FILE INSTALL_PATH
//   touchscreen-install-record --where INSTALLED_PROGRAM_PATH

#include <cstdio>
#include <cstring>
#include <string>

#include "common/core/InstallRecord.h"
#include "packaging/InstallRecordTemplate.h"
#include "platform/registry/MachineRegistryLocation.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryValue.h"

using namespace platform::registry;

namespace {

constexpr const char* ValueNames[] = {"VenderName",  "VenderStyle", "InstallPath",
                                      "WindowsPath", "SystemPath",  "HardwareID"};

int Write(const std::string& file, const std::string& installPath) {
    std::string error;
    const std::optional<RegistryFile> shipped =
        RegistryFile::Parse(packaging::InstallRecordText(installPath), &error);
    if (!shipped) {
        std::fprintf(stderr, "the built-in installation record does not parse: %s\n",
                     error.c_str());
        return 1;
    }
    const std::string path = common::InstallKeyName + "\\" + common::InstallSubkeyName;
    const std::string keyPath = "HKEY_LOCAL_MACHINE\\" + path;

    Registry registry(RegistryLocations{file, ""});
    HKEY key = 0;
    if (const long result = registry.RegCreateKey(HKEY_LOCAL_MACHINE, path, key);
        result != ERROR_SUCCESS) {
        std::fprintf(stderr, "%s: cannot open %s (error %ld)\n", file.c_str(), keyPath.c_str(),
                     result);
        return 1;
    }
    // Every value already there is checked before anything is written: a
    // record the programs would refuse is left for the administrator to mend.
    int status = 0;
    for (const char* name : ValueNames) {
        std::uint32_t type = 0;
        std::uint32_t size = 0;
        const long result = registry.RegQueryValueEx(key, name, &type, nullptr, &size);
        if (result == ERROR_SUCCESS && type != REG_SZ) {
            std::fprintf(stderr, "%s: %s in %s is stored as %s, not as text\n", file.c_str(), name,
                         keyPath.c_str(), platform::registry::ValueTypeName(type));
            status = 1;
        } else if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) {
            std::fprintf(stderr, "%s: cannot read %s (error %ld)\n", file.c_str(), name, result);
            status = 1;
        }
    }
    for (const char* name : ValueNames) {
        if (status != 0) {
            break;
        }
        const RegistryValue* value = shipped->FindValue(keyPath, name);
        if (value == nullptr) {
            std::fprintf(stderr, "the built-in installation record lacks %s\n", name);
            status = 1;
            break;
        }
        std::uint32_t size = 0;
        long result = registry.RegQueryValueEx(key, name, nullptr, nullptr, &size);
        if (result == ERROR_FILE_NOT_FOUND) {
            result = registry.RegSetValueEx(key, name, value->Type, value->Data.data(),
                                            static_cast<std::uint32_t>(value->Data.size()));
        }
        if (result != ERROR_SUCCESS) {
            std::fprintf(stderr, "%s: cannot store %s (error %ld)\n", file.c_str(), name, result);
            status = 1;
        }
    }
    registry.RegCloseKey(key);
    if (status != 0) {
        return status;
    }

    // The programs' own load must accept what is there now.
    common::Installation installation(registry);
    if (!common::LoadInstallRecord(installation)) {
        std::fprintf(stderr, "%s: the programs cannot load the installation record\n",
                     file.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--where") == 0) {
        const std::string file = MachineFileOfProgram(argv[2]);
        if (file.empty()) {
            std::fprintf(stderr, "%s is not in the bindir this build was configured with\n",
                         argv[2]);
            return 1;
        }
        std::printf("%s\n", file.c_str());
        return 0;
    }
    if (argc != 3 || argv[1][0] == '-') {
        std::fprintf(stderr,
                     "usage: %s MACHINE_REGISTRY_FILE INSTALL_PATH\n"
                     "       %s --where INSTALLED_PROGRAM_PATH\n",
                     argv[0], argv[0]);
        return 2;
    }
    return Write(argv[1], argv[2]);
}
