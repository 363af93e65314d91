// The registry file reader on any bytes, and the writer on what it accepted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry/RegistryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto file = platform::registry::RegistryFile::Parse(text, &error)) {
        const std::string written = file->Serialise();
        (void)written;
    }
    return 0;
}
