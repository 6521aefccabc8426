// Result texts against the independent exact reference, over random quantities and built edge cases in all three modes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/format.h"
#include "calc/units.h"
#include "exact_decimal.h"
#include "random_cases.h"

namespace {

std::uint32_t bits_of(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float from_bits(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

struct ModePair {
    calc::Units units;
    reference::Mode mode;
    const char* name;
};

const ModePair modes[] = {
    {calc::Units::binary_bytes, reference::Mode::binary_bytes, "binary"},
    {calc::Units::decimal_bytes, reference::Mode::decimal_bytes, "decimal"},
    {calc::Units::bits, reference::Mode::bits, "bits"},
};

// Compares every quantity in every mode; reports the first few mismatches
// with the quantity's bits so that a failure can be replayed.
void expect_matches_reference(const std::vector<float>& quantities, const char* set_name) {
    long mismatches = 0;
    for (const float q : quantities) {
        for (const ModePair& m : modes) {
            const std::string got = calc::format_quantity(q, m.units);
            const std::string want = reference::result_text(q, m.mode);
            if (got != want) {
                if (++mismatches <= 20) {
                    char hex[16];
                    std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(bits_of(q)));
                    ADD_FAILURE() << set_name << ": quantity bits " << hex << " (" << q << "), " << m.name
                                  << " mode: got \"" << got << "\", reference \"" << want << '"';
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "in " << set_name << ", " << quantities.size() << " quantities x 3 modes";
}

// Finite quantities only: the infinities have their own texts, checked elsewhere.
void push_finite(std::vector<float>& out, float f) {
    if (std::isfinite(f)) out.push_back(f);
}

void push_with_neighbours(std::vector<float>& out, float f, int steps) {
    push_finite(out, f);
    float up = f;
    float down = f;
    for (int i = 0; i < steps; ++i) {
        up = std::nextafter(up, std::numeric_limits<float>::infinity());
        down = std::nextafter(down, -std::numeric_limits<float>::infinity());
        push_finite(out, up);
        push_finite(out, down);
    }
}

bool finite_bits(std::uint32_t b) { return (b & 0x7f800000u) != 0x7f800000u; }

// The reference is checked on texts known by hand before it judges anything.
TEST(FormatReference, ReferenceAgreesWithKnownTexts) {
    using reference::Mode;
    struct Case {
        float q;
        Mode mode;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, Mode::binary_bytes, "0.00 iBytes"},
        {1000.0f, Mode::decimal_bytes, "1000.00 Bytes"},
        {1001.0f, Mode::decimal_bytes, "1.00 KBytes"},
        {1152.0f, Mode::binary_bytes, "1.13 KiBytes"},
        {999999.9375f, Mode::decimal_bytes, "1000.00 KBytes"},
        {1536000.0f, Mode::bits, "1.54 Mbits"},
        {3125000.0f, Mode::decimal_bytes, "3.13 MBytes"},
        {20974204.0f, Mode::binary_bytes, "20.00 MiBytes"},
        {76198330368.0f, Mode::decimal_bytes, "76.20 GBytes"},
        {1180591620717411303424.0f, Mode::binary_bytes, "1024.00 EiBytes"},
        {std::numeric_limits<float>::max(), Mode::decimal_bytes, "340282346638528870000.00 EBytes"},
        {-std::numeric_limits<float>::max(), Mode::bits, "-340282346638528860000000000000000000000.00 bits"},
        {-5.0f, Mode::decimal_bytes, "-5.00 Bytes"},
        {-0.0f, Mode::decimal_bytes, "-0.00 Bytes"},
        {from_bits(0x738c1db4), Mode::decimal_bytes, "22202270847858.72 EBytes"},
        {from_bits(0x76c7d1d7), Mode::decimal_bytes, "2026412368184637.80 EBytes"},  // x87 rounds it twice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(reference::result_text(c.q, c.mode), c.text);
    }
    const reference::ExactDecimal tiny = reference::exact_decimal(std::ldexp(1.0, -149));
    EXPECT_EQ(tiny.integer, "0");
    EXPECT_EQ(tiny.fraction.size(), 149u);
    EXPECT_EQ(tiny.fraction.substr(44, 6), "140129");  // 2^-149 = 1.40129846...e-45
}

TEST(FormatReference, RandomQuantities) {
    std::mt19937_64 rng(0x5eed2024u);
    std::vector<float> quantities;
    quantities.reserve(calc_test::random_cases(1'000'000));
    std::uniform_int_distribution<std::uint32_t> any_bits;
    std::uniform_int_distribution<std::uint32_t> mantissa(0, (1u << 23) - 1);
    // Exponent fields from 2^-10 to the top of the range: every prefix step.
    std::uniform_int_distribution<std::uint32_t> useful_exponent(117, 254);
    std::uniform_int_distribution<std::uint32_t> whole(0, (1u << 24) - 1);
    std::uniform_int_distribution<int> power(0, 38);
    std::uniform_int_distribution<int> pick(0, 9);

    while (quantities.size() < static_cast<std::size_t>(calc_test::random_cases(1'000'000))) {
        const int kind = pick(rng);
        if (kind < 4) {
            // Any finite float: mostly tiny or huge, half of them negative.
            const std::uint32_t b = any_bits(rng);
            if (finite_bits(b)) quantities.push_back(from_bits(b));
        } else if (kind < 8) {
            // Magnitudes where the prefixes live, one in ten negative.
            const std::uint32_t sign = pick(rng) == 0 ? 0x80000000u : 0u;
            quantities.push_back(from_bits(sign | useful_exponent(rng) << 23 | mantissa(rng)));
        } else {
            // Whole numbers of up to 24 bits times a power of ten, like the table products.
            push_finite(quantities,
                        static_cast<float>(static_cast<double>(whole(rng)) * std::pow(10.0, power(rng) - 6)));
        }
    }
    expect_matches_reference(quantities, "random");
}

// Quotients exactly halfway between two hundredths: n + k/8 with k odd.
TEST(FormatReference, ExactHalves) {
    std::mt19937_64 rng(0x4a1f);
    std::vector<float> q;
    const int odd_eighths[] = {1, 3, 5, 7};
    for (const int k : odd_eighths) {
        // Unprefixed (at most 1000) and K-step decimal quotients: every n.
        for (int n = 0; n < 1000; ++n) {
            const int eighths = 8 * n + k;
            push_with_neighbours(q, static_cast<float>(eighths) / 8.0f, 1);
            if (n >= 1) push_with_neighbours(q, static_cast<float>(eighths * 125), 1);  // (n + k/8) * 1000
        }
        // M-step decimal quotients: (n + k/8) * 10^6 is a float while 8n + k < 1073.
        for (int n = 1; 8 * n + k < 1073; ++n) push_with_neighbours(q, static_cast<float>((8 * n + k) * 125000), 1);
        // Binary quotients at every step, and unprefixed negatives of any size.
        std::uniform_int_distribution<int> n_dist(0, (1 << 21) - 1);
        for (int i = 0; i < 2000; ++i) {
            const int n = n_dist(rng);
            const float half = static_cast<float>(8 * n + k) / 8.0f;
            for (int step = 0; step <= 6; ++step) push_with_neighbours(q, std::ldexp(half, 10 * step), 1);
            push_with_neighbours(q, -half, 1);
            if (n < 1000) push_with_neighbours(q, -half * 1000.0f, 0);
        }
    }
    expect_matches_reference(q, "exact halves");
}

// The floats at and around each power of the two bases, and around powers of ten.
TEST(FormatReference, Thresholds) {
    std::vector<float> q;
    double dec = 1.0;
    double bin = 1.0;
    for (int k = 0; k <= 6; ++k) {
        for (const double t : {dec, bin}) {
            push_with_neighbours(q, static_cast<float>(t), 4);
            push_with_neighbours(q, -static_cast<float>(t), 4);
        }
        dec *= 1000.0;
        bin *= 1024.0;
    }
    for (int e = -45; e <= 38; ++e) {
        const auto t = static_cast<float>(std::pow(10.0, e));
        push_with_neighbours(q, t, 3);
        push_with_neighbours(q, -t, 3);
        // Values rounding to a new leading digit: just below 1, 10, 100 ... times the base powers.
        push_with_neighbours(q, static_cast<float>(std::pow(10.0, e) * 0.995), 2);
        push_with_neighbours(q, static_cast<float>(std::pow(10.0, e) * 0.99995), 2);
    }
    expect_matches_reference(q, "thresholds");
}

// Subnormals, the ends of the float range, and quotients beyond 17 integer digits.
TEST(FormatReference, ExtremesAndLongQuotients) {
    std::mt19937_64 rng(0xe1e7);
    std::vector<float> q;
    const float specials[] = {0.0f,
                              -0.0f,
                              std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::min(),
                              std::nextafter(std::numeric_limits<float>::min(), 0.0f),
                              std::numeric_limits<float>::max()};
    for (const float s : specials) {
        push_with_neighbours(q, s, 2);
        push_with_neighbours(q, -s, 2);
    }
    std::uniform_int_distribution<std::uint32_t> subnormal(1, (1u << 23) - 1);
    std::uniform_int_distribution<std::uint32_t> huge(0x79000000u, 0x7f7fffffu);  // about 4e34 up to the largest float
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t sign = (i & 1) != 0 ? 0x80000000u : 0u;
        q.push_back(from_bits(sign | subnormal(rng)));
        q.push_back(from_bits(huge(rng)));
        q.push_back(from_bits(sign | huge(rng)));
    }
    expect_matches_reference(q, "extremes");
}

}  // namespace
