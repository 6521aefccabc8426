// The reference rates: every double operation and float store emulated exactly on integers, sharing nothing with calc/.
#include "free_reference.h"

#include <cstdint>
#include <cstring>

namespace reference {
namespace {

// An unsigned integer of 128 bits in two halves: wide enough for a product
// of two significands and for a sum aligned over 70 bits. No compiler
// extension, so that 32-bit targets build it too.
struct Wide {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

Wide wide(std::uint64_t v) { return {0, v}; }

Wide product(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t mask = 0xffffffffu;
    const std::uint64_t a0 = a & mask, a1 = a >> 32, b0 = b & mask, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & mask) + (p10 & mask);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & mask)};
}

Wide sum(Wide a, Wide b) {
    const std::uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}

Wide shifted_left(Wide x, int s) {
    if (s == 0) return x;
    if (s >= 64) return {x.lo << (s - 64), 0};
    return {(x.hi << s) | (x.lo >> (64 - s)), x.lo << s};
}

Wide shifted_right(Wide x, int s) {
    if (s == 0) return x;
    if (s >= 128) return {};
    if (s >= 64) return {0, x.hi >> (s - 64)};
    return {x.hi >> s, (x.lo >> s) | (x.hi << (64 - s))};
}

bool is_zero(Wide x) { return x.hi == 0 && x.lo == 0; }

bool bit(Wide x, int i) { return i >= 64 ? ((x.hi >> (i - 64)) & 1) != 0 : ((x.lo >> i) & 1) != 0; }

// Any bit below bit n set.
bool any_below(Wide x, int n) {
    if (n <= 0) return false;
    if (n >= 128) return !is_zero(x);
    if (n >= 64) return x.lo != 0 || (n > 64 && (x.hi & ((std::uint64_t{1} << (n - 64)) - 1)) != 0);
    return (x.lo & ((std::uint64_t{1} << n) - 1)) != 0;
}

int bit_count(Wide x) {
    int n = 0;
    for (std::uint64_t h = x.hi; h != 0; h >>= 1) ++n;
    if (n > 0) return n + 64;
    for (std::uint64_t l = x.lo; l != 0; l >>= 1) ++n;
    return n;
}

// A number as sign, kind and m x 2^e.
struct Soft {
    enum class Kind { zero, finite, infinite, nan };
    Kind kind = Kind::zero;
    bool negative = false;
    std::uint64_t m = 0;
    int e = 0;
};

Soft zero(bool negative) { return {Soft::Kind::zero, negative, 0, 0}; }
Soft infinite(bool negative) { return {Soft::Kind::infinite, negative, 0, 0}; }
Soft not_a_number() { return {Soft::Kind::nan, false, 0, 0}; }

// A binary interchange format: significand bits with the hidden one, the
// weight of the lowest subnormal bit, the weight of the top finite bit.
struct Layout {
    int precision;
    int lowest;
    int highest;
    int fraction_bits;
    int exponent_bits;
};
constexpr Layout binary64{53, -1074, 1023, 52, 11};
constexpr Layout binary32{24, -149, 127, 23, 8};

// x x 2^e (x whole, and a little more when sticky) to the nearest number of
// the layout, ties to the even significand.
Soft round_to(bool negative, Wide x, int e, bool sticky, const Layout& f) {
    if (is_zero(x)) return zero(negative);
    const int n = bit_count(x);
    int lsb = e + n - f.precision;
    if (lsb < f.lowest) lsb = f.lowest;
    const int drop = lsb - e;
    std::uint64_t q = 0;  // at most precision bits, plus one after rounding up
    bool half = false;
    bool rest = sticky;
    if (drop <= 0) {
        q = shifted_left(x, -drop).lo;
    } else if (drop > 128) {
        rest = true;
    } else {
        q = shifted_right(x, drop).lo;
        half = bit(x, drop - 1);
        rest = rest || any_below(x, drop - 1);
    }
    if (half && (rest || (q & 1) != 0)) ++q;
    if ((q >> f.precision) != 0) {
        q >>= 1;
        ++lsb;
    }
    if (q == 0) return zero(negative);
    if (lsb + bit_count(wide(q)) - 1 > f.highest) return infinite(negative);
    return {Soft::Kind::finite, negative, q, lsb};
}

Soft decode(std::uint64_t bits, const Layout& f) {
    const int total_bits = 1 + f.exponent_bits + f.fraction_bits;
    const bool negative = ((bits >> (total_bits - 1)) & 1) != 0;
    const std::uint64_t all_ones = (std::uint64_t{1} << f.exponent_bits) - 1;
    const std::uint64_t biased = (bits >> f.fraction_bits) & all_ones;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << f.fraction_bits) - 1);
    if (biased == all_ones) return fraction != 0 ? not_a_number() : infinite(negative);
    if (biased == 0 && fraction == 0) return zero(negative);
    if (biased == 0) return {Soft::Kind::finite, negative, fraction, f.lowest};
    return {Soft::Kind::finite, negative, fraction | (std::uint64_t{1} << f.fraction_bits),
            static_cast<int>(biased) + f.lowest - 1};
}

std::uint64_t encode(Soft s, const Layout& f) {
    const int total_bits = 1 + f.exponent_bits + f.fraction_bits;
    const std::uint64_t sign = s.negative ? std::uint64_t{1} << (total_bits - 1) : 0;
    const std::uint64_t all_ones = (std::uint64_t{1} << f.exponent_bits) - 1;
    const std::uint64_t hidden = std::uint64_t{1} << f.fraction_bits;
    switch (s.kind) {
    case Soft::Kind::zero: return sign;
    case Soft::Kind::infinite: return sign | (all_ones << f.fraction_bits);
    case Soft::Kind::nan: return (all_ones << f.fraction_bits) | (hidden >> 1);
    case Soft::Kind::finite: break;
    }
    while (s.m < hidden && s.e > f.lowest) {
        s.m <<= 1;
        --s.e;
    }
    if (s.m < hidden) return sign | s.m;
    const auto biased = static_cast<std::uint64_t>(s.e - f.lowest + 1);
    return sign | (biased << f.fraction_bits) | (s.m - hidden);
}

Soft of_float(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return decode(bits, binary32);
}

Soft of_double(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return decode(bits, binary64);
}

float to_float(const Soft& s) {
    const auto bits = static_cast<std::uint32_t>(encode(s, binary32));
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A double product.
Soft multiply(const Soft& a, const Soft& b) {
    using K = Soft::Kind;
    const bool negative = a.negative != b.negative;
    if (a.kind == K::nan || b.kind == K::nan) return not_a_number();
    if (a.kind == K::infinite || b.kind == K::infinite)
        return a.kind == K::zero || b.kind == K::zero ? not_a_number() : infinite(negative);
    if (a.kind == K::zero || b.kind == K::zero) return zero(negative);
    return round_to(negative, product(a.m, b.m), a.e + b.e, false, binary64);
}

// A double sum of two numbers that are not negative.
Soft add(Soft a, Soft b) {
    using K = Soft::Kind;
    if (a.kind == K::nan || b.kind == K::nan) return not_a_number();
    if (a.kind == K::infinite) return a;
    if (b.kind == K::infinite) return b;
    if (a.kind == K::zero && b.kind == K::zero) return zero(a.negative && b.negative);
    if (a.kind == K::zero) return round_to(false, wide(b.m), b.e, false, binary64);
    if (b.kind == K::zero) return round_to(false, wide(a.m), a.e, false, binary64);
    if (a.e < b.e) {
        const Soft t = a;
        a = b;
        b = t;
    }
    // a.m x 2^s + b.m / 2^(d - s) over 2^(a.e - s); beyond 70 bits of distance
    // b only decides the rounding through the sticky bit.
    const int d = a.e - b.e;
    const int s = d < 70 ? d : 70;
    const int lost = d - s;
    const std::uint64_t low = lost >= 64 ? 0 : b.m >> lost;
    const bool sticky = lost >= 64 ? b.m != 0 : lost > 0 && (b.m & ((std::uint64_t{1} << lost) - 1)) != 0;
    return round_to(false, sum(shifted_left(wide(a.m), s), wide(low)), a.e - s, sticky, binary64);
}

// Stored as a float.
Soft store(const Soft& x) {
    if (x.kind != Soft::Kind::finite) return x;
    return round_to(x.negative, wide(x.m), x.e, false, binary32);
}

Soft total_of(const Soft& video, const Soft& audio, double seconds, float multiplier) {
    return store(multiply(multiply(add(audio, video), of_double(seconds)), of_float(multiplier)));
}

}  // namespace

float storage_total(float video_rate, float audio_rate, double seconds, float multiplier) {
    return to_float(total_of(of_float(video_rate), of_float(audio_rate), seconds, multiplier));
}

Rates compute_rates(const RateInputs& in, bool bits, float multiplier) {
    const Soft eight{Soft::Kind::finite, false, 1, 3};
    Soft video = in.whole_stream
                     ? store(of_float(in.compression))
                     : store(multiply(multiply(of_float(in.compression), of_float(in.frame_rate)), of_float(in.pixels)));
    if (bits) video = store(multiply(video, eight));
    Soft audio = store(multiply(multiply(of_float(in.channels), of_float(in.sample_bytes)), of_float(in.sample_rate)));
    if (bits) audio = store(multiply(audio, eight));
    return {to_float(video), to_float(audio), to_float(total_of(video, audio, in.seconds, multiplier))};
}

}  // namespace reference
