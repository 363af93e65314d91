#include "common/core/InstallRecord.h"

#include "platform/registry/Registry.h"

namespace common {

namespace {

// Runs use on the installation key, open for as long as it takes; false
// when the key cannot be opened.
template <typename Use>
bool WithInstallKey(Installation& installation, Use use) {
    InstallKey& where = installation.Key;
    HKEY key = 0;
    if (!OpenRegKey(installation.registry, where.Root, where.KeyName, where.SubkeyName, key)) {
        return false;
    }
    const bool ok = use(key);
    CloseRegKey(installation.registry, key);
    return ok;
}

}  // namespace

void SetInstallKey(Installation& installation, HKEY root, const std::string& keyName,
                   const std::string& subkeyName) {
    installation.Key = InstallKey{root, keyName, subkeyName};
}

bool ReadInstallRecord(Installation& installation) {
    return WithInstallKey(installation, [&installation](HKEY key) {
        Registry& registry = installation.registry;
        // Every value is read, so that all that exists is at hand even when
        // the result is false.
        InstallRecord& record = installation.Record;
        bool ok = ReadRegString(registry, key, "VenderName", record.VenderName);
        ok = ReadRegString(registry, key, "VenderStyle", record.VenderStyle) && ok;
        ok = ReadRegString(registry, key, "InstallPath", record.InstallPath) && ok;
        ok = ReadRegString(registry, key, "WindowsPath", record.WindowsPath) && ok;
        ok = ReadRegString(registry, key, "SystemPath", record.SystemPath) && ok;
        ok = ReadRegString(registry, key, "HardwareID", record.HardwareID) && ok;
        return ok;
    });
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
