// MulDiv rounds to the nearest integer and reports division by zero and
// overflow as -1.
#include <winbase.h>

#include <gtest/gtest.h>

TEST(MulDiv, RoundsAndRejects) {
    struct Case {
        int number, numerator, denominator, expected;
    } cases[] = {
        {12, 96, 72, 16},          // 12 points at 96 dpi
        {5, 1, 2, 3},              // halves round away from zero
        {-5, 1, 2, -3},
        {5, -1, 2, -3},
        {5, 1, -2, -3},
        {7, 1, 3, 2},
        {0x40000000, 4, 4, 0x40000000},  // the product does not overflow
        {0x40000000, 4, 1, -1},          // the result does
        {1, 1, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}
