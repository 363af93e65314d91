/*
 * Checks that SwapValues exchanges two variables in place, for 16-bit integers of opposite sign
 * and for strings of different length.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/core/SwapValues.h"

TEST(SwapValues, ExchangesValuesOfOneType) {
    std::int16_t a = -5;
    std::int16_t b = 1023;
    common::SwapValues(a, b);
    EXPECT_EQ(a, 1023);
    EXPECT_EQ(b, -5);

    std::string x = "left";
    std::string y = "right";
    common::SwapValues(x, y);
    EXPECT_EQ(x, "right");
    EXPECT_EQ(y, "left");
}
