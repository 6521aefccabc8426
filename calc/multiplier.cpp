// Reading the typed storage multiplier, as atof reads it in the classic locale, correctly rounded in integers.
#include "calc/multiplier.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "calc/exact/big_unsigned.h"
#include "calc/exact/ieee.h"

namespace calc {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// White space of the classic locale.
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal number: its significant digits (the first and the last nonzero;
// none for zero) times 10^exponent.
struct Decimal {
    std::string digits;
    std::int64_t exponent = 0;
};

// Beyond this many significant digits only whether the rest is zero can
// change the rounding: every halfway point between two doubles has at most
// 767 of them. A nonzero rest becomes one 1 after the kept digits.
constexpr std::size_t max_digits = 800;

// Written exponents are read up to this size; anything larger is far out of
// range either way, and the sums below stay far from the int64 limits.
constexpr std::int64_t exponent_cap = 1'000'000'000'000'000;

Decimal decimal_of(std::string_view mantissa, std::string_view exponent) {
    Decimal d;
    std::int64_t fraction_digits = 0;
    std::int64_t dropped = 0;
    bool dropped_nonzero = false;
    bool in_fraction = false;
    for (const char c : mantissa) {
        if (c == '.') {
            in_fraction = true;
            continue;
        }
        if (in_fraction) ++fraction_digits;
        if (d.digits.empty() && c == '0') continue;
        if (d.digits.size() < max_digits) {
            d.digits += c;
        } else {
            ++dropped;
            dropped_nonzero = dropped_nonzero || c != '0';
        }
    }

    std::int64_t written = 0;
    bool negative_exponent = false;
    std::size_t i = 0;
    if (i < exponent.size() && (exponent[i] == '+' || exponent[i] == '-')) negative_exponent = exponent[i++] == '-';
    for (; i < exponent.size(); ++i) {
        if (written < exponent_cap) written = written * 10 + (exponent[i] - '0');
    }
    d.exponent = dropped - fraction_digits + (negative_exponent ? -written : written);

    if (dropped_nonzero) {
        d.digits += '1';
        --d.exponent;
    } else {
        while (!d.digits.empty() && d.digits.back() == '0') {
            d.digits.pop_back();
            ++d.exponent;
        }
    }
    return d;
}

// n / 10^k for n > 0 and k <= 27, so that twice the remainder (below 5^k)
// fits in 64 bits: n / 5^k by long division, one bit at a time, times 2^-k.
double divide_by_pow10(bool negative, std::uint64_t n, int k) {
    std::uint64_t divisor = 1;
    for (int j = 0; j < k; ++j) divisor *= 5;
    std::uint64_t quotient = n / divisor;
    std::uint64_t remainder = n % divisor;
    int exponent = -k;
    while (quotient < std::uint64_t{1} << 62) {
        quotient <<= 1;
        remainder <<= 1;
        if (remainder >= divisor) {
            remainder -= divisor;
            quotient |= 1;
        }
        --exponent;
    }
    return ieee::from_parts(negative, quotient, exponent, remainder != 0);
}

// n * 5^k, or 0 when it does not fit in 64 bits.
std::uint64_t times_pow5_or_zero(std::uint64_t n, int k) {
    for (int j = 0; j < k; ++j) {
        if (n > ~std::uint64_t{0} / 5) return 0;
        n *= 5;
    }
    return n;
}

// The double nearest to the nonzero digits * 10^exponent, for exponents
// that keep the value between about 10^-326 and 10^310.
double nearest_double(bool negative, const std::string& digits, int exponent) {
    // Up to 19 digits fit in 64 bits: most texts need no big integer.
    if (digits.size() <= 19) {
        std::uint64_t n = 0;
        for (const char c : digits) n = n * 10 + static_cast<std::uint64_t>(c - '0');
        if (exponent >= 0) {  // n * 10^k == n * 5^k * 2^k
            const std::uint64_t odd_part = times_pow5_or_zero(n, exponent);
            if (odd_part != 0) return ieee::from_parts(negative, odd_part, exponent, false);
        } else if (exponent >= -27) {
            return divide_by_pow10(negative, n, -exponent);
        }
    }

    BigUnsigned n;
    for (std::size_t i = 0; i < digits.size(); i += 9) {
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        for (std::size_t j = i; j < digits.size() && j < i + 9; ++j) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[j] - '0');
            scale *= 10;
        }
        n.multiply(scale).add(chunk);
    }
    if (exponent >= 0) {
        n.multiply_pow10(static_cast<unsigned>(exponent));
        const unsigned length = n.bit_length();
        if (length <= 64) return ieee::from_parts(negative, n.bits_from(0), 0, false);
        return ieee::from_parts(negative, n.bits_from(length - 64), static_cast<int>(length - 64),
                                n.any_bit_below(length - 64));
    }

    // n / 10^k == (n / 5^k) * 2^-k. Scale n or 5^k by a power of two so that
    // their lengths differ by 63 bits: the quotient then has 63 or 64 bits,
    // found one at a time by long division.
    const int k = -exponent;
    BigUnsigned divisor(1);
    divisor.multiply_pow5(static_cast<unsigned>(k));
    const int gap = static_cast<int>(n.bit_length()) - static_cast<int>(divisor.bit_length());
    int binary_exponent = -k;
    if (gap < 63) {
        n.shift_left(static_cast<unsigned>(63 - gap));
        binary_exponent -= 63 - gap;
    } else {
        divisor.shift_left(static_cast<unsigned>(gap - 63));
        binary_exponent += gap - 63;
    }
    divisor.shift_left(63);
    std::uint64_t quotient = 0;
    for (int bit = 63; bit >= 0; --bit) {
        if (divisor <= n) {
            n.subtract(divisor);
            quotient |= std::uint64_t{1} << bit;
        }
        n.shift_left(1);
    }
    return ieee::from_parts(negative, quotient, binary_exponent, !n.is_zero());
}

// The double nearest to a decimal with the given sign: an infinity above
// the double range, a zero below it.
double value_of(bool negative, const Decimal& d) {
    const double zero = negative ? -0.0 : 0.0;
    if (d.digits.empty()) return zero;
    // The power of ten of the leading digit: 10^309 and up is beyond the
    // largest double; below 10^-325 the value is less than half the smallest one.
    const std::int64_t leading = d.exponent + static_cast<std::int64_t>(d.digits.size()) - 1;
    if (leading >= 309) return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (leading < -325) return zero;
    return nearest_double(negative, d.digits, static_cast<int>(d.exponent));
}

}  // namespace

float read_multiplier(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && is_space(text[i])) ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    const std::size_t mantissa_begin = i;
    std::size_t digits = 0;
    for (; i < n && is_digit(text[i]); ++i) ++digits;
    if (i < n && text[i] == '.') {
        for (++i; i < n && is_digit(text[i]); ++i) ++digits;
    }
    if (digits == 0) return 0.0f;
    const std::size_t mantissa_end = i;

    // An exponent counts only when at least one digit follows its sign.
    std::size_t exponent_begin = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && is_digit(text[j])) {
            exponent_begin = i + 1;
            for (i = j; i < n && is_digit(text[i]); ++i) {
            }
        }
    }

    const std::string_view mantissa = text.substr(mantissa_begin, mantissa_end - mantissa_begin);
    const std::string_view exponent =
        exponent_begin > mantissa_end ? text.substr(exponent_begin, i - exponent_begin) : std::string_view{};
    // Correctly rounded to a double, then stored as a float, rounding to
    // nearest; beyond the float range this is an infinity.
    return ieee::to_float(value_of(negative, decimal_of(mantissa, exponent)));
}

}  // namespace calc
