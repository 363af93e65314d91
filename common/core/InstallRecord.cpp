#include "common/core/InstallRecord.h"

#include <utility>

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryValue.h"

namespace common {

namespace {

// Runs use on the installation key, open for as long as it takes; false
// when the key cannot be opened.
template <typename Use>
bool WithInstallKey(Installation& installation, Use use, long* result = nullptr) {
    InstallKey& where = installation.Key;
    HKEY key = 0;
    if (!OpenRegKey(installation.registry, where.Root, where.KeyName, where.SubkeyName, key,
                    result)) {
        return false;
    }
    const bool ok = use(key);
    CloseRegKey(installation.registry, key);
    return ok;
}

using namespace platform::registry;

std::string KeyText(const InstallKey& key) {
    std::string text = key.Root == HKEY_LOCAL_MACHINE  ? "HKEY_LOCAL_MACHINE"
                       : key.Root == HKEY_CURRENT_USER ? "HKEY_CURRENT_USER"
                                                       : "(key " + std::to_string(key.Root) + ")";
    text += "\\" + key.KeyName;
    if (!key.SubkeyName.empty()) {
        text += "\\" + key.SubkeyName;
    }
    return text;
}

std::string FileOf(const Installation& installation) {
    const RegistryLocations& files = installation.registry.Locations();
    return installation.Key.Root == HKEY_CURRENT_USER ? files.UserFile : files.MachineFile;
}

std::string ErrorText(long code) {
    std::string text = "error " + std::to_string(code);
    switch (code) {
        case ERROR_ACCESS_DENIED:
            return text + ", access denied";
        case ERROR_BADDB:
            return text + ", the file cannot be parsed";
        case ERROR_REGISTRY_IO_FAILED:
            return text + ", the file cannot be read or written";
        default:
            return text;
    }
}

// Asked only once a read failed, so a good record costs no extra call.
std::string ValueProblem(Registry& registry, HKEY key, const std::string& name) {
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    const long result = registry.RegQueryValueEx(key, name, &type, nullptr, &size);
    if (result == ERROR_FILE_NOT_FOUND) {
        return name + " is missing";
    }
    if (result != ERROR_SUCCESS) {
        return name + " cannot be read (" + ErrorText(result) + ")";
    }
    if (type != REG_SZ) {
        return name + " is stored as " + platform::registry::ValueTypeName(type) + ", not as text";
    }
    return name + " cannot be read";
}

}  // namespace

void SetInstallKey(Installation& installation, HKEY root, const std::string& keyName,
                   const std::string& subkeyName) {
    installation.Key = InstallKey{root, keyName, subkeyName};
}

bool ReadInstallRecord(Installation& installation) {
    std::string problems;
    long opened = ERROR_SUCCESS;
    const bool ok = WithInstallKey(
        installation,
        [&installation, &problems](HKEY key) {
            Registry& registry = installation.registry;
            InstallRecord& record = installation.Record;
            const std::pair<const char*, std::string*> values[] = {
                {"VenderName", &record.VenderName},   {"VenderStyle", &record.VenderStyle},
                {"InstallPath", &record.InstallPath}, {"WindowsPath", &record.WindowsPath},
                {"SystemPath", &record.SystemPath},   {"HardwareID", &record.HardwareID},
            };
            // Every value is read, so that all that exists is at hand even
            // when the result is false.
            for (const auto& [name, field] : values) {
                if (!ReadRegString(registry, key, name, *field)) {
                    problems += (problems.empty() ? "" : "; ") + ValueProblem(registry, key, name);
                }
            }
            return problems.empty();
        },
        &opened);
    if (ok) {
        installation.RecordProblem.clear();
    } else if (!problems.empty()) {
        installation.RecordProblem = FileOf(installation) + ": the installation record in " +
                                     KeyText(installation.Key) + " is incomplete: " + problems;
    } else {
        installation.RecordProblem = FileOf(installation) + ": the installation key " +
                                     KeyText(installation.Key) + " cannot be opened (" +
                                     ErrorText(opened) + ")";
    }
    return ok;
}

bool LoadInstallRecord(Installation& installation) {
    SetInstallKey(installation, platform::registry::HKEY_LOCAL_MACHINE, InstallKeyName,
                  InstallSubkeyName);
    return ReadInstallRecord(installation);
}

bool ReadCalibrationMode(Installation& installation) {
    return WithInstallKey(installation, [&installation](HKEY key) {
        return ReadRegDword(installation.registry, key, "CalibrationMode",
                            installation.CalibrationMode);
    });
}

bool WriteCalibrationMode(Installation& installation) {
    return WithInstallKey(installation, [&installation](HKEY key) {
        return WriteRegDword(installation.registry, key, "CalibrationMode",
                             installation.CalibrationMode);
    });
}

}  // namespace common
