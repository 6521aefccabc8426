// The reference rates: every double operation and float store emulated exactly on 128-bit integers, sharing nothing with calc/.
#include "free_reference.h"

#include <cstdint>
#include <cstring>

namespace reference {
namespace {

__extension__ typedef unsigned __int128 u128;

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

int bit_count(u128 x) {
    int n = 0;
    for (; x != 0; x >>= 1) ++n;
    return n;
}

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
Soft round_to(bool negative, u128 x, int e, bool sticky, const Layout& f) {
    if (x == 0) return zero(negative);
    const int n = bit_count(x);
    int lsb = e + n - f.precision;
    if (lsb < f.lowest) lsb = f.lowest;
    const int drop = lsb - e;
    u128 q = 0;
    bool half = false;
    bool rest = sticky;
    if (drop <= 0) {
        q = x << -drop;
    } else if (drop > 128) {
        rest = true;
    } else {
        q = drop == 128 ? 0 : x >> drop;
        half = ((x >> (drop - 1)) & 1) != 0;
        const u128 below = drop == 1 ? 0 : (x & ((u128{1} << (drop - 1)) - 1));
        rest = rest || below != 0;
    }
    if (half && (rest || (q & 1) != 0)) ++q;
    if ((q >> f.precision) != 0) {
        q >>= 1;
        ++lsb;
    }
    if (q == 0) return zero(negative);
    if (lsb + bit_count(q) - 1 > f.highest) return infinite(negative);
    return {Soft::Kind::finite, negative, static_cast<std::uint64_t>(q), lsb};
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
    return round_to(negative, u128{a.m} * b.m, a.e + b.e, false, binary64);
}

// A double sum of two numbers that are not negative.
Soft add(Soft a, Soft b) {
    using K = Soft::Kind;
    if (a.kind == K::nan || b.kind == K::nan) return not_a_number();
    if (a.kind == K::infinite) return a;
    if (b.kind == K::infinite) return b;
    if (a.kind == K::zero && b.kind == K::zero) return zero(a.negative && b.negative);
    if (a.kind == K::zero) return round_to(false, b.m, b.e, false, binary64);
    if (b.kind == K::zero) return round_to(false, a.m, a.e, false, binary64);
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
    const u128 low = lost >= 64 ? 0 : u128{b.m >> lost};
    const bool sticky = lost >= 64 ? b.m != 0 : lost > 0 && (b.m & ((std::uint64_t{1} << lost) - 1)) != 0;
    return round_to(false, (u128{a.m} << s) + low, a.e - s, sticky, binary64);
}

// Stored as a float.
Soft store(const Soft& x) {
    if (x.kind != Soft::Kind::finite) return x;
    return round_to(x.negative, x.m, x.e, false, binary32);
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
