// The reference result text, built from first principles so that it shares nothing with calc/.
#include "exact_decimal.h"

#include <cmath>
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

}  // namespace

ExactDecimal exact_decimal(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    ExactDecimal out;
    out.negative = (bits >> 63) != 0;
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = 0;  // |value| == mantissa * 2^exponent
    if (biased == 0) {
        exponent = -1074;
    } else {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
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
    // base^1 .. base^6, written out rather than computed.
    static const double decimal_powers[6] = {1e3, 1e6, 1e9, 1e12, 1e15, 1e18};
    static const double binary_powers[6] = {
        1024.0, 1048576.0, 1073741824.0, 1099511627776.0, 1125899906842624.0, 1152921504606846976.0};
    static const char prefixes[6] = {'K', 'M', 'G', 'T', 'P', 'E'};

    const double* powers = mode == Mode::binary_bytes ? binary_powers : decimal_powers;
    const char* word = mode == Mode::binary_bytes ? "iBytes" : mode == Mode::bits ? "bits" : "Bytes";

    const double widened = quantity;
    double quotient = widened;
    std::string prefix;
    for (int k = 5; k >= 0; --k) {
        if (widened > powers[k]) {
            quotient = widened / powers[k];
            prefix = std::string(1, prefixes[k]);
            break;
        }
    }
    return two_decimals(exact_decimal(quotient)) + " " + prefix + word;
}

}  // namespace reference
