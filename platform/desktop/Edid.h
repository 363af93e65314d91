#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform::desktop {

// What a monitor's EDID says of it that the programs use.
struct Edid {
    std::string Vendor;  // the PNP id, three capital letters
    std::uint16_t Product = 0;
    std::uint32_t Serial = 0;
    // The picture's physical size; 0 when the monitor gives none (a projector).
    int WidthMm = 0;
    int HeightMm = 0;
    bool operator==(const Edid&) const = default;
};

// The base block of an EDID (128 bytes; extension blocks after it are
// ignored). Nothing for a blob that is short, lacks the header, fails its
// checksum or names no vendor: a monitor is better unknown than misnamed.
std::optional<Edid> ParseEdid(std::span<const std::uint8_t> blob);

}  // namespace platform::desktop
