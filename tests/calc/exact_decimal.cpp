// The reference result text, built from first principles so that it shares nothing with calc/.
#include "exact_decimal.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace reference {
namespace {

// Unsigned integer up to 2688 bits, enough for m * 5^1074 (the smallest
// double); little-endian 32-bit limbs. Plain arrays keep it quick in
// unoptimised and sanitized builds too.
class BigUnsigned {
public:
    explicit BigUnsigned(std::uint64_t v) {
        while (v != 0) {
            limbs_[size_++] = static_cast<std::uint32_t>(v);
            v >>= 32;
        }
    }

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            const std::uint64_t t = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
        while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;  // a factor of 0
    }

    // Divides in place and returns the remainder.
    std::uint32_t divide(std::uint32_t divisor) {
        std::uint64_t rem = 0;
        for (std::size_t i = size_; i-- > 0;) {
            const std::uint64_t cur = (rem << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(cur / divisor);
            rem = cur % divisor;
        }
        while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
        return static_cast<std::uint32_t>(rem);
    }

    bool is_zero() const { return size_ == 0; }

    void add(const BigUnsigned& other) {
        std::uint64_t carry = 0;
        const std::size_t n = size_ > other.size_ ? size_ : other.size_;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t t = std::uint64_t{i < size_ ? limbs_[i] : 0u} + (i < other.size_ ? other.limbs_[i] : 0u) + carry;
            limbs_[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        size_ = n;
        if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }

    unsigned bit_length() const {
        if (size_ == 0) return 0;
        unsigned bits = static_cast<unsigned>(size_ - 1) * 32;
        for (std::uint32_t top = limbs_[size_ - 1]; top != 0; top >>= 1) ++bits;
        return bits;
    }

    bool bit(unsigned i) const { return i / 32 < size_ && ((limbs_[i / 32] >> (i % 32)) & 1u) != 0; }

    // -1, 0 or 1 as *this is below, equal to or above other.
    int compare(const BigUnsigned& other) const {
        if (size_ != other.size_) return size_ < other.size_ ? -1 : 1;
        for (std::size_t i = size_; i-- > 0;)
            if (limbs_[i] != other.limbs_[i]) return limbs_[i] < other.limbs_[i] ? -1 : 1;
        return 0;
    }

    // Consumes the number.
    std::string to_decimal() {
        char buffer[sizeof(std::uint32_t) * 8 * limb_capacity / 3 + 16];
        std::size_t begin = sizeof buffer;
        while (!is_zero()) {
            std::uint32_t chunk = divide(1000000000u);
            for (int i = 0; i < 9; ++i) {
                buffer[--begin] = static_cast<char>('0' + chunk % 10);
                chunk /= 10;
            }
        }
        while (begin < sizeof buffer && buffer[begin] == '0') ++begin;
        if (begin == sizeof buffer) return "0";
        return std::string(buffer + begin, sizeof buffer - begin);
    }

private:
    static constexpr std::size_t limb_capacity = 84;
    std::uint32_t limbs_[limb_capacity] = {};
    std::size_t size_ = 0;
};

void multiply_by_power(BigUnsigned& n, std::uint32_t base, std::uint32_t base_pow_chunk, int chunk, int exponent) {
    for (; exponent >= chunk; exponent -= chunk) n.multiply(base_pow_chunk);
    for (; exponent > 0; --exponent) n.multiply(base);
}

// Adds one unit at digits[last], carrying to the left; returns true when the
// carry grew a new leading digit.
bool raise(std::string& digits, std::size_t last) {
    for (std::size_t i = last + 1; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

void shift_left(BigUnsigned& n, int bits) { multiply_by_power(n, 2, 1u << 31, 31, bits); }

struct Layout {
    int precision;     // significand bits with the hidden one
    int min_exponent;  // of the lowest bit of a subnormal
    int max_exponent;  // a value of 2^max_exponent or more is infinite
};

Layout layout_of(Precision p) {
    return p == Precision::binary32 ? Layout{24, -149, 128} : Layout{53, -1074, 1024};
}

// n * 2^exponent, plus less than one unit when sticky, rounded to the layout.
Exact round_big(bool negative, const BigUnsigned& n, int exponent, bool sticky, Precision precision) {
    const Layout f = layout_of(precision);
    Exact out;
    out.negative = negative;
    const auto length = static_cast<int>(n.bit_length());
    if (length == 0) return out;
    int low = exponent + length - f.precision;
    if (low < f.min_exponent) low = f.min_exponent;
    std::uint64_t kept = 0;
    if (low <= exponent) {
        for (int i = length - 1; i >= 0; --i) kept = kept << 1 | (n.bit(static_cast<unsigned>(i)) ? 1u : 0u);
        kept <<= exponent - low;
    } else {
        const int drop = low - exponent;
        for (int i = length - 1; i >= drop; --i) kept = kept << 1 | (n.bit(static_cast<unsigned>(i)) ? 1u : 0u);
        const bool half = n.bit(static_cast<unsigned>(drop - 1));
        bool rest = sticky;
        for (int i = drop - 2; i >= 0 && !rest; --i) rest = n.bit(static_cast<unsigned>(i));
        if (half && (rest || (kept & 1) != 0)) ++kept;
        if (kept >> f.precision != 0) {
            kept >>= 1;
            ++low;
        }
    }
    if (kept != 0 && low + static_cast<int>(f.precision) > f.max_exponent) {
        out.infinite = true;
        return out;
    }
    out.significand = kept;
    out.exponent = low;
    return out;
}

Exact exact_of_bits(std::uint64_t bits, int width) {
    const int fraction_bits = width == 32 ? 23 : 52;
    const int bias_bits = width == 32 ? 8 : 11;
    const int min_exponent = width == 32 ? -149 : -1074;
    Exact out;
    out.negative = ((bits >> (width - 1)) & 1u) != 0;
    const auto biased = static_cast<int>((bits >> fraction_bits) & ((1u << bias_bits) - 1));
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << fraction_bits) - 1);
    if (biased == (1 << bias_bits) - 1) {
        out.infinite = true;  // the callers hand in no NaN
    } else if (biased == 0) {
        out.significand = fraction;
        out.exponent = min_exponent;
    } else {
        out.significand = fraction | std::uint64_t{1} << fraction_bits;
        out.exponent = min_exponent + biased - 1;
    }
    return out;
}

// Trailing zero bits moved into the exponent: the decimal expansion stays short.
Exact trimmed(Exact v) {
    while (v.significand != 0 && (v.significand & 1) == 0) {
        v.significand >>= 1;
        ++v.exponent;
    }
    return v;
}

ExactDecimal exact_decimal_of(bool negative, std::uint64_t mantissa, int exponent) {
    ExactDecimal out;
    out.negative = negative;
    if (mantissa == 0) {
        out.integer = "0";
        return out;
    }
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++exponent;
    }

    BigUnsigned n(mantissa);
    if (exponent >= 0) {
        multiply_by_power(n, 2, 1u << 31, 31, exponent);
        out.integer = n.to_decimal();
        return out;
    }
    // m / 2^k == m * 5^k / 10^k: k decimal places, the last one nonzero.
    const int places = -exponent;
    multiply_by_power(n, 5, 1220703125u, 13, places);  // 5^13
    std::string digits = n.to_decimal();
    const auto k = static_cast<std::size_t>(places);
    if (digits.size() <= k) digits.insert(0, k + 1 - digits.size(), '0');
    out.integer = digits.substr(0, digits.size() - k);
    out.fraction = digits.substr(digits.size() - k);
    return out;
}

}  // namespace

ExactDecimal exact_decimal(double value) {
    const Exact e = exact_of(value);
    return exact_decimal_of(e.negative, e.significand, e.exponent);
}

Exact exact_of(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return exact_of_bits(bits, 32);
}

Exact exact_of(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return exact_of_bits(bits, 64);
}

Exact rounded(const Exact& value, Precision precision) {
    if (value.infinite) return value;
    return round_big(value.negative, BigUnsigned(value.significand), value.exponent, false, precision);
}

Exact rounded_product(const Exact& a, const Exact& b, Precision precision) {
    Exact out;
    out.negative = a.negative != b.negative;
    if (a.infinite || b.infinite) {
        out.infinite = true;  // the callers multiply no infinity by zero
        return out;
    }
    // The exact product of two significands of up to 64 bits, from 32-bit halves.
    BigUnsigned product(a.significand);
    product.multiply(static_cast<std::uint32_t>(b.significand >> 32));
    shift_left(product, 32);
    BigUnsigned low(a.significand);
    low.multiply(static_cast<std::uint32_t>(b.significand));
    product.add(low);
    return round_big(out.negative, product, a.exponent + b.exponent, false, precision);
}

Exact rounded_sum(const Exact& a, const Exact& b, Precision precision) {
    if (a.infinite || b.infinite) return a.infinite ? a : b;
    if (b.significand == 0) return rounded(a, precision);
    if (a.significand == 0) return rounded(b, precision);
    // Both on the grid of the lower exponent: an exact integer sum.
    const int base = a.exponent < b.exponent ? a.exponent : b.exponent;
    BigUnsigned sum(a.significand);
    shift_left(sum, a.exponent - base);
    BigUnsigned other(b.significand);
    shift_left(other, b.exponent - base);
    sum.add(other);
    return round_big(a.negative, sum, base, false, precision);
}

double double_of(const Exact& value) {
    std::uint64_t bits = value.negative ? std::uint64_t{1} << 63 : 0;
    if (value.infinite) {
        bits |= std::uint64_t{0x7ff} << 52;
    } else if (value.significand != 0) {
        const bool normal = value.significand >> 52 != 0;
        const auto biased = static_cast<std::uint64_t>(normal ? value.exponent + 1075 : 0);
        bits |= biased << 52 | (value.significand & ((std::uint64_t{1} << 52) - 1));
    }
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

float float_of(const Exact& value) {
    std::uint32_t bits = value.negative ? 0x80000000u : 0u;
    if (value.infinite) {
        bits |= 0x7f800000u;
    } else if (value.significand != 0) {
        const bool normal = value.significand >> 23 != 0;
        const auto biased = static_cast<std::uint32_t>(normal ? value.exponent + 150 : 0);
        bits |= biased << 23 | static_cast<std::uint32_t>(value.significand & 0x7fffffu);
    }
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::string two_decimals(const ExactDecimal& value) {
    std::string digits = value.integer + value.fraction;
    std::size_t point = value.integer.size();
    const std::string sign = value.negative ? "-" : "";

    const std::size_t first = digits.find_first_not_of('0');
    if (first != std::string::npos) {
        // Stage 1: 17 significant digits; whatever follows becomes 0.
        const std::size_t cut = first + 17;
        if (digits.size() > cut) {
            const bool up = digits[cut] >= '5';
            digits.resize(cut);
            if (up && raise(digits, cut - 1)) ++point;
        }
        // Stage 2: two decimals of that string.
        if (digits.size() < point + 3) digits.resize(point + 3, '0');
        const bool up = digits[point + 2] >= '5';
        digits.resize(point + 2);
        if (up && raise(digits, point + 1)) ++point;
    } else {
        digits.assign(point + 2, '0');
    }

    std::string integer = digits.substr(0, point);
    const std::size_t lead = integer.find_first_not_of('0');
    integer = lead == std::string::npos ? "0" : integer.substr(lead);
    return sign + integer + "." + digits.substr(point, 2);
}

std::string result_text(float quantity, Mode mode) {
    static const char prefixes[6] = {'K', 'M', 'G', 'T', 'P', 'E'};
    const char* word = mode == Mode::binary_bytes ? "iBytes" : mode == Mode::bits ? "bits" : "Bytes";
    const Exact q = trimmed(exact_of(quantity));

    // base^(k+1) == 5^fives * 2^twos: 1000^(k+1) or 1024^(k+1).
    auto fives = [&](int k) { return mode == Mode::binary_bytes ? 0 : 3 * (k + 1); };
    auto twos = [&](int k) { return mode == Mode::binary_bytes ? 10 * (k + 1) : 3 * (k + 1); };

    // The highest power the quantity strictly exceeds: q.significand *
    // 2^q.exponent > 5^f * 2^t, compared as integers with both sides scaled.
    // Bit lengths settle most comparisons: q < 2^(length of q) and P >= 2^(length of P - 1).
    int step = -1;
    if (!q.negative && q.significand != 0) {
        auto length = [](std::uint64_t x) {
            int n = 0;
            for (; x != 0; x >>= 1) ++n;
            return n;
        };
        for (int k = 5; k >= 0 && step < 0; --k) {
            std::uint64_t power_of_five = 1;  // 5^18 at most: 64 bits hold it
            for (int i = 0; i < fives(k); ++i) power_of_five *= 5;
            const int q_length = length(q.significand) + q.exponent;
            const int p_length = length(power_of_five) + twos(k);
            if (q_length < p_length) continue;
            if (q_length > p_length + 1) {
                step = k;
                continue;
            }
            BigUnsigned left(q.significand);
            BigUnsigned right(power_of_five);
            const int e = q.exponent - twos(k);
            if (e >= 0) shift_left(left, e);
            else shift_left(right, -e);
            if (left.compare(right) > 0) step = k;
        }
    }
    if (step < 0) return two_decimals(exact_decimal_of(q.negative, q.significand, q.exponent)) + " " + word;

    // The quotient significand * 2^(exponent - twos) / 5^fives, rounded to a
    // double: 5^fives divides a numerator widened to at least 64 bits more
    // than the divisor, in factors of 5^13 and less, each remainder counting
    // towards the sticky bit (n = a * q1 + r1, q1 = b * q2 + r2 gives
    // n = ab * q2 + (a * r2 + r1), with a nonzero rest when either is nonzero).
    const int f = fives(step);
    const int widen = 64 + 3 * f;
    BigUnsigned n(q.significand);
    shift_left(n, widen);
    bool sticky = false;
    for (int left = f; left > 0; left -= 13) {
        std::uint32_t divisor = 1;
        for (int i = 0; i < (left < 13 ? left : 13); ++i) divisor *= 5;
        sticky = n.divide(divisor) != 0 || sticky;
    }
    const Exact quotient = round_big(false, n, q.exponent - twos(step) - widen, sticky, Precision::binary64);
    return two_decimals(exact_decimal_of(false, quotient.significand, quotient.exponent)) + " " +
           std::string(1, prefixes[step]) + word;
}

std::string decimal_text(const ExactDecimal& value) {
    return value.integer + (value.fraction.empty() ? "" : "." + value.fraction);
}

int compare_decimal(const std::string& a, const std::string& b) {
    const std::size_t pa = a.find('.');
    const std::size_t pb = b.find('.');
    const std::string ia = a.substr(0, pa);
    const std::string ib = b.substr(0, pb);
    if (ia.size() != ib.size()) return ia.size() < ib.size() ? -1 : 1;
    if (ia != ib) return ia < ib ? -1 : 1;
    std::string fa = pa == std::string::npos ? "" : a.substr(pa + 1);
    std::string fb = pb == std::string::npos ? "" : b.substr(pb + 1);
    const std::size_t n = fa.size() > fb.size() ? fa.size() : fb.size();
    fa.resize(n, '0');
    fb.resize(n, '0');
    return fa == fb ? 0 : fa < fb ? -1 : 1;
}

}  // namespace reference
