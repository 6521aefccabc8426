// Big unsigned integers against decimal values worked out independently.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "calc/exact/big_unsigned.h"

namespace {

using calc::BigUnsigned;

// Multiplies 1 by 7 n times, so n = 0 gives 1. The product changes x in place, and the result is
// the subtrahend of the 10^30 - 7^30 row.
BigUnsigned pow7(unsigned n) {
    BigUnsigned x(1);
    for (unsigned i = 0; i < n; ++i) x.multiply(7);
    return x;
}

TEST(BigUnsigned, ArithmeticMatchesIndependentDecimals) {
    struct Case {
        const char* name;
        BigUnsigned value;
        const char* decimal;
    };
    const std::uint64_t max64 = ~std::uint64_t{0};
    const Case cases[] = {
        {"zero", BigUnsigned(), "0"},
        {"zero shifted", BigUnsigned().shift_left(100), "0"},
        {"2^200", BigUnsigned(1).shift_left(200),
         "1606938044258990275541962092341162602522202993782792835301376"},
        {"3 * 5^100", BigUnsigned(3).multiply_pow5(100),
         "23665827156630354162351856958483586890196193053270690143108367919921875"},
        {"(2^64-1)^2 * 12345", BigUnsigned(max64).multiply(BigUnsigned(max64)).multiply(12345u),
         "4200785819638985330999909417565289741037625"},
        {"10^30 - 7^30", BigUnsigned(1).multiply_pow10(30).subtract(pow7(30)), "999977460659709307741912136751"},
        {"carry through limbs", BigUnsigned(max64).add(1u), "18446744073709551616"},
        {"decimal chunk with inner zeros", BigUnsigned(1000000000000000001u), "1000000000000000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.to_decimal(), c.decimal);
    }
}

TEST(BigUnsigned, BitsAndOrder) {
    // 0b1011 has bits 0, 1 and 3 set, so after the shift the highest is 73 and the length is 73 +
    // 1 = 74. Zero has length 0.
    const BigUnsigned x = BigUnsigned(0b1011).shift_left(70);  // bits 70, 71, 73
    EXPECT_EQ(x.bit_length(), 74u);
    EXPECT_TRUE(x.bit(70));
    EXPECT_FALSE(x.bit(72));
    EXPECT_TRUE(x.bit(73));
    EXPECT_FALSE(x.bit(500));
    // The bound itself is left out: the lowest set bit is 70, so nothing lies below 70 and
    // something lies below 71.
    EXPECT_FALSE(x.any_bit_below(70));
    EXPECT_TRUE(x.any_bit_below(71));
    EXPECT_EQ(x.bits_from(70), 0b1011u);
    EXPECT_EQ(BigUnsigned().bit_length(), 0u);

    BigUnsigned remainder_source(1234567891011u);
    // divide leaves the quotient in the number and returns the remainder: 1234567891011 =
    // 1234567891 x 1000 + 11.
    EXPECT_EQ(remainder_source.divide(1000u), 11u);
    EXPECT_EQ(remainder_source.to_decimal(), "1234567891");

    // 2^64 needs 65 bits, one more than a 64-bit word holds. These comparisons fail if only the
    // low words are compared, because the low 64 bits of 2^64 are all zero.
    EXPECT_TRUE(BigUnsigned(5) < BigUnsigned(1).shift_left(64));
    EXPECT_FALSE(BigUnsigned(1).shift_left(64) < BigUnsigned(~std::uint64_t{0}));
    EXPECT_TRUE(BigUnsigned(1).shift_left(64) <= BigUnsigned(~std::uint64_t{0}).add(1u));
    EXPECT_EQ(compare(BigUnsigned(7), BigUnsigned(7)), 0);
}

}  // namespace
