// Exact decimal numbers read from text, and the float or double nearest to them, by integer arithmetic only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/exact/big_unsigned.h"

namespace calc {

// digits x 10^exponent10 x 2^exponent2, exactly; never negative.
struct ExactNumber {
    BigUnsigned digits;
    std::int64_t exponent10 = 0;
    std::int64_t exponent2 = 0;

    bool is_zero() const { return digits.is_zero(); }
    ExactNumber& scale10(std::int64_t power) {
        exponent10 += power;
        return *this;
    }
    ExactNumber& scale2(std::int64_t power) {
        exponent2 += power;
        return *this;
    }
};

// A decimal at the start of a text: digits with an optional point and
// fraction (".5" and "5." count), at least one digit, and, when allowed, an
// exponent e or E with an optional sign and at least one digit. No sign.
struct DecimalScan {
    std::size_t length = 0;  // 0 when the text does not begin with a decimal
    ExactNumber value;
};
DecimalScan scan_decimal(std::string_view text, bool allow_exponent);

// Whole decimal digits only; 0 length when the text does not begin with a digit.
DecimalScan scan_whole(std::string_view text);

// The nearest float or double, ties to even; a value below half the smallest
// subnormal gives 0; nothing beyond the largest finite value (an overflow).
std::optional<float> nearest_float(const ExactNumber& number);
std::optional<double> nearest_double(const ExactNumber& number);
// The float nearest to number / divisor (more than 0), rounded once.
std::optional<float> nearest_float(const ExactNumber& number, std::uint32_t divisor);

// A finite float or double as m x 2^exponent with m a whole number.
struct BinaryValue {
    bool negative = false;
    std::uint64_t mantissa = 0;
    int exponent = 0;
};
BinaryValue binary_value(float value);
BinaryValue binary_value(double value);

// White space of the classic locale.
constexpr bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The text without its surrounding white space.
std::string_view trimmed(std::string_view text);

// The exact decimal value of a double, as a JSON number: "20974204",
// "1.10000002384185791015625", "-0"; non-finite values give "".
std::string exact_decimal(double value);
// The exact decimal of mantissa x 2^exponent, never negative: "0", "1.5".
std::string exact_decimal(BigUnsigned mantissa, std::int64_t exponent);

}  // namespace calc
