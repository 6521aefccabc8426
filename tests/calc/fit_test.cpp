// Reverse sizing: the longest whole duration whose stored total fits a capacity, checked exactly and independently.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "calc/rates.h"
#include "calc/reading/reading.h"
#include "exact_decimal.h"
#include "tests/reference/free_reference.h"

namespace {

// Widening a float to double is exact, so the text holds the float's full value with the sign
// dropped. An infinity would read as "0", so callers check for a finite value first.
std::string decimal_of(float f) { return reference::decimal_text(reference::exact_decimal(f)); }

struct Rates {
    float video;
    float audio;
    float multiplier;
};

// total(s) <= capacity < total(s + 1), with the totals of the independent
// reference (which the core's totals equal bit for bit).
void expect_boundary(const Rates& r, const std::string& capacity, std::uint64_t s) {
    // Both s and s + 1 must stay within 2^53, or the cast to double could round them to the same
    // duration.
    const float at = reference::storage_total(r.video, r.audio, static_cast<double>(s), r.multiplier);
    const float next = reference::storage_total(r.video, r.audio, static_cast<double>(s + 1), r.multiplier);
    // Compared with == and no tolerance: one differing bit fails, while two infinities count as
    // equal.
    EXPECT_EQ(at, calc::storage_total(r.video, r.audio, static_cast<double>(s), r.multiplier));
    EXPECT_EQ(next, calc::storage_total(r.video, r.audio, static_cast<double>(s + 1), r.multiplier));
    // Without this stop an infinite total would print as "0" and pass the next check. ASSERT
    // leaves this helper, not the calling test.
    ASSERT_TRUE(std::isfinite(at)) << s;
    // Compared as decimal text because some capacities carry more than 20 decimals, which a double
    // would round away.
    EXPECT_LE(reference::compare_decimal(decimal_of(at), capacity), 0) << "total(" << s << ") = " << decimal_of(at);
    // An infinite next total is already above the capacity and has no decimal text to compare.
    if (std::isfinite(next)) {
        EXPECT_GT(reference::compare_decimal(decimal_of(next), capacity), 0) << "total(" << s + 1 << ") = " << decimal_of(next);
    }
}

// Returns 0 when reading or fitting fails. The failed EXPECT has been recorded by then, so a case
// that expects 0 can't pass by accident.
std::uint64_t fit(const Rates& r, const std::string& capacity_text) {
    const calc::Reading<calc::Capacity> c = calc::read_capacity(capacity_text);
    EXPECT_TRUE(c.value.has_value()) << c.error;
    if (!c.value) return 0;
    const calc::Reading<std::uint64_t> s = calc::fit_seconds(r.video, r.audio, r.multiplier, *c.value);
    EXPECT_TRUE(s.value.has_value()) << capacity_text << ": " << s.error;
    return s.value.value_or(0);
}

// Together 21166204 bytes a second: 256 GB holds 12094 whole seconds, with 15928824 bytes left
// over.
constexpr Rates initial{20974204, 192000, 1};  // the window's first results
constexpr float most = std::numeric_limits<float>::max();

struct FitCase {
    const char* name;
    Rates rates;
    const char* capacity;
    // Written out by hand so that the boundary check does not rely on how read_capacity handles
    // prefixes.
    const char* exact;  // the capacity's exact value in bytes
    std::uint64_t expected;
};

TEST(Fit, ExactBoundaries) {
    // Expected values follow the rounded float total, not the plain quotient. With rates of 3 and
    // a multiplier of 1e-10f, 1 byte divided out gives about 3333333289 seconds, but totals up to
    // half a float step above 1 still round down to 1, which stretches the fit to 3333333487.
    const FitCase cases[] = {
        {"a card", initial, "256GB", "256000000000", 12094},
        {"a prefix each way", initial, "1.5TiB", "1649267441664", 77919},
        {"an hour exactly", {1, 0, 1}, "3600", "3600", 3600},
        {"a fraction below", {1, 0, 1}, "3599.9999999999999999999999", "3599.9999999999999999999999", 3599},
        {"a fraction above", {1, 0, 1}, "3600.0000000000000000000001", "3600.0000000000000000000001", 3600},
        {"tiny capacity", initial, "1B", "1", 0},
        {"half a byte", {0.25f, 0, 1}, "0.5", "0.5", 2},
        {"huge capacity", initial, "1EiB", "1152921504606846976", 54469926365},
        {"16 EB", initial, "16EB", "16000000000000000000", 755922049067},
        {"a multiplier", {1, 1, 1.1f}, "1 MB", "1000000", 454545},
        {"a small multiplier", {3, 0, 1e-10f}, "1", "1", 3333333487},
        {"totals beyond the float range", {most, most, 1}, "16EB", "16000000000000000000", 0},
        {"one second beyond the float range", {1e37f, 0, 10}, "1EB", "1000000000000000000", 0},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t s = fit(c.rates, c.capacity);
        EXPECT_EQ(s, c.expected);
        expect_boundary(c.rates, c.exact, s);
    }
}

// Capacities at, just below and just above a stored total whose double product was rounded.
TEST(Fit, CapacityEqualToAStoredTotal) {
    // Neither 0.7 nor 1.1 is exact in binary, so the products need rounding.
    const Rates rates{3, 0.7f, 1.1f};
    // The last value is 2^52 + 1, which takes all 53 bits of a double's significand.
    for (const std::uint64_t s0 : {1234567ull, 987654321ull, 4503599627370497ull}) {
        SCOPED_TRACE(s0);
        const float total = reference::storage_total(rates.video, rates.audio, static_cast<double>(s0), rates.multiplier);
        std::string at = decimal_of(total);
        ASSERT_EQ(at.find('.'), std::string::npos);  // a whole number of bytes at these sizes
        // One below, then almost one more: just under the total.
        std::string below = at;
        // Subtracts one by borrowing from the right: trailing zeros turn into 9 and the first
        // nonzero digit drops by one, so 5024700 becomes 5024699. A total of 0 would run off the
        // front.
        std::size_t i = below.size();
        while (below[--i] == '0') below[i] = '9';
        --below[i];
        below += ".9999999999999999999999999";
        const std::string above = at + ".0000000000000000000000001";

        const std::uint64_t s_at = fit(rates, at);
        // Not equality: near 2^52 seconds the float totals lie 2^31 apart, so many durations share
        // one total and the longest of them is the answer.
        EXPECT_GE(s_at, s0);
        expect_boundary(rates, at, s_at);
        const std::uint64_t s_below = fit(rates, below);
        // Falling short of the total by a tiny fraction rules out every duration that stores as
        // it, s0 included.
        EXPECT_LT(s_below, s0);
        expect_boundary(rates, below, s_below);
        // The added fraction is far too small to reach the next float, so the answer must not
        // move.
        EXPECT_EQ(fit(rates, above), s_at);
    }
}

TEST(Fit, Errors) {
    const calc::Capacity gigabyte = *calc::read_capacity("1GB").value;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        Rates rates;
        calc::Capacity capacity;
        // Matched word for word, which also pins the order of the checks: a multiplier of -inf is
        // reported as not more than 0, not as not finite.
        const char* error;
    } cases[] = {
        {"multiplier 0", {1, 1, 0}, gigabyte, "the multiplier must be more than 0"},
        {"multiplier -1", {1, 1, -1}, gigabyte, "the multiplier must be more than 0"},
        {"multiplier -inf", {1, 1, -inf}, gigabyte, "the multiplier must be more than 0"},
        {"multiplier inf", {1, 1, inf}, gigabyte, "the multiplier must be finite"},
        {"multiplier nan", {1, 1, nan}, gigabyte, "the multiplier is not a number"},
        {"infinite video", {inf, 1, 1}, gigabyte, "the rates are not finite"},
        {"nan audio", {1, nan, 1}, gigabyte, "the rates are not finite"},
        {"negative rate", {-1, 0, 1}, gigabyte, "the rates must not be negative"},
        {"no data", {0, 0, 1}, gigabyte, "the storage total is 0 for any duration, so any duration fits"},
        {"a total that stays 0", {1e-45f, 0, 1e-30f}, gigabyte,
         "the storage total is 0 for any duration, so any duration fits"},
        {"more than 2^53 seconds", {1, 0, 1}, *calc::read_capacity("16EB").value,
         "at least 9007199254740992 seconds fit, the longest duration that is counted exactly"},
        {"a zero capacity", {1, 0, 1}, calc::Capacity{calc::BigUnsigned(), calc::BigUnsigned(1)},
         "the capacity must be more than 0"},
    };
    for (const auto& c : cases) {
        const calc::Reading<std::uint64_t> r = calc::fit_seconds(c.rates.video, c.rates.audio, c.rates.multiplier, c.capacity);
        EXPECT_FALSE(r.value.has_value()) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
    }
}

// Near the limit the float totals are 2^29 bytes apart: 2^53 - 2^28 is a tie that goes up to 2^53.
TEST(Fit, NearTheLongestCountedDuration) {
    const std::uint64_t s = fit({1, 0, 1}, "9007199254740991");
    // The capacity is 2^53 - 1. The tie at 2^53 - 268435456 seconds already stores as 2^53, one
    // byte too many, so the answer is one second less.
    EXPECT_EQ(s, 9007198986305535ull);
    expect_boundary({1, 0, 1}, "9007199254740991", s);
}

}  // namespace
