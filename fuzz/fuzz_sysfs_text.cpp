// The texts the hidraw backend reads from sysfs: class entry names, hex
// attributes, product names written as UTF-16LE into a buffer of any size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/Require.h"
#include "platform/hid/HidrawText.h"

namespace hidraw = platform::hid::hidraw;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte sizes the product string's buffer; the rest is the text.
    const std::size_t length = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    if (const auto number = hidraw::NodeNumber(text)) {
        Require(text == "hidraw" + std::to_string(*number),
                "a node name is accepted only as the kernel writes it");
    }
    hidraw::ParseHex16(text);

    const std::string_view value = hidraw::AttributeValue(text);
    Require(text.substr(0, value.size()) == value && text.size() - value.size() <= 1,
            "only one trailing newline is dropped");

    std::vector<std::uint8_t> buffer(length + 2, 0xee);  // two guard bytes past the end
    const bool written = hidraw::EncodeUtf16Le(value, buffer.data(), length);
    Require(written == (length >= 2), "a buffer with room for the NUL is written");
    Require(buffer[length] == 0xee && buffer[length + 1] == 0xee, "nothing written past the end");
    if (written) {
        bool terminated = false;
        for (std::size_t i = 0; i + 1 < length && !terminated; i += 2) {
            terminated = buffer[i] == 0 && buffer[i + 1] == 0;
        }
        Require(terminated, "the units end with a NUL inside the buffer");
    }
    return 0;
}
