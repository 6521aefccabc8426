// Result texts: prefix steps, unit words, the two-stage rounding, infinities and locale independence.
#include "calc/format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

#include "calc/units.h"
#include "tests/calc/comma_locale.h"

namespace {

using calc::Units;

float from_bits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

const char* units_name(Units u) {
    switch (u) {
    case Units::binary_bytes: return "binary";
    case Units::decimal_bytes: return "decimal";
    case Units::bits: return "bits";
    }
    return "?";
}

struct FormatCase {
    float quantity;
    Units units;
    const char* text;
};

std::ostream& operator<<(std::ostream& os, const FormatCase& c) {
    return os << std::hexfloat << c.quantity << std::defaultfloat << " (" << c.quantity << ") "
              << units_name(c.units) << " -> \"" << c.text << '"';
}

constexpr float flt_max = std::numeric_limits<float>::max();
constexpr float inf = std::numeric_limits<float>::infinity();

const FormatCase format_cases[] = {
    // Zero in every mode; an unprefixed binary text ends in iBytes.
    {0.0f, Units::decimal_bytes, "0.00 Bytes"},
    {0.0f, Units::binary_bytes, "0.00 iBytes"},
    {0.0f, Units::bits, "0.00 bits"},
    // A quantity equal to a power takes the step below it.
    {1000.0f, Units::decimal_bytes, "1000.00 Bytes"},
    {1001.0f, Units::decimal_bytes, "1.00 KBytes"},
    {1024.0f, Units::binary_bytes, "1024.00 iBytes"},
    {1025.0f, Units::binary_bytes, "1.00 KiBytes"},
    {1000000.0f, Units::decimal_bytes, "1000.00 KBytes"},
    {1e9f, Units::decimal_bytes, "1000.00 MBytes"},
    {1099511627776.0f, Units::binary_bytes, "1024.00 GiBytes"},       // 2^40
    {1152921504606846976.0f, Units::binary_bytes, "1024.00 PiBytes"},  // 2^60
    {1e12f, Units::decimal_bytes, "1000.00 GBytes"},  // the nearest float is below 10^12
    // Exact halves go up, in both stages.
    {1152.0f, Units::binary_bytes, "1.13 KiBytes"},
    {3125000.0f, Units::decimal_bytes, "3.13 MBytes"},
    {2375000.0f, Units::decimal_bytes, "2.38 MBytes"},
    {1125.0f, Units::decimal_bytes, "1.13 KBytes"},
    {0.125f, Units::decimal_bytes, "0.13 Bytes"},
    {-0.125f, Units::decimal_bytes, "-0.13 Bytes"},
    // Not halves: the double quotient of 1005 / 1000 is below 1.005.
    {1005.0f, Units::decimal_bytes, "1.00 KBytes"},
    {999.995f, Units::decimal_bytes, "999.99 Bytes"},  // the float is 999.9949951171875
    {0.995f, Units::bits, "1.00 bits"},                // the float is 0.995000004768...
    {0.005f, Units::decimal_bytes, "0.00 Bytes"},      // the float is 0.004999999888...
    // A carry through the integer part.
    {999999.9375f, Units::decimal_bytes, "1000.00 KBytes"},
    {192000.0f, Units::decimal_bytes, "192.00 KBytes"},
    {192000.0f, Units::binary_bytes, "187.50 KiBytes"},
    {1536000.0f, Units::bits, "1.54 Mbits"},
    {20974204.0f, Units::decimal_bytes, "20.97 MBytes"},
    {20974204.0f, Units::binary_bytes, "20.00 MiBytes"},
    {76198330368.0f, Units::decimal_bytes, "76.20 GBytes"},
    // The E step has no ceiling.
    {1180591620717411303424.0f, Units::binary_bytes, "1024.00 EiBytes"},  // 2^70
    {flt_max, Units::decimal_bytes, "340282346638528870000.00 EBytes"},
    {flt_max, Units::bits, "340282346638528870000.00 Ebits"},
    // The 17-digit cut decides the hundredths: 22202270847858.71484375 is cut
    // to 22202270847858.715, which then rounds up; 1627315664284512.25 keeps
    // 17 digits, 1627315664284512.3, and prints a 0 after them.
    {from_bits(0x738c1db4), Units::decimal_bytes, "22202270847858.72 EBytes"},
    {from_bits(0x76a07739), Units::decimal_bytes, "1627315664284512.30 EBytes"},
    // Negatives are never scaled; the most negative float is the longest text.
    {-5.0f, Units::decimal_bytes, "-5.00 Bytes"},
    {-2000000.0f, Units::binary_bytes, "-2000000.00 iBytes"},
    {-flt_max, Units::decimal_bytes, "-340282346638528860000000000000000000000.00 Bytes"},
    // A negative zero and a negative value too small to show keep their sign, as printf does.
    {-0.0f, Units::decimal_bytes, "-0.00 Bytes"},
    {-std::numeric_limits<float>::denorm_min(), Units::decimal_bytes, "-0.00 Bytes"},
    {std::numeric_limits<float>::denorm_min(), Units::binary_bytes, "0.00 iBytes"},
    // Infinities: the positive one takes the E step, the negative one no prefix.
    {inf, Units::decimal_bytes, "inf EBytes"},
    {inf, Units::binary_bytes, "inf EiBytes"},
    {inf, Units::bits, "inf Ebits"},
    {-inf, Units::decimal_bytes, "-inf Bytes"},
    {-inf, Units::binary_bytes, "-inf iBytes"},
    {-inf, Units::bits, "-inf bits"},
    // Every NaN reads the same on every target, whatever its sign and payload.
    {from_bits(0x7fc00000u), Units::decimal_bytes, "nan Bytes"},
    {from_bits(0xffc00000u), Units::binary_bytes, "nan iBytes"},  // x86's default NaN, sign set
    {from_bits(0x7f800001u), Units::bits, "nan bits"},            // signalling
    {from_bits(0xff812345u), Units::decimal_bytes, "nan Bytes"},
    // The correctly rounded double quotient: an x87 unit that rounds the
    // quotient to 64 bits and then to 53 gives 2026412368184637.50 here.
    {from_bits(0x76c7d1d7u), Units::decimal_bytes, "2026412368184637.80 EBytes"},
};

class FormatQuantityTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatQuantityTest, Text) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(calc::format_quantity(c.quantity, c.units), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatQuantityTest, testing::ValuesIn(format_cases));

TEST(FormatQuantity, EveryPrefixAndUnitWord) {
    struct Case {
        float quantity;
        const char* decimal;
        const char* binary;
        const char* bits;
    };
    const Case cases[] = {
        {1.5f, "1.50 Bytes", "1.50 iBytes", "1.50 bits"},
        {1536.0f, "1.54 KBytes", "1.50 KiBytes", "1.54 Kbits"},
        {1.5e6f, "1.50 MBytes", "1.43 MiBytes", "1.50 Mbits"},
        {1.5e9f, "1.50 GBytes", "1.40 GiBytes", "1.50 Gbits"},
        {1649267441664.0f, "1.65 TBytes", "1.50 TiBytes", "1.65 Tbits"},      // 1.5 * 2^40
        {1688849860263936.0f, "1.69 PBytes", "1.50 PiBytes", "1.69 Pbits"},   // 1.5 * 2^50
        {1729382256910270464.0f, "1.73 EBytes", "1.50 EiBytes", "1.73 Ebits"},  // 1.5 * 2^60
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        EXPECT_EQ(calc::format_quantity(c.quantity, Units::decimal_bytes), c.decimal);
        EXPECT_EQ(calc::format_quantity(c.quantity, Units::binary_bytes), c.binary);
        EXPECT_EQ(calc::format_quantity(c.quantity, Units::bits), c.bits);
    }
}

TEST(UnitsFromRow, RowsOutsideTheTableMeanDecimalBytes) {
    EXPECT_EQ(calc::units_from_row(0), Units::binary_bytes);
    EXPECT_EQ(calc::units_from_row(1), Units::decimal_bytes);
    EXPECT_EQ(calc::units_from_row(2), Units::bits);
    EXPECT_EQ(calc::units_from_row(-1), Units::decimal_bytes);
    EXPECT_EQ(calc::units_from_row(3), Units::decimal_bytes);
}

using CommaLocaleFormat = CommaLocale;

TEST_F(CommaLocaleFormat, PointStaysAPoint) {
    EXPECT_EQ(calc::format_quantity(20974204.0f, Units::decimal_bytes), "20.97 MBytes");
    EXPECT_EQ(calc::format_quantity(192000.0f, Units::binary_bytes), "187.50 KiBytes");
    EXPECT_EQ(calc::format_quantity(-76198330368.0f, Units::decimal_bytes), "-76198330368.00 Bytes");
    EXPECT_EQ(calc::format_quantity(flt_max, Units::decimal_bytes), "340282346638528870000.00 EBytes");
}

}  // namespace
