/*
 * Checks trimming with a set of blanks chosen by the caller. One table runs each text through the
 * left, right and two-sided forms; a second test compares addresses, since the result must point
 * into the text passed in.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/files/Trim.h"

using namespace platform::files;

TEST(Trim, TakesTheBlanksGivenOffEitherEndAndNothingInside) {
    constexpr std::string_view Regedit = " \t";
    const struct Case {
        std::string_view text;
        // LineBlanks covers space, tab and carriage return but not newline, so "\r\nkey = 1\r"
        // keeps its newline.
        std::string_view blanks;
        std::string_view left, right, both;
    } cases[] = {
        {"", LineBlanks, "", "", ""},
        {" \t\r", LineBlanks, "", "", ""},
        {"a", LineBlanks, "a", "a", "a"},
        {" \ta b\t\r", LineBlanks, "a b\t\r", " \ta b", "a b"},
        {"\r\nkey = 1\r", LineBlanks, "\nkey = 1\r", "\r\nkey = 1", "\nkey = 1"},
        {"\v\fx\f", LineBlanks, "\v\fx\f", "\v\fx\f", "\v\fx\f"},
        {"\v\fx\f", " \t\n\v\f\r", "x\f", "\v\fx", "x"},
        {" [key]\r", Regedit, "[key]\r", " [key]\r", "[key]\r"},
        {"0416\n \n", "\n ", "0416\n \n", "0416", "0416"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(TrimLeft(c.text, c.blanks), c.left);
        EXPECT_EQ(TrimRight(c.text, c.blanks), c.right);
        EXPECT_EQ(Trim(c.text, c.blanks), c.both);
    }
}

// A caller may measure where the trimmed part starts in the text.
TEST(Trim, WhatIsLeftIsAPartOfTheTextEvenWhenEmpty) {
    const std::string text = "  \t ";
    // Four blanks trimmed from the left leave an empty view at offset 4; from the right, one at
    // offset 0.
    EXPECT_EQ(TrimLeft(text).data(), text.data() + text.size());
    EXPECT_EQ(TrimRight(text).data(), text.data());
    const std::string word = " \tword ";
    EXPECT_EQ(Trim(word).data(), word.data() + 2);
    EXPECT_EQ(Trim(word), "word");
}
