// Unsigned 128-bit products, shifts and comparisons in 64-bit halves: the same code on 32-bit targets, which lack __int128.
#pragma once

#include <cstdint>

namespace calc {

struct Wide {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

constexpr int bit_length(std::uint64_t x) { return x == 0 ? 0 : 64 - __builtin_clzll(x); }
constexpr int bit_length(Wide x) { return x.high != 0 ? 64 + bit_length(x.high) : bit_length(x.low); }

// a * b exactly, from 32-bit halves.
constexpr Wide wide_product(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_lo = a & 0xffffffffu, a_hi = a >> 32;
    const std::uint64_t b_lo = b & 0xffffffffu, b_hi = b >> 32;
    const std::uint64_t low = a_lo * b_lo;
    const std::uint64_t middle1 = a_hi * b_lo;
    const std::uint64_t middle2 = a_lo * b_hi;
    const std::uint64_t middle = (low >> 32) + (middle1 & 0xffffffffu) + (middle2 & 0xffffffffu);
    return {a_hi * b_hi + (middle1 >> 32) + (middle2 >> 32) + (middle >> 32), (middle << 32) | (low & 0xffffffffu)};
}

// floor(x / 2^k), any k >= 0.
constexpr Wide shifted_right(Wide x, int k) {
    if (k >= 128) return {};
    if (k >= 64) return {0, x.high >> (k - 64)};
    if (k == 0) return x;
    return {x.high >> k, (x.low >> k) | (x.high << (64 - k))};
}

// x * 2^k for bit_length(x) + k <= 128.
constexpr Wide shifted_left(Wide x, int k) {
    if (k >= 64) return {x.low << (k - 64), 0};
    if (k == 0) return x;
    return {(x.high << k) | (x.low >> (64 - k)), x.low << k};
}

constexpr bool operator<=(Wide a, Wide b) { return a.high != b.high ? a.high < b.high : a.low <= b.low; }

}  // namespace calc
