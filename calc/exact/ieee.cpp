// IEEE double and float arithmetic in integers: unpack, compute exactly (with a sticky bit), round once.
#include "calc/exact/ieee.h"

#include <cstring>
#include <limits>
#include <utility>

#include "calc/exact/wide.h"

namespace calc::ieee {
namespace {

using u64 = std::uint64_t;

// A binary interchange format: significand bits (with the hidden one), the
// exponent of the lowest significand bit of a subnormal, and the biased
// exponent of infinity.
struct Format {
    int precision;
    int min_exponent;
    int max_biased;
};
constexpr Format binary64{53, -1074, 2047};
constexpr Format binary32{24, -149, 255};

// A finite magnitude significand * 2^exponent, with its sign.
struct Finite {
    bool negative;
    u64 significand;
    int exponent;
};

enum class Kind { zero, finite, infinite, nan };

struct Unpacked {
    Kind kind;
    Finite value;
};

u64 bits_of(double d) {
    u64 b = 0;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

double double_of(u64 b) {
    double d = 0;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

Unpacked unpack(double d) {
    const u64 b = bits_of(d);
    const bool negative = (b >> 63) != 0;
    const auto biased = static_cast<int>((b >> 52) & 0x7ff);
    const u64 fraction = b & ((u64{1} << 52) - 1);
    if (biased == 0x7ff) return {fraction == 0 ? Kind::infinite : Kind::nan, {negative, 0, 0}};
    if (biased == 0) return {fraction == 0 ? Kind::zero : Kind::finite, {negative, fraction, -1074}};
    return {Kind::finite, {negative, fraction | u64{1} << 52, biased - 1075}};
}

// The bits of the nearest value of the format, ties to even; beyond its
// range an infinity. Bits of the result below those of the significand need
// sticky == false, or a significand at least two bits longer than the format's.
u64 round_to(const Format& f, bool negative, u64 significand, int exponent, bool sticky) {
    const u64 sign = negative ? u64{1} << (f.precision == 53 ? 63 : 31) : 0;
    if (significand == 0) return sign;
    // Exponent of the lowest kept bit: the format's precision, or the subnormal floor.
    int low = exponent + bit_length(significand) - f.precision;
    if (low < f.min_exponent) low = f.min_exponent;
    u64 kept = 0;
    if (low <= exponent) {
        kept = significand << (exponent - low);
    } else {
        const int drop = low - exponent;
        kept = drop >= 64 ? 0 : significand >> drop;
        const bool half = drop <= 64 && ((significand >> (drop - 1)) & 1) != 0;
        const bool below = sticky || (drop >= 65 ? significand != 0
                                                 : (significand & ((u64{1} << (drop - 1)) - 1)) != 0);
        if (half && (below || (kept & 1) != 0)) ++kept;
        if (kept >> f.precision != 0) {  // carried into a new top bit
            kept >>= 1;
            ++low;
        }
    }
    // kept * 2^low with kept < 2^precision: the biased exponent added to the
    // significand field also carries the hidden bit, subnormal or not.
    const u64 hidden = u64{1} << (f.precision - 1);
    const int biased = low - f.min_exponent + (kept >= hidden ? 1 : 0);
    if (biased >= f.max_biased) return sign | static_cast<u64>(f.max_biased) << (f.precision - 1);
    return sign | ((static_cast<u64>(low - f.min_exponent) << (f.precision - 1)) + kept);
}

double packed(const Finite& v, bool sticky) {
    return double_of(round_to(binary64, v.negative, v.significand, v.exponent, sticky));
}

double nan() { return double_of(double_nan_bits); }

double infinity(bool negative) { return double_of((negative ? u64{1} << 63 : 0) | u64{0x7ff} << 52); }

double zero(bool negative) { return double_of(negative ? u64{1} << 63 : 0); }

// Moves the top bit of a nonzero significand to bit 52.
Finite normalized(Finite v) {
    const int shift = 53 - bit_length(v.significand);
    return {v.negative, v.significand << shift, v.exponent - shift};
}

// True where the unit computes each double and float operation in its own type, rounded once to
// nearest (FLT_EVAL_METHOD 0: SSE, ARM, POWER, z, MIPS, WebAssembly, soft float; not the x87). Its
// results are then the bits IEEE 754 defines, the same as the integer operations' (the tests hold
// both against the exact reference); only its NaNs differ, and become the one NaN.
constexpr bool unit_rounds_once =
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ == 0
    std::numeric_limits<double>::is_iec559 && std::numeric_limits<float>::is_iec559;
#else
    false;
#endif

double unit_double(double r) { return r == r ? r : nan(); }

}  // namespace

double multiply(double a, double b) { return unit_rounds_once ? unit_double(a * b) : integer::multiply(a, b); }
double add(double a, double b) { return unit_rounds_once ? unit_double(a + b) : integer::add(a, b); }
double divide(double a, double b) { return unit_rounds_once ? unit_double(a / b) : integer::divide(a, b); }

float to_float(double value) {
    if (!unit_rounds_once) return integer::to_float(value);
    if (value != value) {
        float f = 0;
        std::memcpy(&f, &float_nan_bits, sizeof f);
        return f;
    }
    return static_cast<float>(value);
}

double from_parts(bool negative, std::uint64_t significand, int exponent, bool sticky) {
    return packed({negative, significand, exponent}, sticky);
}

namespace integer {

double multiply(double a, double b) {
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    const bool negative = x.value.negative != y.value.negative;
    if (x.kind == Kind::nan || y.kind == Kind::nan) return nan();
    if (x.kind == Kind::infinite || y.kind == Kind::infinite) {
        return x.kind == Kind::zero || y.kind == Kind::zero ? nan() : infinity(negative);
    }
    if (x.kind == Kind::zero || y.kind == Kind::zero) return zero(negative);

    // The 106-bit product, as high and low 64 bits.
    const Wide product = wide_product(x.value.significand, y.value.significand);
    const u64 product_lo = product.low;
    const u64 product_hi = product.high;

    int exponent = x.value.exponent + y.value.exponent;
    u64 significand = product_lo;
    bool sticky = false;
    if (product_hi != 0) {  // keep the top 64 bits, the rest as sticky
        const int extra = bit_length(product_hi);
        significand = product_hi << (64 - extra) | product_lo >> extra;
        sticky = (product_lo & ((u64{1} << extra) - 1)) != 0;
        exponent += extra;
    }
    return packed({negative, significand, exponent}, sticky);
}

double add(double a, double b) {
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    if (x.kind == Kind::nan || y.kind == Kind::nan) return nan();
    if (x.kind == Kind::infinite || y.kind == Kind::infinite) {
        if (x.kind == Kind::infinite && y.kind == Kind::infinite && x.value.negative != y.value.negative) return nan();
        return infinity(x.kind == Kind::infinite ? x.value.negative : y.value.negative);
    }
    if (y.kind == Kind::zero) return x.kind == Kind::zero ? zero(x.value.negative && y.value.negative) : a;
    if (x.kind == Kind::zero) return b;

    // Larger magnitude first: a larger exponent means a larger magnitude, as
    // only the lowest exponent holds subnormals.
    Finite big = x.value;
    Finite small = y.value;
    if (small.exponent > big.exponent || (small.exponent == big.exponent && small.significand > big.significand))
        std::swap(big, small);

    // Ten guard bits; the smaller operand's bits shifted out become sticky.
    constexpr int guard = 10;
    const u64 big_bits = big.significand << guard;
    u64 small_bits = small.significand << guard;
    const int distance = big.exponent - small.exponent;
    bool sticky = false;
    if (distance >= 64) {
        sticky = true;
        small_bits = 0;
    } else if (distance > 0) {
        sticky = (small_bits & ((u64{1} << distance) - 1)) != 0;
        small_bits >>= distance;
    }
    u64 sum = 0;
    if (big.negative == small.negative) {
        sum = big_bits + small_bits;
    } else {
        // Subtracting a sticky remainder as well borrows one unit and leaves
        // the rest, still a positive amount below one unit.
        sum = big_bits - small_bits - (sticky ? 1 : 0);
        if (sum == 0) return zero(false);
    }
    return packed({big.negative, sum, big.exponent - guard}, sticky);
}

double divide(double a, double b) {
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    const bool negative = x.value.negative != y.value.negative;
    if (x.kind == Kind::nan || y.kind == Kind::nan) return nan();
    if (x.kind == Kind::infinite) return y.kind == Kind::infinite ? nan() : infinity(negative);
    if (y.kind == Kind::infinite) return zero(negative);
    if (y.kind == Kind::zero) return x.kind == Kind::zero ? nan() : infinity(negative);
    if (x.kind == Kind::zero) return zero(negative);

    // Long division in chunks of as many bits as the divisor leaves room for
    // in 64: its trailing zeros are a power of two (binary prefixes divide by
    // one), and 10^18 keeps 42 significant bits, so few steps are needed.
    // The quotient gets at least 55 bits; the remainder becomes the sticky bit.
    const Finite dividend = normalized(x.value);
    u64 divisor = y.value.significand;
    int exponent = dividend.exponent - y.value.exponent;
    const int zeros = __builtin_ctzll(divisor);
    divisor >>= zeros;
    exponent -= zeros;
    const int chunk = 64 - bit_length(divisor);
    u64 quotient = dividend.significand / divisor;
    u64 remainder = dividend.significand % divisor;
    while (bit_length(quotient) < 55) {
        const int room = 64 - bit_length(quotient);
        const int step = chunk < room ? chunk : room;
        const u64 widened = remainder << step;
        quotient = quotient << step | widened / divisor;
        remainder = widened % divisor;
        exponent -= step;
    }
    return packed({negative, quotient, exponent}, remainder != 0);
}

float to_float(double value) {
    const Unpacked v = unpack(value);
    std::uint32_t bits = 0;
    switch (v.kind) {
    case Kind::nan: bits = float_nan_bits; break;
    case Kind::infinite: bits = (v.value.negative ? 0x80000000u : 0u) | 0x7f800000u; break;
    case Kind::zero: bits = v.value.negative ? 0x80000000u : 0u; break;
    case Kind::finite:
        bits = static_cast<std::uint32_t>(
            round_to(binary32, v.value.negative, v.value.significand, v.value.exponent, false));
        break;
    }
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace integer
}  // namespace calc::ieee
