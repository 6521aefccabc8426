// The plan's figures: one exact product of the stored factors and the counts, divided exactly for cards, offload and days.
#include "calc/plan.h"

#include <cmath>
#include <utility>

#include "calc/exact/exact_number.h"
#include "calc/format.h"

namespace calc {
namespace {

// mantissa x 2^exponent, exactly; never negative.
struct Dyadic {
    BigUnsigned mantissa;
    std::int64_t exponent = 0;
};

// Odd mantissas: whole numbers then have no negative exponent, and most divisions stay in 64 bits.
Dyadic dyadic(const BinaryValue& b) {
    std::uint64_t mantissa = b.mantissa;
    std::int64_t exponent = b.exponent;
    // Stops at once for zero, which has no odd form. Otherwise each halving of the mantissa raises
    // the exponent by one, so the value is unchanged: 96 x 2^-4 becomes 3 x 2^1.
    for (; mantissa != 0 && (mantissa & 1u) == 0; mantissa >>= 1) ++exponent;
    return {BigUnsigned(mantissa), exponent};
}

Dyadic times(Dyadic a, const Dyadic& b) {
    a.mantissa.multiply(b.mantissa);
    a.exponent += b.exponent;
    return a;
}

Dyadic times(Dyadic a, std::uint32_t count) {
    // The count goes into the mantissa as it is, so an even count leaves an even mantissa. The
    // value is still exact.
    a.mantissa.multiply(count);
    return a;
}

Dyadic sum(Dyadic a, Dyadic b) {
    // A zero has no size for its exponent to describe, so it is returned past before the exponents
    // are compared and cannot cause a needless shift.
    if (a.mantissa.is_zero()) return b;
    if (b.mantissa.is_zero()) return a;
    // The larger exponent must be in a, so that the shift below is not negative and loses no bits:
    // 3 x 2^4 + 5 x 2^1 becomes (24 + 5) x 2^1.
    if (a.exponent < b.exponent) std::swap(a, b);
    a.mantissa.shift_left(static_cast<unsigned>(a.exponent - b.exponent));
    a.mantissa.add(b.mantissa);
    a.exponent = b.exponent;
    return a;
}

bool within_exact_range(const Dyadic& d) {
    // Bit length plus exponent is the least n with the value below 2^n. 2^127 gives 128 and
    // passes, 2^128 gives 129 and does not.
    return d.mantissa.is_zero() ||
           static_cast<std::int64_t>(d.mantissa.bit_length()) + d.exponent <= static_cast<std::int64_t>(exact_bytes_bits);
}

constexpr const char* beyond_range = "beyond the exact range: 2^128 bytes or more";

PlanAmount amount(const Dyadic& bytes, Units units) {
    // This test also keeps the formatter's precondition of a quantity below 2^200: in bits mode
    // the value stays below 2^131.
    if (!within_exact_range(bytes)) return {{}, {}, 0, beyond_range};
    // Adding 3 to the exponent turns bytes into bits for the text only. The stored mantissa and
    // exponent remain bytes in every mode.
    return {format_exact_quantity(bytes.mantissa, units == Units::bits ? bytes.exponent + 3 : bytes.exponent, units),
            bytes.mantissa, bytes.exponent, {}};
}

// A whole count as a decimal: most are small.
std::string count_decimal(const BigUnsigned& n) {
    return n.bit_length() <= 64 ? std::to_string(n.bits_from(0)) : n.to_decimal();
}

// a x 2^e / (numerator / denominator) as whole numbers to divide: a x 2^e x denominator / numerator.
struct Division {
    BigUnsigned dividend;
    BigUnsigned divisor;
};

Division over(const Dyadic& a, const Fraction& f) {
    Division d{a.mantissa, f.numerator};
    d.dividend.multiply(f.denominator);
    // The power of two goes to the side where it is a left shift, so nothing is rounded before the
    // division. 3 x 2^-1 over 3/4 gives 12 / 6 = 2. The fraction must not be zero, as its
    // numerator becomes the divisor.
    if (a.exponent >= 0) d.dividend.shift_left(static_cast<unsigned>(a.exponent));
    else d.divisor.shift_left(static_cast<unsigned>(-a.exponent));
    return d;
}

// The least whole number n with n x divisor >= dividend.
BigUnsigned ceiling(const Division& d) {
    bool remainder = false;
    BigUnsigned q = quotient(d.dividend, d.divisor, remainder);
    if (remainder) q.add(1u);
    return q;
}

constexpr std::uint64_t most_seconds = std::uint64_t{1} << 53;

PlanTime offload_time(const Dyadic& bytes, const Fraction& speed) {
    if (!within_exact_range(bytes)) return {std::nullopt, beyond_range};
    const BigUnsigned seconds = ceiling(over(bytes, speed));
    // Exactly 2^53 seconds still passes. The bound also guarantees that the count fits the 64 bits
    // read below.
    if (BigUnsigned(most_seconds) < seconds)
        return {std::nullopt, "more than 9007199254740992 seconds (2^53), the longest time that is counted exactly"};
    return {seconds.bits_from(0), {}};
}

}  // namespace

std::string plan_bytes(const PlanAmount& amount) {
    // An empty reason is what marks a value. Without this test an amount that has none would read
    // as zero bytes.
    return amount.why.empty() ? exact_decimal(amount.mantissa, amount.exponent) : std::string();
}

Plan make_plan(float video_rate, float audio_rate, double seconds, float multiplier, Units units,
               const PlanInputs& inputs, const std::optional<Fraction>& capacity) {
    Plan plan;
    std::string why;
    // NaN needs its own test because it compares false with 0. A negative multiplier has to stop
    // here, since dyadic takes only the mantissa and exponent and would lose the sign. The first
    // reason that applies is the one reported.
    if (std::isnan(multiplier) || std::isinf(multiplier)) why = "the multiplier is not finite";
    else if (multiplier < 0) why = "the multiplier is negative";
    else if (!std::isfinite(video_rate) || !std::isfinite(audio_rate)) why = "the rates are not finite";
    else if (!std::isfinite(seconds)) why = "the duration is not finite";
    const std::uint32_t cameras = inputs.cameras.value_or(1);
    const std::uint32_t days = inputs.days.value_or(1);
    const std::uint32_t copies = inputs.copies.value_or(1);
    if (!why.empty()) {
        const std::string no_value = "no value: " + why;
        const PlanAmount none{{}, {}, 0, no_value};
        plan.camera_day = plan.kept_total = none;
        // The same inputs select the same figures as in the computed plan below, so a figure that
        // was asked for is present with its reason instead of being absent.
        if (inputs.cameras) plan.per_day = none;
        if (inputs.days) plan.shoot = none;
        if (inputs.copies) plan.kept = none;
        if (inputs.card) plan.cards = PlanCount{{}, no_value};
        if (inputs.card) plan.card_time.why = no_value;
        if (inputs.offload) plan.offload_once = PlanTime{std::nullopt, no_value};
        if (inputs.offload && inputs.copies) plan.offload_all = PlanTime{std::nullopt, no_value};
        if (capacity) plan.days_fit = PlanCount{{}, no_value};
        return plan;
    }

    // (audio + video) x seconds x multiplier: the sum of two floats and the products, exact.
    const Dyadic day = times(times(sum(dyadic(binary_value(audio_rate)), dyadic(binary_value(video_rate))),
                                   dyadic(binary_value(seconds))),
                             dyadic(binary_value(multiplier)));
    const Dyadic per_day = times(day, cameras);
    // Days are left out here because days_fit divides the capacity by this one day's need. They
    // are multiplied in only for the totals.
    const Dyadic per_day_kept = times(per_day, copies);
    plan.camera_day = amount(day, units);
    if (inputs.cameras) plan.per_day = amount(per_day, units);
    if (inputs.days) plan.shoot = amount(times(per_day, days), units);
    plan.kept_total = amount(times(per_day_kept, days), units);
    if (inputs.copies) plan.kept = plan.kept_total;

    if (inputs.card) {
        if (within_exact_range(day)) plan.cards = PlanCount{count_decimal(ceiling(over(day, *inputs.card))), {}};
        else plan.cards = PlanCount{{}, beyond_range};
    }
    if (inputs.offload) {
        plan.offload_once = offload_time(per_day, *inputs.offload);
        // Rounded up once over all copies, not per copy: 10 bytes at 4 bytes per second take 3
        // seconds, but two copies take 20 / 4 = 5, not 6.
        if (inputs.copies) plan.offload_all = offload_time(per_day_kept, *inputs.offload);
    }
    if (capacity) {
        // A zero day would make the divisor zero. The reason field then carries the answer, with
        // no count.
        if (per_day_kept.mantissa.is_zero()) {
            plan.days_fit = PlanCount{{}, "a shoot day needs 0 bytes, so any number of days fits"};
        } else {
            // capacity / day: the fraction's numerator over day x denominator.
            Division d{capacity->numerator, per_day_kept.mantissa};
            d.divisor.multiply(capacity->denominator);
            // As in over, the shift goes to the side that keeps both numbers whole. For a day of 3
            // x 2^-1 bytes and a capacity of 10, this divides 20 by 3.
            if (per_day_kept.exponent >= 0) d.divisor.shift_left(static_cast<unsigned>(per_day_kept.exponent));
            else d.dividend.shift_left(static_cast<unsigned>(-per_day_kept.exponent));
            // The remainder is ignored, since a day that fits only in part does not count: 20 / 3
            // gives 6 days. Cards and seconds round up instead.
            bool remainder = false;
            plan.days_fit = PlanCount{count_decimal(quotient(d.dividend, d.divisor, remainder)), {}};
        }
    }
    return plan;
}

}  // namespace calc
