#include "common/core/RegistryAccess.h"

#include <cstring>
#include <limits>

namespace common {

using namespace platform::registry;

bool OpenRegKey(Registry& registry, HKEY root, const std::string& keyName, std::string& subkeyName,
                HKEY& key, long* result) {
    if (keyName.empty()) {
        if (result != nullptr) {
            *result = ERROR_BAD_PATHNAME;
        }
        return false;
    }
    // The registry refuses a path that starts with a backslash; only one is
    // forgiven.
    if (!subkeyName.empty() && subkeyName.front() == '\\') {
        subkeyName.erase(0, 1);
    }
    const std::string path = subkeyName.empty() ? keyName : keyName + "\\" + subkeyName;
    const long code = registry.RegCreateKey(root, path, key);
    if (result != nullptr) {
        *result = code;
    }
    return code == ERROR_SUCCESS;
}

bool CloseRegKey(Registry& registry, HKEY key) {
    return registry.RegCloseKey(key) == ERROR_SUCCESS;
}

bool ReadRegDword(Registry& registry, HKEY key, const std::string& valueName, std::int32_t& value) {
    std::uint8_t buffer[4] = {};
    std::uint32_t size = sizeof buffer;
    std::uint32_t type = 0;
    if (registry.RegQueryValueEx(key, valueName, &type, buffer, &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof buffer) {
        return false;
    }
    const std::uint32_t bits =
        buffer[0] | buffer[1] << 8 | buffer[2] << 16 | static_cast<std::uint32_t>(buffer[3]) << 24;
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool WriteRegDword(Registry& registry, HKEY key, const std::string& valueName, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
        static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    return registry.RegSetValueEx(key, valueName, REG_DWORD, bytes, sizeof bytes) == ERROR_SUCCESS;
}

bool ReadRegString(Registry& registry, HKEY key, const std::string& valueName, std::string& text) {
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    if (registry.RegQueryValueEx(key, valueName, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return false;
    }
    // The spaces show through where the value holds fewer bytes than asked.
    std::string buffer(size, ' ');
    if (registry.RegQueryValueEx(key, valueName, &type,
                                 reinterpret_cast<std::uint8_t*>(buffer.data()),
                                 &size) != ERROR_SUCCESS) {
        return false;
    }
    text = CutAtNul(buffer);
    return true;
}

bool WriteRegString(Registry& registry, HKEY key, const std::string& valueName,
                    const std::string& text) {
    if (key == 0 || text.size() >= std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    const std::string data = text + '\0';
    return registry.RegSetValueEx(key, valueName, REG_SZ,
                                  reinterpret_cast<const std::uint8_t*>(data.data()),
                                  static_cast<std::uint32_t>(data.size())) == ERROR_SUCCESS;
}

std::string CutAtNul(const std::string& text) {
    const std::size_t nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

}  // namespace common
