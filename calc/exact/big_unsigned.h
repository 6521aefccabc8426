// Unsigned integers of any size: exact decimal expansions and exact comparisons without the floating-point unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace calc {

// Little-endian 32-bit limbs, the first eight (256 bits, every number of a calculation and most of a plan)
// kept in place and the rest on the heap: most numbers never allocate.
class Limbs {
public:
    std::size_t size() const { return on_heap_ ? heap_.size() : size_; }
    bool empty() const { return size() == 0; }
    std::uint32_t* begin() { return on_heap_ ? heap_.data() : in_place_; }
    const std::uint32_t* begin() const { return on_heap_ ? heap_.data() : in_place_; }
    std::uint32_t* end() { return begin() + size(); }
    const std::uint32_t* end() const { return begin() + size(); }
    std::uint32_t& operator[](std::size_t i) { return begin()[i]; }
    std::uint32_t operator[](std::size_t i) const { return begin()[i]; }
    std::uint32_t& back() { return begin()[size() - 1]; }
    std::uint32_t back() const { return begin()[size() - 1]; }

    // New limbs take `value`.
    void resize(std::size_t n, std::uint32_t value = 0);
    void push_back(std::uint32_t value) { resize(size() + 1, value); }
    void pop_back() { resize(size() - 1); }
    void reserve(std::size_t n);
    // n zero limbs below the others; the n lowest limbs removed.
    void insert_low(std::size_t n);
    void erase_low(std::size_t n);

    friend bool operator==(const Limbs& a, const Limbs& b);

private:
    static constexpr std::size_t in_place_count = 8;
    void move_to_heap();
    std::uint32_t in_place_[in_place_count] = {};
    std::size_t size_ = 0;
    bool on_heap_ = false;
    std::vector<std::uint32_t> heap_;
};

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
    Limbs limbs_;  // no most significant zero limbs
};

// numerator / denominator, exactly.
struct Fraction {
    BigUnsigned numerator;
    BigUnsigned denominator;
};

// a / b rounded down, b more than 0; `remainder` tells whether it was exact.
BigUnsigned quotient(BigUnsigned a, const BigUnsigned& b, bool& remainder);

}  // namespace calc
