// Reading the multiplier text: the number grammar, correct rounding, out-of-range values, view bounds and locale independence.
#include "calc/multiplier.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "exact_decimal.h"
#include "tests/calc/comma_locale.h"

namespace {

std::uint32_t bits_of(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Compares bit patterns, so +0 and -0 differ (a -0 multiplier shows "-0.00").
#define EXPECT_SAME_FLOAT(actual, expected)                                                    \
    EXPECT_EQ(bits_of(actual), bits_of(expected)) << "actual " << std::hexfloat << (actual)    \
                                                  << ", expected " << (expected) << std::defaultfloat

constexpr float inf = std::numeric_limits<float>::infinity();

struct ReadCase {
    std::string text;
    float value;
};

std::ostream& operator<<(std::ostream& os, const ReadCase& c) {
    os << '"';
    for (const char ch : c.text.substr(0, 60)) {
        if (ch >= ' ' && ch <= '~') os << ch;
        else os << "\\x" << std::hex << (static_cast<unsigned>(ch) & 0xffu) << std::dec;
    }
    return os << (c.text.size() > 60 ? "...\"" : "\"");
}

// 1 + 2^-24 + 2^-53: halfway between two doubles, whose even one is the float
// halfway point 1 + 2^-24, which in turn goes to the even float 1.
const std::string double_halfway = "1.00000005960464488641292746251565404236316680908203125";

const ReadCase read_cases[] = {
    // Plain numbers, signs and the point.
    {"1", 1.0f},
    {"2.5", 2.5f},
    {"+3", 3.0f},
    {"-1", -1.0f},
    {".5", 0.5f},
    {"5.", 5.0f},
    {"-.5", -0.5f},
    {"+.5", 0.5f},
    {"00012", 12.0f},
    {"1.1", 1.10000002384185791015625f},
    {"0.1", 0.100000001490116119384765625f},
    {"1.2.3", 1.2000000476837158203125f},
    // Leading white space of the classic locale; nothing else is skipped.
    {" \t\n\v\f\r7", 7.0f},
    {"\t-7", -7.0f},
    {"7 ", 7.0f},
    {"- 7", 0.0f},
    {"+-7", 0.0f},
    {"--7", 0.0f},
    // The exponent counts only when a digit follows it.
    {"1e", 1.0f},
    {"1e+", 1.0f},
    {"1e-", 1.0f},
    {"1E2", 100.0f},
    {"1e+02", 100.0f},
    {"1.5e-3", 0.00150000001303851604461669921875f},
    {"2.5e1x", 25.0f},
    {"1e5.5", 100000.0f},
    {"5.e1", 50.0f},
    {".5e1", 5.0f},
    {"1e 5", 1.0f},
    // Reading stops at the first misfit.
    {"12abc", 12.0f},
    {"1,5", 1.0f},
    {"1 2", 1.0f},
    {"1_000", 1.0f},
    // No number at all reads +0; "-0" is a number and keeps its sign.
    {"", 0.0f},
    {"-", 0.0f},
    {"+", 0.0f},
    {".", 0.0f},
    {"+.", 0.0f},
    {"-.", 0.0f},
    {" ", 0.0f},
    {"e5", 0.0f},
    {".e5", 0.0f},
    {"abc", 0.0f},
    {"\x80\xff", 0.0f},
    {"-0", -0.0f},
    {"0", 0.0f},
    // No hexadecimal and no special words.
    {"0x10", 0.0f},
    {"0X10", 0.0f},
    {"0x1p3", 0.0f},
    {"-0x10", -0.0f},
    {"inf", 0.0f},
    {"INF", 0.0f},
    {"-inf", 0.0f},
    {"infinity", 0.0f},
    {"nan", 0.0f},
    {"NaN", 0.0f},
    {"nan(1)", 0.0f},
    // Beyond the double range: the infinity of its sign, or zero.
    {"1e400", inf},
    {"-1e400", -inf},
    {"1e-400", 0.0f},
    {"-1e-400", -0.0f},
    {"1e99999999999999999999", inf},
    {"-1e99999999999999999999", -inf},
    {"123e-99999999999999999999", 0.0f},
    {"1e18446744073709551616", inf},  // exponents past every integer type
    {"1e-18446744073709551616", 0.0f},
    {"1e-9223372036854775809", 0.0f},
    {"1e2500000000", inf},  // exponents beyond a 32-bit long
    {"1e-2500000000", 0.0f},
    {"-25e2500000000", -inf},
    {"0.0000000001e-2147483648", 0.0f},
    {"1" + std::string(3000, '0') + "e-2500000000", 0.0f},
    {"0e99999999999999999999", 0.0f},
    {"-0e99999999999999999999", -0.0f},
    {"1" + std::string(400, '0'), inf},
    {"0." + std::string(400, '0') + "1", 0.0f},
    // Digits and exponent that cancel out stay in range.
    {"0." + std::string(399, '0') + "1e400", 1.0f},
    {"1" + std::string(400, '0') + "e-400", 1.0f},
    // Beyond the float range but inside the double range: stored as infinity.
    {"3.4028235e38", std::numeric_limits<float>::max()},
    {"3.5e38", inf},
    {"-3.5e38", -inf},
    {"1e-45", std::numeric_limits<float>::denorm_min()},
    {"1e-46", 0.0f},
    {"-1e-320", -0.0f},
    // Correctly rounded to a double first, then stored: the exact halfway
    // decimal goes to 1, while rounding it straight to a float would not.
    {double_halfway, 1.0f},
    {double_halfway + std::string(600, '0') + "1", 1.00000011920928955078125f},
    {"1.000000059604644886412927462515654042363166809082031249" + std::string(600, '9'), 1.0f},
    {"0.333333333333333333333333333333333333333333333333333333333333333333333333", 1.0f / 3.0f},
    // A double tie decided by digits past the 800th significant one.
    {double_halfway + std::string(900, '0') + "1", 1.00000011920928955078125f},
    {double_halfway + std::string(900, '0'), 1.0f},
    // The ends of the ranges: the smallest subnormal double and half of it.
    {"4.9406564584124654e-324", 0.0f},
    {"1.7976931348623157e308", inf},
    {"1.1754943508222875e-38", std::numeric_limits<float>::min()},
    {"1.4012984643e-45", std::numeric_limits<float>::denorm_min()},
    {"7.006492321624085e-46", 0.0f},  // just below half the smallest float: down to 0
    {"7.0064923216240862e-46", std::numeric_limits<float>::denorm_min()},
};

class ReadMultiplierTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadMultiplierTest, Value) {
    const ReadCase& c = GetParam();
    EXPECT_SAME_FLOAT(calc::read_multiplier(c.text), c.value);
}

INSTANTIATE_TEST_SUITE_P(Grammar, ReadMultiplierTest, testing::ValuesIn(read_cases));

// Reading stops at the end of the view, whatever lies behind it.
TEST(ReadMultiplier, StopsAtTheEndOfTheView) {
    struct Case {
        std::string_view text;
        float value;
    };
    const Case cases[] = {
        {std::string_view("12345", 2), 12.0f},
        {std::string_view("1e5", 2), 1.0f},
        {std::string_view("1e+5", 3), 1.0f},
        {std::string_view("2.5", 2), 2.0f},
        {std::string_view("-1", 1), 0.0f},
        {std::string_view("7", 0), 0.0f},
        {std::string_view("  9", 2), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_SAME_FLOAT(calc::read_multiplier(c.text), c.value);
    }

    // Texts that fill their allocation exactly, with no terminator after them:
    // a memory checker flags any read past the end.
    for (const std::string_view text : {"42.5", "1e7", "3e", "-", "1.", "0x"}) {
        SCOPED_TRACE(std::string(text));
        const std::unique_ptr<char[]> buffer(new char[text.size()]);
        std::memcpy(buffer.get(), text.data(), text.size());
        const float from_buffer = calc::read_multiplier(std::string_view(buffer.get(), text.size()));
        EXPECT_SAME_FLOAT(from_buffer, calc::read_multiplier(std::string(text)));
    }
}

// Without hexadecimal and without letters other than the exponent mark, the C
// library's strtod in the classic locale reads exactly the same grammar, and
// rounds correctly: an oracle for random texts.
TEST(ReadMultiplier, MatchesStrtodOnRandomTexts) {
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    std::mt19937_64 rng(0x3e7);
    const std::string alphabet = "0123456789012345678901234567890123456789..++--eeEE  \t\n,;";
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 14);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> exponent(-60, 60);
    long mismatches = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        if (kind(rng) == 0) {
            // Long mantissas with a large exponent: rounding and range.
            text = "-";
            for (int n = length(rng) * 4; n >= 0; --n) text += static_cast<char>('0' + digit(rng));
            text += ".";
            for (int n = length(rng) * 4; n >= 0; --n) text += static_cast<char>('0' + digit(rng));
            text += "e" + std::to_string(exponent(rng) * 7);
            text.erase(0, static_cast<std::size_t>(digit(rng) % 2));
        } else {
            for (int n = length(rng); n > 0; --n) text += alphabet[letter(rng)];
        }
        // glibc's strtod rounds correctly in integers; the float is the reference's own rounding.
        // Where no number starts, C gives a plain zero; MinGW's strtod keeps a leading minus sign.
        char* end = nullptr;
        double parsed = std::strtod(text.c_str(), &end);
        if (end == text.c_str()) parsed = 0.0;
        const float want = reference::float_of(
            reference::rounded(reference::exact_of(parsed), reference::Precision::binary32));
        const float got = calc::read_multiplier(text);
        if (bits_of(got) != bits_of(want) && ++mismatches <= 20) {
            ADD_FAILURE() << ReadCase{text, want} << ": got " << std::hexfloat << got << ", strtod gives " << want;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

using CommaLocaleMultiplier = CommaLocale;

TEST_F(CommaLocaleMultiplier, PointIsTheOnlyDecimalPoint) {
    EXPECT_SAME_FLOAT(calc::read_multiplier("1.5"), 1.5f);
    EXPECT_SAME_FLOAT(calc::read_multiplier("1,5"), 1.0f);
    EXPECT_SAME_FLOAT(calc::read_multiplier("1.1"), 1.10000002384185791015625f);
    EXPECT_SAME_FLOAT(calc::read_multiplier("-2.5e1x"), -25.0f);
    EXPECT_SAME_FLOAT(calc::read_multiplier(",5"), 0.0f);
}

}  // namespace
