#include "platform/desktop/Edid.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace platform::desktop {
namespace {

constexpr std::size_t BlockLength = 128;
constexpr std::array<std::uint8_t, 8> Header = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00};
constexpr std::size_t FirstDescriptor = 54;

}  // namespace

std::optional<Edid> ParseEdid(std::span<const std::uint8_t> blob) {
    if (blob.size() < BlockLength) {
        return std::nullopt;
    }
    const auto block = blob.first(BlockLength);
    if (!std::equal(Header.begin(), Header.end(), block.begin())) {
        return std::nullopt;
    }
    if (std::accumulate(block.begin(), block.end(), 0u) % 256 != 0) {
        return std::nullopt;
    }
    Edid edid;
    // Three letters of five bits each, 1 for 'A', big-endian.
    const unsigned letters = static_cast<unsigned>(block[8]) << 8 | block[9];
    for (const int shift : {10, 5, 0}) {
        const unsigned letter = (letters >> shift) & 0x1fu;
        if (letter < 1 || letter > 26) {
            return std::nullopt;
        }
        edid.Vendor += static_cast<char>('A' + letter - 1);
    }
    edid.Product = static_cast<std::uint16_t>(block[10] | block[11] << 8);
    edid.Serial =
        static_cast<std::uint32_t>(block[12]) | static_cast<std::uint32_t>(block[13]) << 8 |
        static_cast<std::uint32_t>(block[14]) << 16 | static_cast<std::uint32_t>(block[15]) << 24;
    // The first detailed timing gives the size in millimetres; the basic
    // parameters only in centimetres, and one of them 0 means an aspect
    // ratio, not a size.
    const auto timing = block.subspan(FirstDescriptor, 18);
    const bool isTiming = timing[0] != 0 || timing[1] != 0;
    const int widthMm = timing[12] | (timing[14] & 0xf0) << 4;
    const int heightMm = timing[13] | (timing[14] & 0x0f) << 8;
    if (isTiming && widthMm > 0 && heightMm > 0) {
        edid.WidthMm = widthMm;
        edid.HeightMm = heightMm;
    } else if (block[21] != 0 && block[22] != 0) {
        edid.WidthMm = block[21] * 10;
        edid.HeightMm = block[22] * 10;
    }
    return edid;
}

}  // namespace platform::desktop
