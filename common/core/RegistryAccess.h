#pragma once

#include <cstdint>
#include <string>

#include "platform/registry/Registry.h"

namespace common {

using platform::registry::HKEY;
using platform::registry::Registry;

// Thin true/false layer over the registry; nothing here shows or throws.
// Failed reads leave the caller's variable as it was.
// result, when given, receives the registry's own code.
bool OpenRegKey(Registry& registry, HKEY root, const std::string& keyName, std::string& subkeyName,
                HKEY& key, long* result = nullptr);
bool CloseRegKey(Registry& registry, HKEY key);
bool ReadRegDword(Registry& registry, HKEY key, const std::string& valueName, std::int32_t& value);
bool WriteRegDword(Registry& registry, HKEY key, const std::string& valueName, std::int32_t value);
bool ReadRegString(Registry& registry, HKEY key, const std::string& valueName, std::string& text);
bool WriteRegString(Registry& registry, HKEY key, const std::string& valueName,
                    const std::string& text);
std::string CutAtNul(const std::string& text);

}  // namespace common
