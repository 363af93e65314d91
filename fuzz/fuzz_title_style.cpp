// The installation's style code on any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/core/TitleStyle.h"
#include "fuzz/Require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string code(reinterpret_cast<const char*>(data), size);
    // Text that yields no style is a normal outcome; only accepted styles are checked further.
    if (const auto style = common::ParseTitleStyle(code)) {
        Require(!style->Family || *style->Family == "Times New Roman" || *style->Family == "Arial",
                "only the two designed families are named");
        // The results are dropped: the calls need only survive whatever colours the parser lets
        // through.
        common::PaletteColour(style->TitleColour);
        common::PaletteColour(style->SystemColour);
    }
    return 0;
}
