/*
 * Tests reading a number from the start of a text, with cases from one parameter list, and
 * rounding doubles to 16-bit and 32-bit integers.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

#include "common/core/NumberText.h"

using common::NumberAtStart;
using common::RoundToInt16;
using common::RoundToInt32;

struct NumberCase {
    const char* text;
    double value;
};

// GoogleTest finds this overload by the argument's type; without it a failing case would be shown
// as the raw bytes of the struct.
inline void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class NumberAtStartTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberAtStartTest, ReadsTheLeadingNumber) {
    EXPECT_DOUBLE_EQ(NumberAtStart(GetParam().text), GetParam().value)
        << '"' << GetParam().text << '"';
}

// Blanks are skipped even between digits, so "1 2" gives 12. D works like e, so "2D1" is 2 times
// 10, and an exponent without digits is dropped: "1e" gives 1. Reading "0x10" stops at the x.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberAtStartTest,
    ::testing::Values(NumberCase{"12", 12}, NumberCase{" 9", 9}, NumberCase{"9 ", 9},
                      NumberCase{"1 2", 12}, NumberCase{"09", 9}, NumberCase{"ab", 0},
                      NumberCase{"", 0}, NumberCase{"  ", 0}, NumberCase{"7x", 7},
                      NumberCase{"-3", -3}, NumberCase{"+4", 4}, NumberCase{"--1", 0},
                      NumberCase{"2.5", 2.5}, NumberCase{".5", 0.5}, NumberCase{".", 0},
                      NumberCase{"1e2", 100}, NumberCase{"1e", 1}, NumberCase{"2D1", 20},
                      NumberCase{"inf", 0}, NumberCase{"0x10", 0}));

TEST(RoundToInteger, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(RoundToInt16(4.5), 4);
    EXPECT_EQ(RoundToInt16(5.5), 6);
    EXPECT_EQ(RoundToInt16(-4.5), -4);
    EXPECT_EQ(RoundToInt16(0.5), 0);
    EXPECT_EQ(RoundToInt16(4.51), 5);
    EXPECT_EQ(RoundToInt32(9791.5), 9792);
    EXPECT_EQ(RoundToInt32(9792.5), 9792);
}

TEST(RoundToInteger, ClampsToTheRangeAndTakesNaNAsZero) {
    EXPECT_EQ(RoundToInt16(40000), 32767);
    EXPECT_EQ(RoundToInt16(-40000), -32768);
    // NaN compares false with both limits, so clamping alone would not catch it.
    EXPECT_EQ(RoundToInt16(std::nan("")), 0);
    EXPECT_EQ(RoundToInt32(1e12), std::numeric_limits<std::int32_t>::max());
}
