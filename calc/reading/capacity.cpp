// Capacities read as exact fractions of bytes, and the longest whole duration whose storage total fits one.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "calc/exact/exact_number.h"
#include "calc/exact/ieee.h"
#include "calc/exact/wide.h"
#include "calc/reading/phrases.h"
#include "calc/rates.h"
#include "calc/reading/reading.h"

namespace calc {
namespace {

Reading<Capacity> capacity_failure(std::string_view what, std::string_view text, bool malformed,
                                   const std::string& why) {
    return failed_reading<Capacity>(what, text, malformed, why);
}

constexpr const char* capacity_form =
    "give a number of bytes with an optional prefix k, M, G, T, P, E (powers of 1000) or Ki, Mi, Gi, Ti, "
    "Pi, Ei (powers of 1024) and an optional B, such as 64GB, 1.5TiB, 500000000000 or \"2 TB\"";

// The multiplier of a prefix ("", "k", "K", "M", ..., "Ki", ..., "Ei") and its length; 0 length for none.
struct CapacityPrefix {
    std::size_t length = 0;
    BigUnsigned factor{1};
};

CapacityPrefix capacity_prefix(std::string_view text) {
    static constexpr char letters[] = "kMGTPE";
    CapacityPrefix prefix;
    if (text.empty()) return prefix;
    // Only K is taken in either case. A lower-case m or g matches no letter, stays in the text and
    // makes the caller refuse it.
    const char c = text.front() == 'K' ? 'k' : text.front();
    for (unsigned i = 0; letters[i] != '\0'; ++i) {
        if (c != letters[i]) continue;
        // The position in the list gives the power: M is at index 1, so its power is 2 and the
        // factor becomes 10^6 for "M" or 2^20 for "Mi".
        const unsigned power = i + 1;
        if (text.size() > 1 && text[1] == 'i') {
            prefix.length = 2;
            prefix.factor.shift_left(10 * power);
        } else {
            prefix.length = 1;
            prefix.factor.multiply_pow10(3 * power);
        }
        break;
    }
    return prefix;
}

// A capacity as the search compares totals with it: where its numerator and denominator both fit
// in 64 bits (any card or disk), the products fit in 128 and no big number is needed.
struct Limit {
    const Capacity& capacity;
    bool narrow;
    std::uint64_t numerator;
    std::uint64_t denominator;

    explicit Limit(const Capacity& c)
        : capacity(c),
          narrow(c.numerator.bit_length() <= 64 && c.denominator.bit_length() <= 64),
          numerator(c.numerator.bits_from(0)),
          denominator(c.denominator.bits_from(0)) {}
};

// Total(s) within the capacity: finite, and m x 2^e <= numerator / denominator.
bool within(float total, const Limit& limit) {
    if (!std::isfinite(total)) return false;
    const BinaryValue b = binary_value(total);
    if (b.mantissa == 0) return true;
    if (b.negative) return true;
    if (limit.narrow) {
        // m x denominator has at most 24 + 64 bits; a side shifted past 128 bits is the larger.
        const Wide left = wide_product(b.mantissa, limit.denominator);
        const Wide right{0, limit.numerator};
        if (b.exponent >= 0) return bit_length(left) + b.exponent <= 64 && shifted_left(left, b.exponent) <= right;
        return bit_length(right) - b.exponent > 128 || left <= shifted_left(right, -b.exponent);
    }
    const Capacity& capacity = limit.capacity;
    BigUnsigned left(b.mantissa);
    left.multiply(capacity.denominator);
    BigUnsigned right = capacity.numerator;
    if (b.exponent >= 0) {
        left.shift_left(static_cast<unsigned>(b.exponent));
    } else {
        right.shift_left(static_cast<unsigned>(-b.exponent));
    }
    return left <= right;
}

// Seconds up to 2^53 are exact as doubles: the search stays below that.
constexpr std::uint64_t most_seconds = std::uint64_t{1} << 53;

Reading<std::uint64_t> fit_failure(const std::string& why) {
    Reading<std::uint64_t> r;
    r.error = why;
    return r;
}

// About how many seconds fit, from the capacity and the rates in doubles, within [0, most_seconds).
std::uint64_t guessed_seconds(float video_rate, float audio_rate, float multiplier, const Capacity& capacity) {
    const auto approximate = [](const BigUnsigned& n) {
        const unsigned bits = n.bit_length();
        const unsigned shift = bits > 64 ? bits - 64 : 0;
        return ieee::from_parts(false, n.bits_from(shift), static_cast<int>(shift), false);
    };
    const double rate =
        (static_cast<double>(video_rate) + static_cast<double>(audio_rate)) * static_cast<double>(multiplier);
    const double seconds = approximate(capacity.numerator) / approximate(capacity.denominator) / rate;
    if (!(seconds >= 0)) return 0;  // NaN too
    if (seconds >= static_cast<double>(most_seconds - 1)) return most_seconds - 1;
    return static_cast<std::uint64_t>(seconds);
}

}  // namespace

Reading<Capacity> read_capacity(std::string_view text, std::string_view what) {
    if (text.size() > longest_value) return capacity_failure(what, text, true, too_long(text));
    std::string_view body = trimmed(text);
    const bool negative = !body.empty() && body.front() == '-';
    if (negative) body.remove_prefix(1);
    const DecimalScan scan = scan_decimal(body, false);
    if (scan.length == 0) return capacity_failure(what, text, true, std::string("not a byte count; ") + capacity_form);
    std::string_view rest = trimmed(body.substr(scan.length));
    const CapacityPrefix prefix = capacity_prefix(rest);
    rest.remove_prefix(prefix.length);
    if (!(rest.empty() || rest == "B" || rest == "Bytes" || rest == "bytes" || rest == "Byte" || rest == "byte")) {
        if (rest == "b" || rest == "bit" || rest == "bits")
            return capacity_failure(what, text, true, std::string("a capacity is counted in bytes (B), not bits; ") +
                                                    capacity_form);
        return capacity_failure(what, text, true, std::string("not a byte count; ") + capacity_form);
    }
    if (negative) return capacity_failure(what, text, false, "must be more than 0, not negative");
    if (scan.value.is_zero()) return capacity_failure(what, text, false, "must be more than 0");

    Capacity capacity{scan.value.digits, BigUnsigned(1)};
    capacity.numerator.multiply(prefix.factor);
    capacity.denominator.multiply_pow10(static_cast<unsigned>(-scan.value.exponent10));
    Reading<Capacity> r;
    r.value = std::move(capacity);
    return r;
}

Reading<std::uint64_t> fit_seconds(float video_rate, float audio_rate, float multiplier, const Capacity& capacity) {
    if (std::isnan(multiplier)) return fit_failure("the multiplier is not a number");
    if (std::isinf(multiplier) && multiplier > 0) return fit_failure("the multiplier must be finite");
    if (!(multiplier > 0)) return fit_failure("the multiplier must be more than 0");
    if (!std::isfinite(video_rate) || !std::isfinite(audio_rate)) return fit_failure("the rates are not finite");
    if (video_rate < 0 || audio_rate < 0) return fit_failure("the rates must not be negative");
    if (capacity.numerator.is_zero() || capacity.denominator.is_zero())
        return fit_failure("the capacity must be more than 0");

    const auto total = [&](std::uint64_t s) {
        return storage_total(video_rate, audio_rate, static_cast<double>(s), multiplier);
    };
    const Limit limit(capacity);
    const auto fits = [&](std::uint64_t s) { return within(total(s), limit); };
    // Where the longest duration counted exactly fits, there is no longest time.
    const auto beyond = [&] {
        if (total(most_seconds) == 0.0f)
            return fit_failure("the storage total is 0 for any duration, so any duration fits");
        return fit_failure("at least " + std::to_string(most_seconds) +
                           " seconds fit, the longest duration that is counted exactly");
    };

    // fits(low) and not fits(high); the total only grows with the seconds, and fits(0). The search
    // starts from the quotient in doubles, which only makes it short: whatever the guess, the answer
    // is the one largest duration that fits, by the exact comparison. A guess that does not fit
    // shows that most_seconds does not either.
    const std::uint64_t guess = guessed_seconds(video_rate, audio_rate, multiplier, capacity);
    std::uint64_t low = 0;
    std::uint64_t high = most_seconds;
    std::uint64_t step = 1;
    if (fits(guess)) {
        low = guess;
        for (high = std::min(low + step, most_seconds); fits(high); high = std::min(low + step, most_seconds)) {
            if (high == most_seconds) return beyond();
            low = high;
            step *= 2;
        }
    } else {
        high = guess;
        for (low = high > step ? high - step : 0; low > 0 && !fits(low); low = high > step ? high - step : 0) {
            high = low;
            step *= 2;
        }
    }
    while (high - low > 1) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (fits(middle)) {
            low = middle;
        } else {
            high = middle;
        }
    }
    Reading<std::uint64_t> r;
    r.value = low;
    return r;
}

}  // namespace calc
