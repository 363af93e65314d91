/*
 * Implements the registry calls on top of one RegistryStore per root. A call resolves its handle
 * to a root and a path below it, builds the section name under which the RegistryFile holds that
 * key, and reads or updates through the root's store. Handles live only in this object's memory,
 * while keys and values live in the files.
 */
#include "platform/registry/Registry.h"

#include <cstring>
#include <limits>

#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryStore.h"

namespace platform::registry {

namespace {

// Handles given out stay below this, so they cannot collide with the predefined roots.
constexpr HKEY FirstRootValue = 0x80000000;

const char* RootName(HKEY root) {
    return root == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// Key paths as the registry takes them: no leading backslash, no empty
// names; one trailing backslash is allowed and dropped.
bool NormalisePath(std::string path, std::string& normal) {
    // Only one backslash goes: a path ending in two still ends in one here, and the loop then
    // meets an empty name and refuses it.
    if (!path.empty() && path.back() == '\\') {
        path.pop_back();
    }
    std::string_view rest = path;
    // An empty path skips the loop and is accepted; it stands for the base key itself.
    while (!path.empty()) {
        const std::size_t end = rest.find('\\');
        const std::string_view name = rest.substr(0, end);
        if (name.empty() || !IsStorableName(name)) {
            return false;
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    normal = std::move(path);
    return true;
}

std::string Join(const std::string& base, const std::string& path) {
    if (base.empty()) {
        return path;
    }
    return path.empty() ? base : base + "\\" + path;
}

// The user root with path "A\B" gives "HKEY_CURRENT_USER\A\B", the form used in the file's section
// headers.
std::string SectionPath(HKEY root, const std::string& path) {
    return path.empty() ? std::string(RootName(root)) : RootName(root) + ("\\" + path);
}

}  // namespace

// A root whose file path is empty gets no store, so calls on it fail with ERROR_INVALID_HANDLE.
Registry::Registry(RegistryLocations locations) : locations_(std::move(locations)) {
    if (!locations_.MachineFile.empty()) {
        stores_.emplace(HKEY_LOCAL_MACHINE, RegistryStore(locations_.MachineFile));
    }
    if (!locations_.UserFile.empty()) {
        stores_.emplace(HKEY_CURRENT_USER, RegistryStore(locations_.UserFile));
    }
}

RegistryStore* Registry::StoreOf(HKEY root) {
    const auto it = stores_.find(root);
    return it != stores_.end() ? &it->second : nullptr;
}

// Success guarantees that StoreOf(open.Root) is not null: open keys take their root from an
// earlier Resolve, and stores are added only in the constructor.
bool Registry::Resolve(HKEY key, OpenKey& open) const {
    if (stores_.contains(key)) {
        open = OpenKey{key, std::string()};
        return true;
    }
    const auto it = openKeys_.find(key);
    if (it == openKeys_.end()) {
        return false;
    }
    open = it->second;
    return true;
}

long Registry::RegCreateKey(HKEY root, const std::string& path, HKEY& key) {
    key = 0;
    OpenKey base;
    if (!Resolve(root, base)) {
        return ERROR_INVALID_HANDLE;
    }
    std::string relative;
    if (!NormalisePath(path, relative)) {
        return ERROR_BAD_PATHNAME;
    }
    OpenKey opened{base.Root, Join(base.Path, relative)};
    const std::string section = SectionPath(opened.Root, opened.Path);

    RegistryStore& store = *StoreOf(opened.Root);
    std::shared_ptr<const RegistryFile> file;
    if (const long read = store.Read(file); read != ERROR_SUCCESS) {
        return read;
    }
    // The root key always exists, also in an empty file.
    if (!opened.Path.empty() && !file->HasKey(section)) {
        // The check is repeated inside the update because another program may have created the key
        // since the read above; write then stays false.
        const long created = store.Update([&](RegistryFile& current, bool& write) {
            write = !current.HasKey(section);
            if (write) {
                current.CreateKey(section);
            }
            return ERROR_SUCCESS;
        });
        if (created != ERROR_SUCCESS) {
            return created;
        }
    }

    HKEY handle = 0;
    // After 0x7FFFFFFF the numbering starts again at 1, so numbers still open are skipped. 0 is
    // never given out, as it marks failure.
    do {
        handle = nextHandle_++;
        if (nextHandle_ >= FirstRootValue) {
            nextHandle_ = 1;
        }
    } while (handle == 0 || handle >= FirstRootValue || openKeys_.contains(handle));
    openKeys_.emplace(handle, std::move(opened));
    key = handle;
    return ERROR_SUCCESS;
}

// Closing a root succeeds and changes nothing; closing another handle twice fails the second time.
long Registry::RegCloseKey(HKEY key) {
    if (stores_.contains(key)) {
        return ERROR_SUCCESS;
    }
    return openKeys_.erase(key) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

long Registry::RegQueryValueEx(HKEY key, const std::string& valueName, std::uint32_t* type,
                               std::uint8_t* data, std::uint32_t* size) {
    OpenKey open;
    if (!Resolve(key, open)) {
        return ERROR_INVALID_HANDLE;
    }
    if (data != nullptr && size == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    std::shared_ptr<const RegistryFile> file;
    if (const long read = StoreOf(open.Root)->Read(file); read != ERROR_SUCCESS) {
        return read;
    }
    const std::string section = SectionPath(open.Root, open.Path);
    if (!open.Path.empty() && !file->HasKey(section)) {
        return ERROR_KEY_DELETED;
    }
    // The pointer leads into the parsed file, which `file` keeps alive until the call returns.
    const RegistryValue* value = file->FindValue(section, valueName);
    if (value == nullptr) {
        return ERROR_FILE_NOT_FOUND;
    }
    // The size is reported in 32 bits, so a larger value cannot be described.
    if (value->Data.size() > std::numeric_limits<std::uint32_t>::max()) {
        return ERROR_REGISTRY_IO_FAILED;
    }
    const auto needed = static_cast<std::uint32_t>(value->Data.size());
    if (type != nullptr) {
        *type = value->Type;
    }
    if (data == nullptr) {
        if (size != nullptr) {
            *size = needed;
        }
        return ERROR_SUCCESS;
    }
    // A 4-byte value with a 2-byte buffer sets *size to 4 and leaves the buffer untouched; the
    // type has already been reported.
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (needed > 0) {
        std::memcpy(data, value->Data.data(), needed);
    }
    *size = needed;
    return ERROR_SUCCESS;
}

long Registry::RegSetValueEx(HKEY key, const std::string& valueName, std::uint32_t type,
                             const std::uint8_t* data, std::uint32_t size) {
    OpenKey open;
    if (!Resolve(key, open)) {
        return ERROR_INVALID_HANDLE;
    }
    // Null data is accepted with size 0 and stores an empty value.
    if ((data == nullptr && size > 0) || !IsStorableName(valueName)) {
        return ERROR_INVALID_PARAMETER;
    }
    RegistryValue value;
    value.Type = type;
    if (size > 0) {
        value.Data.assign(data, data + size);
    }
    const std::string section = SectionPath(open.Root, open.Path);
    return StoreOf(open.Root)->Update([&](RegistryFile& file, bool& write) {
        // Another program removed the key since it was opened.
        if (!open.Path.empty() && !file.HasKey(section)) {
            return ERROR_KEY_DELETED;
        }
        // False when the same type and bytes are already there, which tells the store that nothing
        // needs writing.
        write = file.SetValue(section, valueName, std::move(value));
        return ERROR_SUCCESS;
    });
}

}  // namespace platform::registry
