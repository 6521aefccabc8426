// Decimal scanning and correctly rounded conversion to float and double, on big integers instead of the floating-point unit.
#include "calc/exact/exact_number.h"

#include <cmath>
#include <cstring>
#include <string>

namespace calc {
namespace {

constexpr std::uint32_t pow10_small[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                           1000000000};

// Appends decimal digits to a big integer nine at a time.
struct DigitCollector {
    ExactNumber number;
    std::uint32_t chunk = 0;
    unsigned chunk_length = 0;

    void push(char c) {
        const auto d = static_cast<std::uint32_t>(c - '0');
        chunk = chunk * 10 + d;
        if (++chunk_length == 9) flush();
    }
    void flush() {
        if (chunk_length == 0) return;
        number.digits.multiply(pow10_small[chunk_length]).add(chunk);
        chunk = 0;
        chunk_length = 0;
    }
};

// An exponent this large in magnitude is beyond every range anyway.
constexpr std::int64_t exponent_cap = 1'000'000'000;

// The layout of a binary format: significand bits, the weight of the lowest
// subnormal bit, the weight of the highest finite bit, and decimal powers
// beyond which a value surely overflows or surely rounds to 0.
struct Format {
    int precision;
    int min_position;
    int max_top;
    int bias;
    std::int64_t overflow_decimal;  // a value of at least 10^this overflows
    std::int64_t zero_decimal;      // a value below 10^this rounds to 0
};

constexpr Format float_format{24, -149, 127, 127, 39, -46};
constexpr Format double_format{53, -1074, 1023, 1023, 309, -324};

// value = m x 2^position, m below 2^precision; m is 0 for zero.
struct Rounded {
    std::uint64_t mantissa;
    std::int64_t position;
};

std::optional<Rounded> round_exact(const ExactNumber& x, const Format& f, std::uint32_t divisor = 1) {
    if (x.is_zero()) return Rounded{0, 0};
    // Powers of ten around x before any big arithmetic: 2^(B-1) <= digits < 2^B
    // for B bits, and 10^0.3 < 2 < 10^0.302 (integer division truncates towards 0).
    // A divisor, below 10^10, can only lower the value.
    const std::int64_t bits = x.digits.bit_length();
    const std::int64_t e2 = x.exponent2;
    const std::int64_t upper = (bits * 302 + 999) / 1000 + x.exponent10 + (e2 >= 0 ? e2 / 3 + 1 : e2 / 4);
    const std::int64_t lower =
        (bits - 1) * 3 / 10 + x.exponent10 + (e2 >= 0 ? e2 / 4 : e2 / 3 - 1) - (divisor > 1 ? 10 : 0);
    if (lower >= f.overflow_decimal) return std::nullopt;
    if (upper <= f.zero_decimal) return Rounded{0, 0};

    BigUnsigned q = x.digits;
    std::int64_t exponent = e2;  // x = (q + a fraction below 1 when sticky) x 2^exponent
    bool sticky = false;
    unsigned fives = 0;
    if (x.exponent10 >= 0) {
        q.multiply_pow5(static_cast<unsigned>(x.exponent10));
    } else {
        fives = static_cast<unsigned>(-x.exponent10);
    }
    exponent += x.exponent10;
    if (fives > 0 || divisor > 1) {
        BigUnsigned whole_divisor(divisor);
        whole_divisor.multiply_pow5(fives);
        // Enough quotient bits for the significand, a rounding bit and one more.
        const unsigned wanted = static_cast<unsigned>(f.precision) + 2 + whole_divisor.bit_length();
        const unsigned have = q.bit_length();
        const unsigned shift = wanted > have ? wanted - have : 0;
        q.shift_left(shift);
        exponent -= static_cast<std::int64_t>(shift);
        // Dividing again and again floors to the same quotient as one division.
        unsigned left = fives;
        for (; left >= 13; left -= 13) sticky |= q.divide(1220703125u) != 0;
        std::uint32_t rest = 1;
        for (; left > 0; --left) rest *= 5;
        sticky |= q.divide(rest) != 0;
        if (divisor > 1) sticky |= q.divide(divisor) != 0;
    }

    const std::int64_t length = q.bit_length();
    std::int64_t position = exponent + length - f.precision;
    if (position < f.min_position) position = f.min_position;
    const std::int64_t cut = position - exponent;
    std::uint64_t m = 0;
    if (cut <= 0) {
        // Exact: no bit is dropped (no sticky bits either, as the quotient has more bits than kept).
        m = q.bits_from(0) << static_cast<unsigned>(-cut);
    } else {
        const auto c = static_cast<unsigned>(cut);
        m = c < static_cast<std::uint64_t>(length) ? q.bits_from(c) : 0;
        const bool half = q.bit(c - 1);
        const bool rest = sticky || q.any_bit_below(c - 1);
        if (half && (rest || (m & 1) != 0)) ++m;
        if (m == std::uint64_t{1} << f.precision) {
            m >>= 1;
            ++position;
        }
    }
    if (m != 0) {
        std::int64_t top = position - 1;
        for (std::uint64_t v = m; v != 0; v >>= 1) ++top;
        if (top > f.max_top) return std::nullopt;
    }
    return Rounded{m, position};
}

std::uint64_t ieee_bits(const Rounded& r, const Format& f) {
    const std::uint64_t hidden = std::uint64_t{1} << (f.precision - 1);
    if (r.mantissa < hidden) return r.mantissa;  // subnormal or zero
    const auto biased = static_cast<std::uint64_t>(r.position + f.bias + f.precision - 1);
    return (biased << (f.precision - 1)) | (r.mantissa - hidden);
}

}  // namespace

DecimalScan scan_decimal(std::string_view text, bool allow_exponent) {
    DigitCollector collector;
    std::size_t i = 0;
    std::size_t digits = 0;
    for (; i < text.size() && is_digit(text[i]); ++i, ++digits) collector.push(text[i]);
    std::int64_t exponent10 = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && is_digit(text[i]); ++i, ++digits) {
            collector.push(text[i]);
            --exponent10;
        }
    }
    if (digits == 0) return {};
    collector.flush();

    if (allow_exponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
        if (j < text.size() && is_digit(text[j])) {
            std::int64_t written = 0;
            for (; j < text.size() && is_digit(text[j]); ++j)
                if (written < exponent_cap) written = written * 10 + (text[j] - '0');
            exponent10 += negative ? -written : written;
            i = j;
        }
    }
    // Fraction digits that were leading zeros still scale the value; an
    // all-zero number stays zero whatever its exponent.
    DecimalScan scan;
    scan.length = i;
    scan.value = std::move(collector.number);
    scan.value.exponent10 = exponent10;
    return scan;
}

DecimalScan scan_whole(std::string_view text) {
    DigitCollector collector;
    std::size_t i = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) collector.push(text[i]);
    if (i == 0) return {};
    collector.flush();
    DecimalScan scan;
    scan.length = i;
    scan.value = std::move(collector.number);
    return scan;
}

std::optional<float> nearest_float(const ExactNumber& number) { return nearest_float(number, 1); }

std::optional<float> nearest_float(const ExactNumber& number, std::uint32_t divisor) {
    const std::optional<Rounded> r = round_exact(number, float_format, divisor);
    if (!r) return std::nullopt;
    const auto bits = static_cast<std::uint32_t>(ieee_bits(*r, float_format));
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::optional<double> nearest_double(const ExactNumber& number) {
    const std::optional<Rounded> r = round_exact(number, double_format);
    if (!r) return std::nullopt;
    const std::uint64_t bits = ieee_bits(*r, double_format);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

BinaryValue binary_value(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint32_t biased = (bits >> 23) & 0xffu;
    const std::uint32_t fraction = bits & 0x7fffffu;
    BinaryValue b;
    b.negative = (bits >> 31) != 0;
    b.mantissa = biased == 0 ? fraction : (fraction | 0x800000u);
    b.exponent = biased == 0 ? -149 : static_cast<int>(biased) - 150;
    return b;
}

BinaryValue binary_value(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const auto biased = static_cast<std::uint32_t>((bits >> 52) & 0x7ffu);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    BinaryValue b;
    b.negative = (bits >> 63) != 0;
    b.mantissa = biased == 0 ? fraction : (fraction | (std::uint64_t{1} << 52));
    b.exponent = biased == 0 ? -1074 : static_cast<int>(biased) - 1075;
    return b;
}

std::string_view trimmed(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && is_space(text[begin])) ++begin;
    while (end > begin && is_space(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string exact_decimal(double value) {
    if (!std::isfinite(value)) return "";
    const BinaryValue b = binary_value(value);
    return (b.negative ? "-" : "") + exact_decimal(BigUnsigned(b.mantissa), b.exponent);
}

std::string exact_decimal(BigUnsigned mantissa, std::int64_t exponent) {
    if (exponent >= 0) return mantissa.shift_left(static_cast<unsigned>(exponent)).to_decimal();
    // m / 2^k is m x 5^k / 10^k: k decimal places.
    const auto places = static_cast<std::size_t>(-exponent);
    std::string digits = mantissa.multiply_pow5(static_cast<unsigned>(places)).to_decimal();
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    std::size_t end = digits.size();
    while (end > digits.size() - places && digits[end - 1] == '0') --end;
    std::string out = digits.substr(0, digits.size() - places);
    if (end > digits.size() - places) (out += '.').append(digits, digits.size() - places, end - (digits.size() - places));
    return out;
}

}  // namespace calc
