/*
 * Checks how ParseTitleStyle turns an eight-character code into a font and two colour numbers, and
 * how PaletteColour maps such a number to RGB. One table of codes feeds both the parameterised
 * test and a second run under a decimal comma, through the shared ExpectStyle. The parser passes
 * on colour numbers outside the palette, such as -1 or 99; PaletteColour is what turns away
 * numbers outside 0 to 15.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>
#include <vector>

#include "common/core/TitleStyle.h"
#include "support/CommaDecimalLocale.h"

using common::PaletteColour;
using common::ParseTitleStyle;
using common::Rgb;
using common::TitleStyle;

struct StyleCase {
    const char* code;
    std::optional<std::string> family;
    bool bold;
    bool italic;
    int size;
    int titleColour;
    int systemColour;
};

inline void PrintTo(const StyleCase& c, std::ostream* os) {
    *os << '"' << c.code << '"';
}

class ParseTitleStyleTest : public ::testing::TestWithParam<StyleCase> {};

void ExpectStyle(const StyleCase& c) {
    const std::optional<TitleStyle> style = ParseTitleStyle(c.code);
    // Stops before an empty style is dereferenced. ASSERT leaves only this function, so the locale
    // loop goes on with the next code.
    ASSERT_TRUE(style.has_value()) << c.code;
    EXPECT_EQ(style->Family, c.family) << c.code;
    EXPECT_EQ(style->Bold, c.bold) << c.code;
    EXPECT_EQ(style->Italic, c.italic) << c.code;
    EXPECT_EQ(style->Size, c.size) << c.code;
    EXPECT_EQ(style->TitleColour, c.titleColour) << c.code;
    EXPECT_EQ(style->SystemColour, c.systemColour) << c.code;
}

TEST_P(ParseTitleStyleTest, ReadsEachFieldByPosition) {
    ExpectStyle(GetParam());
}

// "13200912" splits into 1, 3, 20, 09, 12: family, style, size, title colour, system colour. Style
// 1 is bold, 2 italic, 3 both; an unknown family gives nullopt. The last code is written as two
// literals because the hex escape would otherwise take in the digits after it.
const std::vector<StyleCase> Codes = {
    StyleCase{"13200912", "Times New Roman", true, true, 20, 9, 12},
    StyleCase{"20000000", "Arial", false, false, 0, 0, 0},
    StyleCase{"31240000", std::nullopt, true, false, 24, 0, 0},
    StyleCase{"02100000", std::nullopt, false, true, 10, 0, 0},
    StyleCase{"1 2 9 12", "Times New Roman", false, false, 2, 9, 12},  // spaces ignored
    StyleCase{"14 9 9 9", "Times New Roman", false, false, 9, 9, 9},   // 4 is no style
    StyleCase{"1xab!!zz", "Times New Roman", false, false, 0, 0, 0},   // letters read 0
    StyleCase{"1016-1 7", "Times New Roman", false, false, 16, -1, 7},
    StyleCase{"10201699", "Times New Roman", false, false, 20, 16, 99},
    StyleCase{"132009.5", "Times New Roman", true, true, 20, 9, 0},   // .5 rounds to even 0
    StyleCase{"1 .9.9.9", "Times New Roman", false, false, 1, 1, 1},  // .9 rounds to 1
    StyleCase{"13200912 and more", "Times New Roman", true, true, 20, 9, 12},
    // Characters, not bytes: "é" is one position.
    StyleCase{"\xC3\xA9"
              "3200912",
              std::nullopt, true, true, 20, 9, 12}};

INSTANTIATE_TEST_SUITE_P(Codes, ParseTitleStyleTest, ::testing::ValuesIn(Codes));

// The codes are written with a decimal point wherever the desktop runs.
TEST(ParseTitleStyle, EveryCodeReadsTheSameUnderADecimalComma) {
    // Matters for codes such as "1 .9.9.9": a number reader that obeys this locale would stop at
    // the point and give 0 instead of 1.
    const CommaDecimalLocale comma;
    if (!comma.Active()) {
        GTEST_SKIP() << comma.Why();
    }
    for (const StyleCase& c : Codes) {
        ExpectStyle(c);
    }
}

TEST(ParseTitleStyle, ShorterThanEightCharactersLeavesTheDesign) {
    EXPECT_FALSE(ParseTitleStyle("1320091").has_value());
    EXPECT_FALSE(ParseTitleStyle("").has_value());
    EXPECT_FALSE(ParseTitleStyle("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9").has_value());  // 8 bytes
}

// Apart from the greys 7 and 8, the entries checked add up from 1 blue, 2 green, 4 red and 8
// bright: 12 = 8 + 4 is full red, 6 = 4 + 2 is half red and half green.
TEST(PaletteColour, HoldsTheSixteenColoursOnly) {
    EXPECT_EQ(PaletteColour(0), (Rgb{0, 0, 0}));
    EXPECT_EQ(PaletteColour(1), (Rgb{0, 0, 128}));
    EXPECT_EQ(PaletteColour(6), (Rgb{128, 128, 0}));
    EXPECT_EQ(PaletteColour(7), (Rgb{192, 192, 192}));
    EXPECT_EQ(PaletteColour(8), (Rgb{128, 128, 128}));
    EXPECT_EQ(PaletteColour(9), (Rgb{0, 0, 255}));
    EXPECT_EQ(PaletteColour(12), (Rgb{255, 0, 0}));
    EXPECT_EQ(PaletteColour(14), (Rgb{255, 255, 0}));
    EXPECT_EQ(PaletteColour(15), (Rgb{255, 255, 255}));
    EXPECT_FALSE(PaletteColour(16).has_value());
    EXPECT_FALSE(PaletteColour(-1).has_value());
}
