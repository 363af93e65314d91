#include "common/InstallRecord.h"

#include "platform/registry/Registry.h"

namespace common {

void SetInstallKey(Installation& installation, HKEY root, const std::string& keyName,
                   const std::string& subkeyName) {
    installation.Key = InstallKey{root, keyName, subkeyName};
}

bool ReadInstallRecord(Installation& installation) {
    Registry& registry = installation.registry;
    InstallKey& where = installation.Key;
    HKEY key = 0;
    if (!OpenRegKey(registry, where.Root, where.KeyName, where.SubkeyName, key)) {
        return false;
    }
    // Every value is read, so that all that exists is at hand even when the
    // result is false.
    InstallRecord& record = installation.Record;
    bool ok = ReadRegString(registry, key, "VenderName", record.VenderName);
    ok = ReadRegString(registry, key, "VenderStyle", record.VenderStyle) && ok;
    ok = ReadRegString(registry, key, "InstallPath", record.InstallPath) && ok;
    ok = ReadRegString(registry, key, "WindowsPath", record.WindowsPath) && ok;
    ok = ReadRegString(registry, key, "SystemPath", record.SystemPath) && ok;
    ok = ReadRegString(registry, key, "HardwareID", record.HardwareID) && ok;
    CloseRegKey(registry, key);
    return ok;
}

bool LoadInstallRecord(Installation& installation) {
    SetInstallKey(installation, platform::registry::HKEY_LOCAL_MACHINE, InstallKeyName,
                  InstallSubkeyName);
    return ReadInstallRecord(installation);
}

bool ReadCalibrationMode(Installation& installation) {
    InstallKey& where = installation.Key;
    HKEY key = 0;
    if (!OpenRegKey(installation.registry, where.Root, where.KeyName, where.SubkeyName, key)) {
        return false;
    }
    const bool ok =
        ReadRegDword(installation.registry, key, "CalibrationMode", installation.CalibrationMode);
    CloseRegKey(installation.registry, key);
    return ok;
}

bool WriteCalibrationMode(Installation& installation) {
    InstallKey& where = installation.Key;
    HKEY key = 0;
    if (!OpenRegKey(installation.registry, where.Root, where.KeyName, where.SubkeyName, key)) {
        return false;
    }
    const bool ok =
        WriteRegDword(installation.registry, key, "CalibrationMode", installation.CalibrationMode);
    CloseRegKey(installation.registry, key);
    return ok;
}

}  // namespace common
