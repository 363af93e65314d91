/*
 * Takes the header's style code apart by fixed character positions and maps colour numbers to RGB.
 * ParseTitleStyle passes its colour numbers on unchecked; PaletteColour is where those outside the
 * table are turned away.
 */
#include "common/core/TitleStyle.h"

#include <QString>
#include <array>

#include "common/core/NumberText.h"

namespace common {

namespace {

// Fields count characters, not bytes, so a vendor name in the code's
// neighbourhood cannot shift them.
std::int16_t Field(const QString& code, qsizetype from, qsizetype length) {
    // Positions count from 1 here, while mid counts from 0.
    return RoundToInt16(NumberAtStart(code.mid(from - 1, length).toStdString()));
}

}  // namespace

std::optional<TitleStyle> ParseTitleStyle(const std::string& code) {
    const QString text = QString::fromStdString(code);
    if (text.size() < 8) {
        return std::nullopt;
    }
    TitleStyle style;
    // Any other first character leaves Family empty.
    const QString font = text.mid(0, 1);
    if (font == QLatin1String("1")) {
        style.Family = "Times New Roman";
    } else if (font == QLatin1String("2")) {
        style.Family = "Arial";
    }
    // The code "23120415" gives Arial, bold and italic together, size 12, title colour 4 and
    // system colour 15.
    const std::int16_t s = Field(text, 2, 1);
    style.Bold = s == 1 || s == 3;
    style.Italic = s == 2 || s == 3;
    style.Size = Field(text, 3, 2);
    style.TitleColour = Field(text, 5, 2);
    style.SystemColour = Field(text, 7, 2);
    return style;
}

std::optional<Rgb> PaletteColour(int number) {
    static constexpr std::array<Rgb, 16> palette{{
        {0, 0, 0},
        {0, 0, 128},
        {0, 128, 0},
        {0, 128, 128},
        {128, 0, 0},
        {128, 0, 128},
        {128, 128, 0},
        {192, 192, 192},
        {128, 128, 128},
        {0, 0, 255},
        {0, 255, 0},
        {0, 255, 255},
        {255, 0, 0},
        {255, 0, 255},
        {255, 255, 0},
        {255, 255, 255},
    }};
    // Tested before the cast below, which would turn a negative number into a huge index.
    if (number < 0 || number >= static_cast<int>(palette.size())) {
        return std::nullopt;
    }
    return palette[static_cast<std::size_t>(number)];
}

}  // namespace common
