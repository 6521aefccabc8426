// Unsigned integers of any size: exact decimal expansions and exact comparisons without the floating-point unit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace calc {

// Plain schoolbook arithmetic on little-endian 32-bit limbs. Only 32 x 32 -> 64
// bit products are used, so it is the same on every target, 32-bit ones included.
class BigUnsigned {
public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);

    bool is_zero() const { return limbs_.empty(); }
    // Number of significant bits; 0 for zero.
    unsigned bit_length() const;
    // Bit `index` (0 is the least significant).
    bool bit(unsigned index) const;
    // True when any bit below `index` is set.
    bool any_bit_below(unsigned index) const;
    // The bits from `index` up, as far as 64 of them reach.
    std::uint64_t bits_from(unsigned index) const;

    BigUnsigned& multiply(std::uint32_t factor);
    BigUnsigned& multiply(const BigUnsigned& factor);
    BigUnsigned& add(std::uint32_t addend);
    BigUnsigned& add(const BigUnsigned& addend);
    // Requires *this >= subtrahend.
    BigUnsigned& subtract(const BigUnsigned& subtrahend);
    BigUnsigned& shift_left(unsigned bits);
    // Divides by 2^bits, rounding down.
    BigUnsigned& shift_right(unsigned bits);
    BigUnsigned& multiply_pow5(unsigned exponent);
    BigUnsigned& multiply_pow10(unsigned exponent) { return multiply_pow5(exponent).shift_left(exponent); }
    // Divides in place; returns the remainder.
    std::uint32_t divide(std::uint32_t divisor);

    // Decimal digits, most significant first; "0" for zero.
    std::string to_decimal() const;

    friend int compare(const BigUnsigned& a, const BigUnsigned& b);
    friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) { return a.limbs_ == b.limbs_; }
    friend bool operator<(const BigUnsigned& a, const BigUnsigned& b) { return compare(a, b) < 0; }
    friend bool operator<=(const BigUnsigned& a, const BigUnsigned& b) { return compare(a, b) <= 0; }

private:
    void trim();
    std::vector<std::uint32_t> limbs_;  // no most significant zero limbs
};

// numerator / denominator, exactly.
struct Fraction {
    BigUnsigned numerator;
    BigUnsigned denominator;
};

// a / b rounded down, b more than 0; `remainder` tells whether it was exact.
BigUnsigned quotient(BigUnsigned a, const BigUnsigned& b, bool& remainder);

}  // namespace calc
