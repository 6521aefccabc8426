// Unsigned integers of any size, on 32-bit limbs.
#include "calc/exact/big_unsigned.h"

#include <algorithm>
#include <cstddef>

namespace calc {

// Limbs live in a fixed in-place array until more than in_place_count are needed, then in heap_.
// Growth fills only the new limbs with the value, and shrinking keeps the low ones. A shrink never
// moves limbs back from the heap here.
void Limbs::resize(std::size_t n, std::uint32_t value) {
    if (!on_heap_ && n > in_place_count) move_to_heap();
    if (on_heap_) {
        heap_.resize(n, value);
        return;
    }
    // Starts at the old size, so when shrinking the loop does nothing. Limbs dropped earlier are
    // overwritten with the value if the array grows over them again.
    for (std::size_t i = size_; i < n; ++i) in_place_[i] = value;
    size_ = n;
}

void Limbs::reserve(std::size_t n) {
    if (n <= in_place_count) return;
    if (!on_heap_) move_to_heap();
    heap_.reserve(n);
}

// Makes room for n zero limbs at the least significant end, which multiplies the number by
// 2^(32n).
void Limbs::insert_low(std::size_t n) {
    const std::size_t old = size();
    resize(old + n);
    // Taken after the resize, since that may have moved the limbs to other storage.
    std::uint32_t* limbs = begin();
    // Source and destination overlap with the destination higher, so the copy has to run from the
    // top down.
    std::copy_backward(limbs, limbs + old, limbs + old + n);
    std::fill(limbs, limbs + n, 0u);
}

void Limbs::erase_low(std::size_t n) {
    const std::size_t old = size();
    std::uint32_t* limbs = begin();
    std::copy(limbs + n, limbs + old, limbs);
    resize(old - n);
}

// Copies the limbs before setting the flag. size_ keeps its old value, as resize no longer updates
// it once on_heap_ is set.
void Limbs::move_to_heap() {
    heap_.assign(in_place_, in_place_ + size_);
    on_heap_ = true;
}

bool operator==(const Limbs& a, const Limbs& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Splits the value low limb first: 2^32 + 5 becomes {5, 1}. Zero gets no limbs at all, the form
// the rest of the class tests for.
BigUnsigned::BigUnsigned(std::uint64_t value) {
    for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
}

// Restores the invariant that the top limb is nonzero and zero is empty. bit_length and compare
// depend on it.
void BigUnsigned::trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

unsigned BigUnsigned::bit_length() const {
    if (limbs_.empty()) return 0;
    unsigned bits = static_cast<unsigned>(limbs_.size() - 1) * 32;
    std::uint32_t top = limbs_.back();
    // Binary search for the top limb's highest set bit. It leaves top at 1, which the return adds:
    // for 5, only the step of 2 applies, giving 2 + 1 = 3 bits.
    for (unsigned half = 16; half > 0; half /= 2) {
        if (top >= std::uint32_t{1} << half) {
            bits += half;
            top >>= half;
        }
    }
    return bits + top;
}

bool BigUnsigned::bit(unsigned index) const {
    const std::size_t limb = index / 32;
    return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1u) != 0;
}

bool BigUnsigned::any_bit_below(unsigned index) const {
    const std::size_t whole = std::min<std::size_t>(index / 32, limbs_.size());
    for (std::size_t i = 0; i < whole; ++i)
        if (limbs_[i] != 0) return true;
    // Skipping index % 32 == 0 is exact, as no bit of this limb then lies below the index.
    if (whole < limbs_.size() && index % 32 != 0) return (limbs_[whole] & ((1u << (index % 32)) - 1)) != 0;
    return false;
}

std::uint64_t BigUnsigned::bits_from(unsigned index) const {
    // Up to three limbs overlap the 64 bits from `index`.
    const std::size_t first = index / 32;
    const unsigned offset = index % 32;
    std::uint64_t out = 0;
    for (std::size_t i = 0; i < 3 && first + i < limbs_.size(); ++i) {
        const std::uint64_t limb = limbs_[first + i];
        const unsigned position = static_cast<unsigned>(32 * i);  // of the limb's bit `offset` in out
        // From index 40, offset is 8: the first limb gives bits 0 to 23, the next goes in at 24
        // and the third at 56. With offset 0 the third would be shifted by 64, which is undefined,
        // so the test below drops it.
        if (position == 0) out |= limb >> offset;
        else if (position - offset < 64) out |= limb << (position - offset);
    }
    return out;
}

BigUnsigned& BigUnsigned::multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
        // Cannot overflow: (2^32 - 1)^2 plus a 32-bit carry stays below 2^64.
        const std::uint64_t t = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    // Needed for a factor of 0, which leaves only zero limbs.
    trim();
    return *this;
}

// Schoolbook multiplication into a separate product, so the factor may be this same number.
BigUnsigned& BigUnsigned::multiply(const BigUnsigned& factor) {
    Limbs product;
    product.resize(limbs_.size() + factor.limbs_.size(), 0);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < factor.limbs_.size(); ++j) {
            // The largest case, (2^32 - 1)^2 + 2(2^32 - 1), is exactly 2^64 - 1, so product limb
            // and carry both fit.
            const std::uint64_t t = std::uint64_t{limbs_[i]} * factor.limbs_[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        // Earlier rows reached only the limb below this one, so assigning loses nothing.
        product[i + factor.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    limbs_ = std::move(product);
    trim();
    return *this;
}

BigUnsigned& BigUnsigned::add(std::uint32_t addend) { return add(BigUnsigned(addend)); }

BigUnsigned& BigUnsigned::add(const BigUnsigned& addend) {
    if (limbs_.size() < addend.limbs_.size()) limbs_.resize(addend.limbs_.size(), 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        const std::uint64_t t = std::uint64_t{limbs_[i]} + (i < addend.limbs_.size() ? addend.limbs_[i] : 0) + carry;
        limbs_[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    return *this;
}

// Requires subtrahend <= *this: the loop covers only this number's limbs, and a borrow out of the
// top one is dropped.
BigUnsigned& BigUnsigned::subtract(const BigUnsigned& subtrahend) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        const std::uint64_t s = (i < subtrahend.limbs_.size() ? subtrahend.limbs_[i] : 0) + borrow;
        borrow = limbs_[i] < s ? 1 : 0;
        // A borrow sets bit 32 above the limb, so the difference stays nonnegative. 0 - 1 becomes
        // 2^32 - 1, with 1 borrowed from the next limb.
        limbs_[i] = static_cast<std::uint32_t>((std::uint64_t{limbs_[i]} | (borrow << 32)) - s);
    }
    trim();
    return *this;
}

BigUnsigned& BigUnsigned::shift_right(unsigned bits) {
    const std::size_t whole = std::min<std::size_t>(bits / 32, limbs_.size());
    limbs_.erase_low(whole);
    const unsigned small = bits % 32;
    // A shift by whole limbs must skip this, as 32 - small would be 32, an undefined shift for a
    // 32-bit limb.
    if (small != 0 && !limbs_.empty()) {
        for (std::size_t i = 0; i + 1 < limbs_.size(); ++i)
            limbs_[i] = (limbs_[i] >> small) | (limbs_[i + 1] << (32 - small));
        limbs_.back() >>= small;
        trim();
    }
    return *this;
}

BigUnsigned& BigUnsigned::shift_left(unsigned bits) {
    // Zero must stay without limbs; insert_low would otherwise give it zero limbs and break the
    // trimmed form.
    if (limbs_.empty()) return *this;
    const unsigned small = bits % 32;
    if (small != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint32_t next = limb >> (32 - small);
            limb = (limb << small) | carry;
            carry = next;
        }
        if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert_low(bits / 32);
    return *this;
}

// Multiplies by 5^exponent in single-limb steps: exponent 30 takes 5^13 twice, then 5^4 = 625. The
// rest is at most 5^12, which fits 32 bits.
BigUnsigned& BigUnsigned::multiply_pow5(unsigned exponent) {
    constexpr std::uint32_t pow5_13 = 1220703125u;  // the largest power of 5 in 32 bits
    limbs_.reserve(limbs_.size() + exponent * 7 / 96 + 1);  // log2(5) < 7/3 bits per factor
    for (; exponent >= 13; exponent -= 13) multiply(pow5_13);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 5;
    return multiply(rest);
}

// Divides in place from the top limb down and returns the remainder. The divisor must not be zero.
std::uint32_t BigUnsigned::divide(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
        const std::uint64_t current = (remainder << 32) | limbs_[i];
        // The remainder carried in is less than the divisor, so this quotient fits one limb.
        limbs_[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(remainder);
}

std::string BigUnsigned::to_decimal() const {
    if (limbs_.empty()) return "0";
    // Nine digits per division by 10^9; a constant divisor lets the compiler
    // multiply instead of dividing. At most 10 digits per 32 bits.
    Limbs rest = limbs_;
    std::string out(rest.size() * 10 + 9, '0');
    std::size_t begin = out.size();
    while (!rest.empty()) {
        std::uint64_t remainder = 0;
        for (std::size_t i = rest.size(); i-- > 0;) {
            const std::uint64_t current = (remainder << 32) | rest[i];
            rest[i] = static_cast<std::uint32_t>(current / 1000000000u);
            remainder = current % 1000000000u;
        }
        while (!rest.empty() && rest.back() == 0) rest.pop_back();
        auto chunk = static_cast<std::uint32_t>(remainder);
        // Writes all nine digits, leading zeros included, since inner chunks need them.
        // 1234567890123 gives 567890123, then 000001234, whose zeros are stripped after the loop.
        for (int i = 0; i < 9; ++i, chunk /= 10) out[--begin] = static_cast<char>('0' + chunk % 10);
    }
    while (begin + 1 < out.size() && out[begin] == '0') ++begin;
    out.erase(0, begin);
    return out;
}

// Comparing limb counts first is valid only because both numbers are trimmed.
int compare(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;)
        if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
}

// Returns floor(a / b) and sets remainder to whether anything was left over, not to its amount. b
// must not be zero.
BigUnsigned quotient(BigUnsigned a, const BigUnsigned& b, bool& remainder) {
    if (a.bit_length() <= 64 && b.bit_length() <= 64) {
        const std::uint64_t x = a.bits_from(0);
        const std::uint64_t y = b.bits_from(0);
        remainder = x % y != 0;
        return BigUnsigned(x / y);
    }
    BigUnsigned q;
    // Also ensures a has at least as many bits as b, so the unsigned shift below cannot wrap.
    if (a < b) {
        remainder = !a.is_zero();
        return q;
    }
    // Long division, one bit of the quotient at a time: quotients here are short.
    unsigned shift = a.bit_length() - b.bit_length();
    BigUnsigned d = b;
    d.shift_left(shift);
    // d starts with as many bits as a, so a < 2d holds at every step and one subtraction is
    // enough. The pattern with 13 and 3: shift is 2, d runs 12, 6, 3, the quotient bits are 1, 0,
    // 0, and 1 is left, giving 4 with a remainder.
    for (unsigned i = 0; i <= shift; ++i) {
        q.shift_left(1);
        if (d <= a) {
            a.subtract(d);
            q.add(1u);
        }
        d.shift_right(1);
    }
    remainder = !a.is_zero();
    return q;
}

}  // namespace calc
