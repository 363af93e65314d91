#pragma once

#include <cstdint>
#include <string>

#include "common/core/RegistryAccess.h"

namespace common {

inline const std::string InstallKeyName = "SOFTWARE\\Morvane\\TouchScreen";
inline const std::string InstallSubkeyName = "Ulvin";

struct InstallKey {
    HKEY Root = 0;
    std::string KeyName;
    std::string SubkeyName;
};

// Left by the installation; the programs only read it.
struct InstallRecord {
    std::string VenderName;
    std::string VenderStyle;
    std::string InstallPath;
    std::string WindowsPath;
    std::string SystemPath;
    std::string HardwareID;
};

// What a program knows of its installation for the whole run.
struct Installation {
    explicit Installation(Registry& reg) : registry(reg) {}

    Registry& registry;
    InstallKey Key;
    InstallRecord Record;
    std::int32_t CalibrationMode = 0;  // ctlpanel only
    // Why the last read of the record failed, naming the file, the key and
    // each value that is missing or unusable; empty after a good read. The
    // programs' box says only that the load failed.
    std::string RecordProblem;
};

void SetInstallKey(Installation& installation, HKEY root, const std::string& keyName,
                   const std::string& subkeyName);
bool ReadInstallRecord(Installation& installation);
bool LoadInstallRecord(Installation& installation);
bool ReadCalibrationMode(Installation& installation);
bool WriteCalibrationMode(Installation& installation);

}  // namespace common
