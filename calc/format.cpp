// Result texts: the prefix step and the two-stage decimal rounding of the quotient.
#include "calc/format.h"

#include <cmath>
#include <cstdint>

namespace calc {
namespace {

__extension__ typedef unsigned __int128 uint128;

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

// The exact decimal expansion of mag > 0 up to its 18th significant digit.
// mag is below 2^128 and at least 2^-11, so the integer part fits in 128 bits
// and the fraction in at most 63 binary places.
Digits expand(double mag) {
    int exponent = 0;
    const double fraction = std::frexp(mag, &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = exponent - 53;  // mag == mantissa * 2^shift

    uint128 integer = 0;
    std::uint64_t frac = 0;
    int frac_bits = 0;
    if (shift >= 0) {
        integer = static_cast<uint128>(mantissa) << shift;
    } else {
        frac_bits = -shift;
        integer = mantissa >> frac_bits;
        frac = mantissa & ((std::uint64_t{1} << frac_bits) - 1);
    }

    Digits d;
    char reversed[40];
    int n = 0;
    if (integer >> 64 != 0) {
        for (; integer != 0; integer /= 10) reversed[n++] = static_cast<char>(integer % 10);
    } else {
        for (auto small = static_cast<std::uint64_t>(integer); small != 0; small /= 10)
            reversed[n++] = static_cast<char>(small % 10);
    }
    if (n == 0) {
        d.digit[d.count++] = 0;
    } else {
        while (n > 0) d.digit[d.count++] = reversed[--n];
    }
    d.integer_digits = d.count;

    int significant = (d.count == 1 && d.digit[0] == 0) ? 0 : d.count;
    const std::uint64_t mask = frac_bits == 0 ? 0 : (std::uint64_t{1} << frac_bits) - 1;
    while (frac != 0 && significant <= kept_digits) {
        const uint128 scaled = static_cast<uint128>(frac) * 10;
        const auto next = static_cast<char>(scaled >> frac_bits);
        frac = static_cast<std::uint64_t>(scaled) & mask;
        d.digit[d.count++] = next;
        if (significant > 0 || next != 0) ++significant;
    }
    return d;
}

// The quotient with exactly two decimals: first cut to 17 significant digits,
// then to two decimals, each cut raising the last kept digit when the next is
// 5 or more. Exact halves therefore go up (3.125 -> 3.13), unlike printf.
void append_fixed(std::string& out, double quotient) {
    if (std::signbit(quotient)) out += '-';
    const double mag = std::fabs(quotient);
    // Below this nothing can reach the third decimal, even after a carry.
    if (mag < 0.0009) {
        out += "0.00";
        return;
    }
    Digits d = expand(mag);
    int first = 0;
    while (d.at(first) == 0) ++first;
    d.round_at(first + kept_digits);
    d.round_at(d.integer_digits + 2);

    for (int i = 0; i < d.integer_digits; ++i) out += static_cast<char>('0' + d.at(i));
    out += '.';
    out += static_cast<char>('0' + d.at(d.integer_digits));
    out += static_cast<char>('0' + d.at(d.integer_digits + 1));
}

}  // namespace

std::string format_quantity(float quantity, Units units) {
    static constexpr char prefixes[] = {'K', 'M', 'G', 'T', 'P', 'E'};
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

    std::string text;
    text.reserve(48);
    if (std::isnan(value)) {
        text += std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text += value < 0 ? "-inf" : "inf";
    } else {
        append_fixed(text, step < 0 ? value : value / power[step]);
    }
    text += ' ';
    if (step >= 0) text += prefixes[step];
    text += system.word;
    return text;
}

}  // namespace calc
