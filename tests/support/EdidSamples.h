#pragma once

#include <cstdint>
#include <string>
#include <vector>

// EDID base blocks of two made-up monitors, checked with edid-decode.
namespace edid_samples {

inline std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// A 1920x1080 monitor of 598 x 336 mm (the first detailed timing) and
// 60 x 34 cm (the basic parameters), serial 16892841, as edid-decode reads it.
inline const std::vector<std::uint8_t> Gsm = FromHex(
    "00ffffffffffff001e6d7f5ba9c301010c1e0104a53c22780600000000000000000000000000010101010101"
    "01010101010101010101023a801871382d40582c450056502100001e00000010000000000000000000000000"
    "000000000010000000000000000000000000000000000010000000000000000000000000000000ab");
// No detailed timing, no serial, 52 x 32 cm.
inline const std::vector<std::uint8_t> Dell = FromHex(
    "00ffffffffffff0010aca4a0000000000c1e0104a53420780600000000000000000000000000010101010101"
    "0101010101010101010100000010000000000000000000000000000000000010000000000000000000000000"
    "00000000001000000000000000000000000000000000001000000000000000000000000000000010");

}  // namespace edid_samples
