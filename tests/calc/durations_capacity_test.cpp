// Free durations and capacities: their forms, exact values, errors; whole seconds in words; exact decimals of doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "calc/exact/big_unsigned.h"
#include "calc/exact/exact_number.h"
#include "calc/reading/reading.h"
#include "calc/tables.h"
#include "exact_decimal.h"

namespace {

// Copies the eight bytes into an integer. Comparing these instead of the doubles tells 0.0 from
// -0.0, which compare equal as numbers.
std::uint64_t bits_of(double d) {
    std::uint64_t b = 0;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

struct DurationCase {
    const char* text;
    double seconds;
};

// The parameterised tests run under the name Durations/Durations, with the prefix of the
// instantiation in front, so they stay apart from the plain tests of the suite Durations below.
class Durations : public testing::TestWithParam<DurationCase> {};

TEST_P(Durations, ReadExactly) {
    const DurationCase& c = GetParam();
    const calc::Reading<double> r = calc::read_duration(c.text);
    ASSERT_TRUE(r.value.has_value()) << c.text << ": " << r.error;
    // Bit equality means that "0" has to read as positive zero and that every other text has to
    // give the nearest double, not one a last bit away.
    EXPECT_EQ(bits_of(*r.value), bits_of(c.seconds)) << c.text << " read " << *r.value;
}

// A number without a unit counts seconds, and digits may be absent on one side of the point. The
// tie is 2^53 + 1, halfway between the doubles ...992 and ...994: it goes to the even ...992, but
// the 1 in its 21st decimal place lifts it to ...994.
INSTANTIATE_TEST_SUITE_P(
    Durations, Durations,
    testing::Values(DurationCase{"90m", 5400}, DurationCase{"1h30m", 5400}, DurationCase{"5400s", 5400},
                    DurationCase{"5400", 5400}, DurationCase{"2d", 172800}, DurationCase{"1.5h", 5400},
                    DurationCase{"1d1h1m1s", 90061}, DurationCase{" 1h 30m ", 5400}, DurationCase{"1 h 30 m", 5400},
                    DurationCase{"0", 0}, DurationCase{"0s", 0}, DurationCase{"0.5s", 0.5},
                    DurationCase{"1.5", 1.5}, DurationCase{".5m", 30}, DurationCase{"2.m", 120},
                    DurationCase{"0.1s", 0.1}, DurationCase{"0.1h", 360},
                    // Exact: 1.1 h is 3960 s, though 1.1 x 3600 in doubles is 3960.0000000000005.
                    DurationCase{"1.1h", 3960}, DurationCase{"0.7m", 42},
                    // Ties to even, and a tie broken by a far digit.
                    DurationCase{"9007199254740993", 9007199254740992.0},
                    DurationCase{"9007199254740993.000000000000000000001", 9007199254740994.0},
                    DurationCase{"1.00000000000000000000000000001d", 86400}, DurationCase{"365d", 31536000}));

// Every duration of the time table, as seconds and in its own unit, is the row's value.
TEST(Durations, EqualTheTimeRows) {
    // Listed in the order of time_table, since the loop pairs them by index. The count is asserted
    // first so that a row added to the table cannot be read past the end of this array.
    const char* in_units[] = {"1s", "1m", "15m", "30m", "1h", "1d", "7d", "30d", "365d"};
    ASSERT_EQ(std::size(in_units), calc::time_table.size());
    for (std::size_t r = 0; r < calc::time_table.size(); ++r) {
        const double row = static_cast<double>(calc::time_table[r].value);
        // The cast to an integer makes to_string write plain digits, without the six decimals it
        // gives a floating-point value. The table's rows are whole seconds, so nothing is lost.
        const std::string whole = std::to_string(static_cast<long long>(calc::time_table[r].value));
        for (const std::string& text : {std::string(in_units[r]), whole, whole + "s"}) {
            SCOPED_TRACE(text);
            const calc::Reading<double> d = calc::read_duration(text);
            ASSERT_TRUE(d.value.has_value()) << d.error;
            EXPECT_EQ(bits_of(*d.value), bits_of(row));
        }
    }
}

// malformed separates two failures: true when the text does not have the form of a duration, false
// when it has the form but its value is not allowed, as with "-5".
struct DurationError {
    const char* text;
    bool malformed;
    const char* error;
};

class DurationErrors : public testing::TestWithParam<DurationError> {};

// Checks that there is no value, which kind of failure it is, and the message in full with the
// quoted input.
TEST_P(DurationErrors, SayWhy) {
    const DurationError& c = GetParam();
    const calc::Reading<double> r = calc::read_duration(c.text);
    EXPECT_FALSE(r.value.has_value()) << c.text;
    EXPECT_EQ(r.malformed, c.malformed) << c.text;
    EXPECT_EQ(r.error, c.error);
}

// The hint that ends the messages about form. The table below spells it out again in full, so a
// change of the wording has to be made in both places.
constexpr const char* form =
    "give a number with a unit s, m, h or d (a day is 86400 s), such as 90m, 1h30m, 5400s, 5400, 2d or 1.5h";

// A repeated unit and a wrong order have messages of their own, without the hint. In "1h30" the
// last number has no unit, which is allowed only when the number stands alone, as in "5400".
INSTANTIATE_TEST_SUITE_P(
    Durations, DurationErrors,
    testing::Values(DurationError{"", true, "duration \"\": empty; give a number with a unit s, m, h or d (a day is "
                                            "86400 s), such as 90m, 1h30m, 5400s, 5400, 2d or 1.5h"},
                    DurationError{"  ", true, "duration \"  \": empty; give a number with a unit s, m, h or d (a day "
                                              "is 86400 s), such as 90m, 1h30m, 5400s, 5400, 2d or 1.5h"},
                    DurationError{"1h1h", true, "duration \"1h1h\": h is given twice"},
                    DurationError{"30m1h", true, "duration \"30m1h\": the units must come in the order d, h, m, s"},
                    DurationError{"-5", false, "duration \"-5\": must not be negative"},
                    DurationError{"-1h30m", false, "duration \"-1h30m\": must not be negative"},
                    DurationError{"-0", false, "duration \"-0\": must not be negative"},
                    // A minus alone is no number, not a negative one.
                    DurationError{"-", true, "duration \"-\": not a duration; give a number with a unit s, m, h or "
                                             "d (a day is 86400 s), such as 90m, 1h30m, 5400s, 5400, 2d or 1.5h"},
                    DurationError{"1e3", true, "duration \"1e3\": not a duration; give a number with a unit s, m, h "
                                               "or d (a day is 86400 s), such as 90m, 1h30m, 5400s, 5400, 2d or 1.5h"},
                    DurationError{"1h30", true, "duration \"1h30\": not a duration; give a number with a unit s, m, "
                                                "h or d (a day is 86400 s), such as 90m, 1h30m, 5400s, 5400, 2d or "
                                                "1.5h"},
                    DurationError{"1H", true, "duration \"1H\": not a duration; give a number with a unit s, m, h or "
                                              "d (a day is 86400 s), such as 90m, 1h30m, 5400s, 5400, 2d or 1.5h"},
                    DurationError{"1 30", true, "duration \"1 30\": not a duration; give a number with a unit s, m, "
                                                "h or d (a day is 86400 s), such as 90m, 1h30m, 5400s, 5400, 2d or "
                                                "1.5h"}));

TEST(Durations, MalformedTextsAreRefused) {
    // Texts that a general number parser or a looser grammar might let through: "nan" and "inf", a
    // plus sign, a decimal comma, longer unit names, and a sign in the middle. "--5" is malformed,
    // whereas "-5" is a well-formed negative number.
    for (const char* text : {"h", "1hr", "1.2.3s", "--5", "+5", "1w", "1,5h", "1h-30m", "1min", "1 h h", "nan", "inf"}) {
        const calc::Reading<double> r = calc::read_duration(text);
        EXPECT_FALSE(r.value.has_value()) << text;
        EXPECT_TRUE(r.malformed) << text;
        EXPECT_NE(r.error.find(form), std::string::npos) << r.error;
    }
}

TEST(Durations, BeyondTheDoubleRangeIsAnError) {
    // A 1 with 400 zeros is 10^400, above the double limit of about 1.8 x 10^308. The text has 402
    // bytes, well under the 1024 a value may have, so it is the range that refuses it and not the
    // length.
    const calc::Reading<double> r = calc::read_duration("1" + std::string(400, '0') + "s");
    EXPECT_FALSE(r.value.has_value());
    EXPECT_FALSE(r.malformed);
    EXPECT_NE(r.error.find(": too long: beyond the double range"), std::string::npos) << r.error;
    // The largest finite double is no error.
    const std::string largest = "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589"
                                "558632766878171540458953514382464234321326889464182768467546703537516986049910576551282"
                                "076245490090389328944075868508455133942304583236903222948165808559332123348274797826204"
                                "144723168738177180919299881250404026184124858368";
    const calc::Reading<double> max = calc::read_duration(largest);
    ASSERT_TRUE(max.value.has_value()) << max.error;
    // Every digit counts at this end of the range: the text has to come back as the largest
    // double, neither infinity nor the out-of-range error.
    EXPECT_EQ(*max.value, std::numeric_limits<double>::max());
}

TEST(DurationText, WholeSecondsInWords) {
    // A year is 365 days here, 31536000 s. Units with a count of zero are left out, so 31536001 is
    // "1 y 1 s" and the largest 64-bit value shows no minutes; only 0 itself prints a zero. 50258
    // = 13 x 3600 + 57 x 60 + 38.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 s"},        {59, "59 s"},          {60, "1 min"},           {3600, "1 h"},
        {90061, "1 d 1 h 1 min 1 s"}, {50258, "13 h 57 min 38 s"}, {31536000, "1 y"}, {31536001, "1 y 1 s"},
        {18446744073709551615ull, "584942417355 y 26 d 7 h 15 s"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(calc::duration_text(seconds), text) << seconds;
}

// Exact fractions compared by cross products: a/b == c/d.
bool same_fraction(const calc::Capacity& c, calc::BigUnsigned numerator, calc::BigUnsigned denominator) {
    // multiply works in place, so the left side starts from a copy of the constant capacity's
    // numerator, and the expected parts are taken by value. Neither fraction has to be in lowest
    // terms: 5/10 equals 1/2 because 5 x 2 = 1 x 10.
    calc::BigUnsigned left = c.numerator;
    left.multiply(denominator);
    numerator.multiply(c.denominator);
    return left == numerator;
}

// Gives v x 2^shift x 10^pow10, so an expected value can be written with its prefix visible:
// 1.5TiB is 3 x 2^39 and 76.20 GBytes is 7620 x 10^7.
calc::BigUnsigned big(std::uint64_t v, unsigned shift = 0, unsigned pow10 = 0) {
    calc::BigUnsigned b(v);
    b.shift_left(shift);
    b.multiply_pow10(pow10);
    return b;
}

struct CapacityCase {
    const char* text;
    calc::BigUnsigned numerator;
    calc::BigUnsigned denominator;
};

TEST(Capacities, ExactFractionsWithEitherPrefix) {
    // K and k both mean 1000, and only the i makes a prefix binary. The B may be left out.
    // Decimals become a denominator instead of being rounded: the row with 21 decimal places is
    // (10^21 + 1) / 10^12, a difference that a double would lose.
    const CapacityCase cases[] = {
        {"500000000000", big(500000000000), big(1)},
        {"64GB", big(64, 0, 9), big(1)},
        {"64 GB", big(64, 0, 9), big(1)},
        {"2 TB", big(2, 0, 12), big(1)},
        {"2T", big(2, 0, 12), big(1)},
        {"2TiB", big(2, 40), big(1)},
        {"1.5TiB", big(3, 39), big(1)},
        {"1k", big(1000), big(1)},
        {"1K", big(1000), big(1)},
        {"1KiB", big(1024), big(1)},
        {"1kiB", big(1024), big(1)},
        {"1MiB", big(1, 20), big(1)},
        {"1GiB", big(1, 30), big(1)},
        {"1PiB", big(1, 50), big(1)},
        {"1 EiB", big(1, 60), big(1)},
        {"16EB", big(16, 0, 18), big(1)},
        {"1P", big(1, 0, 15), big(1)},
        {"3 MB", big(3000000), big(1)},
        {"0.5B", big(1), big(2)},
        {"0.3", big(3), big(10)},
        {"70.97 GiBytes", big(7097, 30), big(100)},  // as the binary mode prints it
        {"76.20 GBytes", big(7620, 0, 7), big(1)},
        {"1.000000000000000000001GB", big(1, 0, 21).add(1u),
         big(1, 0, 12)},
        {"  8 bytes ", big(8), big(1)},
    };
    for (const CapacityCase& c : cases) {
        const calc::Reading<calc::Capacity> r = calc::read_capacity(c.text);
        ASSERT_TRUE(r.value.has_value()) << c.text << ": " << r.error;
        EXPECT_TRUE(same_fraction(*r.value, c.numerator, c.denominator))
            << c.text << " read " << r.value->numerator.to_decimal() << "/" << r.value->denominator.to_decimal();
    }
}

// Longer than any real value: refused by its length, before any digit is read.
TEST(Readers, RefuseTextsLongerThanAnyValue) {
    // "0." and 1022 ones make exactly 1024 bytes, the longest text still accepted. The text of
    // 1025 ones that follows is one byte over.
    const std::string longest = "0." + std::string(calc::longest_value - 2, '1');
    EXPECT_TRUE(calc::read_duration(longest).value.has_value());
    EXPECT_TRUE(calc::read_capacity(longest).value.has_value());
    const std::string digits(calc::longest_value + 1, '1');
    // The message quotes only the first 64 bytes and then an ellipsis, so an overlong input does
    // not fill the screen. Both readers give the same reason after their own opening word.
    const std::string why = std::string(64, '1') + "...\": too long: 1025 bytes, and a value has at most 1024";
    EXPECT_EQ(calc::read_duration(digits).error, "duration \"" + why);
    EXPECT_EQ(calc::read_capacity(digits).error, "capacity \"" + why);
    EXPECT_TRUE(calc::read_capacity(digits).malformed);
}

TEST(Capacities, Errors) {
    const char* form_text =
        "give a number of bytes with an optional prefix k, M, G, T, P, E (powers of 1000) or Ki, Mi, Gi, Ti, Pi, "
        "Ei (powers of 1024) and an optional B, such as 64GB, 1.5TiB, 500000000000 or \"2 TB\"";
    // Zero and negative amounts are well formed but not allowed, so malformed is false for them,
    // "-0" included. The case of letters matters: "1gb" has no known prefix, while "1Gb" is
    // understood as bits and gets a message saying so.
    const struct {
        const char* text;
        bool malformed;
        std::string error;
    } cases[] = {
        {"0", false, "capacity \"0\": must be more than 0"},
        {"0.000 GB", false, "capacity \"0.000 GB\": must be more than 0"},
        {"-1GB", false, "capacity \"-1GB\": must be more than 0, not negative"},
        {"-0", false, "capacity \"-0\": must be more than 0, not negative"},
        {"", true, std::string("capacity \"\": not a byte count; ") + form_text},
        {"GB", true, std::string("capacity \"GB\": not a byte count; ") + form_text},
        {"1gb", true, std::string("capacity \"1gb\": not a byte count; ") + form_text},
        {"1e9", true, std::string("capacity \"1e9\": not a byte count; ") + form_text},
        {"1 G B", true, std::string("capacity \"1 G B\": not a byte count; ") + form_text},
        {"1 GB GB", true, std::string("capacity \"1 GB GB\": not a byte count; ") + form_text},
        {"1Gb", true, std::string("capacity \"1Gb\": a capacity is counted in bytes (B), not bits; ") + form_text},
    };
    for (const auto& c : cases) {
        const calc::Reading<calc::Capacity> r = calc::read_capacity(c.text);
        EXPECT_FALSE(r.value.has_value()) << c.text;
        EXPECT_EQ(r.malformed, c.malformed) << c.text;
        EXPECT_EQ(r.error, c.error);
    }
}

// Joins the parts of the independent expansion in the format calc::exact_decimal uses: a minus
// sign if negative, the integer digits, and a point only when a fraction follows.
std::string reference_text(double d) {
    const reference::ExactDecimal e = reference::exact_decimal(d);
    return (e.negative ? "-" : "") + e.integer + (e.fraction.empty() ? "" : "." + e.fraction);
}

TEST(ExactDecimal, OfDoubles) {
    EXPECT_EQ(calc::exact_decimal(20974204), "20974204");
    // The float is widened to a double without change, so the digits show what 1.1f really holds,
    // not the 1.1 that was typed.
    EXPECT_EQ(calc::exact_decimal(1.1f), "1.10000002384185791015625");
    EXPECT_EQ(calc::exact_decimal(-0.0), "-0");
    EXPECT_EQ(calc::exact_decimal(0.0), "0");
    EXPECT_EQ(calc::exact_decimal(0.5), "0.5");
    EXPECT_EQ(calc::exact_decimal(-76198330368.0), "-76198330368");
    // Infinities and NaN have no decimal expansion and give an empty text, which a caller can tell
    // from any number, since zero prints as "0".
    EXPECT_EQ(calc::exact_decimal(std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(calc::exact_decimal(-std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(calc::exact_decimal(std::numeric_limits<double>::quiet_NaN()), "");
    const std::string smallest = calc::exact_decimal(std::numeric_limits<double>::denorm_min());
    // The smallest double is 2^-1074, about 4.9406 x 10^-324: two characters for "0.", 323 zeros
    // and five digits make the 330 compared. A power 2^-n has n decimal places, hence 1074 after
    // the point.
    EXPECT_EQ(smallest.substr(0, 330), "0." + std::string(323, '0') + "49406");
    EXPECT_EQ(smallest.size(), 2u + 1074u);
    // Any bit pattern, against the independent expansion.
    std::mt19937_64 random(42);
    // The generator has a fixed seed, so each run tries the same 3000 patterns and a failure can
    // be repeated.
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t b = random();
        double d = 0;
        std::memcpy(&d, &b, sizeof d);
        // Random bits can form an infinity or a NaN; those are skipped because their empty text is
        // checked above.
        if (!std::isfinite(d)) continue;
        // A mismatch prints the double in hexadecimal form, which identifies its bits exactly,
        // unlike a shortened decimal.
        EXPECT_EQ(calc::exact_decimal(d), reference_text(d)) << std::hexfloat << d;
    }
}

}  // namespace
