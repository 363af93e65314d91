#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace common {

struct Rgb {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The installation's style code for the header title, taken apart.
struct TitleStyle {
    std::optional<std::string> Family;  // none: the designed font stays
    bool Bold = false;
    bool Italic = false;
    std::int16_t Size = 0;  // points; only a size above 0 is applied
    std::int16_t TitleColour = 0;
    std::int16_t SystemColour = 0;
};

// None for a code shorter than 8 characters: the header then stays as designed.
std::optional<TitleStyle> ParseTitleStyle(const std::string& code);

// The standard 16-colour palette; none outside 0 to 15.
std::optional<Rgb> PaletteColour(int number);

}  // namespace common
