// Result texts: the prefix step and the two-stage decimal rounding of the quotient.
#include "calc/format.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "calc/exact/big_unsigned.h"
#include "calc/exact/exact_number.h"
#include "calc/exact/ieee.h"
#include "calc/exact/wide.h"

namespace calc {
namespace {

struct UnitSystem {
    double base;
    const char* word;
};

UnitSystem unit_system(Units units) {
    switch (units) {
    case Units::binary_bytes: return {1024.0, "iBytes"};
    case Units::bits: return {1000.0, "bits"};
    case Units::decimal_bytes: break;
    }
    return {1000.0, "Bytes"};
}

// Significant digits kept by the first rounding stage.
constexpr int kept_digits = 17;

// 5^0 .. 5^27, the largest power of 5 in 63 bits.
constexpr std::array<std::uint64_t, 28> powers_of_5 = [] {
    std::array<std::uint64_t, 28> p{};
    p[0] = 1;
    for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 5;
    return p;
}();

// 5^k for k <= 13, the largest power of 5 in 32 bits.
std::uint32_t pow5(int k) { return static_cast<std::uint32_t>(powers_of_5[static_cast<std::size_t>(k)]); }

// Decimal digits of a magnitude, most significant first, with the point
// after the first `integer_digits` of them.
struct Digits {
    char digit[64];  // values 0..9, not characters
    int count = 0;
    int integer_digits = 0;

    int at(int i) const { return i < count ? digit[i] : 0; }

    // Adds one unit at index i, carrying leftwards; a carry out of the first
    // digit becomes a new leading integer digit.
    void raise(int i) {
        while (count <= i) digit[count++] = 0;
        for (; i >= 0; --i) {
            if (digit[i] < 9) {
                ++digit[i];
                return;
            }
            digit[i] = 0;
        }
        for (int j = count; j > 0; --j) digit[j] = digit[j - 1];
        digit[0] = 1;
        ++count;
        ++integer_digits;
    }

    // Keeps the digits before index i, raising the last kept one when the
    // digit at i is 5 or more; everything from i on becomes 0.
    void round_at(int i) {
        const bool up = at(i) >= 5;
        if (count > i) count = i;
        if (up) raise(i - 1);
    }
};

// floor(x / 2^k) for k > 0.
std::uint64_t shifted_right(const BigUnsigned& x, int k) { return x.bits_from(static_cast<unsigned>(k)); }

// The exponent of 10 that leaves 18 or 19 digits in floor(mag * 10^scale), for mag in
// [2^(exponent-1), 2^exponent): floor(log10(mag)) is `lowest` or one more (78913 / 2^18 is
// log10(2) to 8 digits).
int scale_for(std::int64_t exponent) {
    const std::int64_t scaled_log = (exponent - 1) * 78913;
    const auto lowest = static_cast<int>((scaled_log >= 0 ? scaled_log : scaled_log - 262143) / 262144);  // rounded down
    return 17 - lowest;
}

// The digits of `leading`, floor(mag * 10^scale) of 18 or 19 digits, written from the right,
// nine at a time in 32 bits (quicker than 64-bit steps), after the zeros of 0.000ddd.
// Inlined into the one path of every result text, as it was before the exact quantities shared it.
[[gnu::always_inline]] inline Digits digits_of(std::uint64_t leading, int scale) {
    const int n = leading >= 1000000000000000000u ? 19 : 18;
    Digits d;
    d.integer_digits = n - scale;
    const int zeros = d.integer_digits > 0 ? 0 : 1 - d.integer_digits;
    if (zeros > 0) d.integer_digits = 1;
    d.count = zeros + n;
    for (int i = 0; i < zeros; ++i) d.digit[i] = 0;
    int at = d.count;
    for (int chunk = 0; chunk < 2; ++chunk, leading /= 1000000000u) {
        auto nine = static_cast<std::uint32_t>(leading % 1000000000u);
        for (int i = 0; i < 9; ++i, nine /= 10) d.digit[--at] = static_cast<char>(nine % 10);
    }
    if (at > zeros) d.digit[--at] = static_cast<char>(leading);
    return d;
}

// The leading digits of the exact decimal expansion of mag = mantissa x 2^shift > 0, at least
// up to its 18th significant digit: floor(mag * 10^scale), computed exactly for the scale that
// leaves 18 or 19 digits. mag * 10^scale is mantissa * 5^scale * 2^(shift + scale), or for a
// negative scale (mag is then an integer above 10^17) the integer mantissa << shift divided by
// 5^-scale and by 2^-scale, each rounded down.
std::uint64_t leading_digits(BigUnsigned exact, std::int64_t shift, int scale) {
    if (scale >= 0) {
        exact.multiply_pow5(static_cast<unsigned>(scale));
        const std::int64_t binary = shift + scale;
        return binary >= 0 ? exact.shift_left(static_cast<unsigned>(binary)).bits_from(0)
                           : shifted_right(exact, static_cast<int>(-binary));
    }
    if (shift >= 0) exact.shift_left(static_cast<unsigned>(shift));
    else exact.shift_right(static_cast<unsigned>(-shift));
    for (int rest = -scale; rest > 0; rest -= 13) exact.divide(pow5(rest < 13 ? rest : 13));
    return shifted_right(exact, -scale);
}

// The same for a mantissa of at most 64 bits. 5^27 is the largest power of 5 in 63 bits: up to
// it, mantissa * 5^scale takes at most 127 bits and the same floor is taken in 128 bits, without
// a big number (the usual case: every quotient from 10^-4 to 10^17).
std::uint64_t leading_digits(std::uint64_t mantissa, std::int64_t shift, int scale) {
    if (scale < 0 || scale > 27) return leading_digits(BigUnsigned(mantissa), shift, scale);
    const Wide product = wide_product(mantissa, powers_of_5[static_cast<std::size_t>(scale)]);
    // The result has at most 19 digits, so the shift stays within the 128 bits.
    const auto binary = static_cast<int>(shift + scale);
    return (binary >= 0 ? shifted_left(product, binary) : shifted_right(product, -binary)).low;
}

// The digits of mantissa x 2^shift > 0, by the 128-bit path where the mantissa fits 64 bits.
Digits expand(const BigUnsigned& mantissa, std::int64_t shift) {
    const int scale = scale_for(static_cast<std::int64_t>(mantissa.bit_length()) + shift);
    return digits_of(mantissa.bit_length() <= 64 ? leading_digits(mantissa.bits_from(0), shift, scale)
                                                 : leading_digits(mantissa, shift, scale),
                     scale);
}

// A double's magnitude, read from its bits (no call into the maths library).
Digits expand(double mag) {
    const BinaryValue parts = binary_value(mag);
    const int scale = scale_for(bit_length(parts.mantissa) + parts.exponent);
    return digits_of(leading_digits(parts.mantissa, parts.exponent, scale), scale);
}

// A result text being written: at most a sign, 43 integer digits (an exact quantity's largest,
// below 2^200, over 2^60), the point, two decimals, a space, a prefix, a unit word and "/sec", so
// it never needs the heap until it is handed on as a string of its exact length.
struct Text {
    char at[64];
    std::size_t size = 0;

    void add(char c) { at[size++] = c; }
    void add(const char* word) {
        while (*word != '\0') at[size++] = *word++;
    }
};

// The quotient with exactly two decimals: first cut to 17 significant digits,
// then to two decimals, each cut raising the last kept digit when the next is
// 5 or more. Exact halves therefore go up (3.125 -> 3.13), unlike printf.
[[gnu::always_inline]] inline void append_rounded(Text& out, Digits d) {
    int first = 0;
    while (d.at(first) == 0) ++first;
    d.round_at(first + kept_digits);
    d.round_at(d.integer_digits + 2);

    for (int i = 0; i < d.integer_digits; ++i) out.add(static_cast<char>('0' + d.at(i)));
    out.add('.');
    out.add(static_cast<char>('0' + d.at(d.integer_digits)));
    out.add(static_cast<char>('0' + d.at(d.integer_digits + 1)));
}

void append_fixed(Text& out, double quotient) {
    if (std::signbit(quotient)) out.add('-');
    const double mag = std::fabs(quotient);
    // Below this nothing can reach the third decimal, even after a carry.
    if (mag < 0.0009) {
        out.add("0.00");
        return;
    }
    append_rounded(out, expand(mag));
}

constexpr char prefixes[] = {'K', 'M', 'G', 'T', 'P', 'E'};

std::string quantity_text(float quantity, Units units, const char* suffix) {
    const UnitSystem system = unit_system(units);
    const double value = quantity;

    // power[i] is base^(i+1), exact in a double for both bases.
    double power[6];
    power[0] = system.base;
    for (int i = 1; i < 6; ++i) power[i] = power[i - 1] * system.base;

    // The highest power the quantity strictly exceeds; a quantity equal to a
    // power takes the step below it.
    int step = 5;
    while (step >= 0 && !(value > power[step])) --step;

    Text text;
    if (std::isnan(value)) {
        text.add("nan");
    } else if (std::isinf(value)) {
        text.add(value < 0 ? "-inf" : "inf");
    } else {
        append_fixed(text, step < 0 ? value : ieee::divide(value, power[step]));
    }
    text.add(' ');
    if (step >= 0) text.add(prefixes[step]);
    text.add(system.word);
    text.add(suffix);
    return std::string(text.at, text.size);
}

}  // namespace

// The digits of the quantity itself; the prefix step, the highest power of the base that it
// strictly exceeds, moves the point by three places a step for 1000 and scales by 2^-10 a step
// for 1024. Only a quantity whose digits read 1000...0 can equal a power of 1000: that one is
// compared exactly.
std::string format_exact_quantity(const BigUnsigned& mantissa, std::int64_t exponent2, Units units) {
    const UnitSystem system = unit_system(units);
    Text text;
    int step = -1;
    if (mantissa.is_zero()) {
        text.add("0.00");
    } else if (system.base == 1024.0) {
        // m x 2^e > 2^(10n): above 2^(10n + 1) by its length, or of that length and not a power of two.
        const std::int64_t length = static_cast<std::int64_t>(mantissa.bit_length()) + exponent2;
        const bool power_of_two = !mantissa.any_bit_below(mantissa.bit_length() - 1);
        for (int n = 6; n >= 1 && step < 0; --n)
            if (length > 10 * n + 1 || (length == 10 * n + 1 && !power_of_two)) step = n - 1;
        const std::int64_t shift = exponent2 - 10 * (step + 1);
        if (length - 10 * (step + 1) < -10) text.add("0.00");  // below 2^-11, far below 0.0009
        else append_rounded(text, expand(mantissa, shift));
    } else if (static_cast<std::int64_t>(mantissa.bit_length()) + exponent2 < -10) {
        text.add("0.00");  // below 2^-11, far below 0.0009, where nothing reaches the third decimal
    } else {
        Digits d = expand(mantissa, exponent2);
        const bool leading_power = d.integer_digits > 0 && d.digit[0] == 1 && [&d] {
            for (int i = 1; i < d.count; ++i)
                if (d.digit[i] != 0) return false;
            return true;
        }();
        for (int n = 6; n >= 1 && step < 0; --n) {
            if (d.integer_digits < 3 * n + 1) continue;
            if (d.integer_digits == 3 * n + 1 && leading_power) {
                BigUnsigned power(1);
                power.multiply_pow5(static_cast<unsigned>(3 * n));
                BigUnsigned value = mantissa;
                const std::int64_t shift = exponent2 - 3 * n;
                if (shift >= 0) value.shift_left(static_cast<unsigned>(shift));
                else power.shift_left(static_cast<unsigned>(-shift));
                if (!(power < value)) continue;
            }
            step = n - 1;
        }
        d.integer_digits -= 3 * (step + 1);
        append_rounded(text, d);
    }
    text.add(' ');
    if (step >= 0) text.add(prefixes[step]);
    text.add(system.word);
    return std::string(text.at, text.size);
}

std::string format_quantity(float quantity, Units units) { return quantity_text(quantity, units, ""); }

std::string format_rate(float quantity, Units units) { return quantity_text(quantity, units, "/sec"); }

}  // namespace calc
