// An independent reference for result texts and rates: exact big-integer arithmetic only, never the floating-point unit.
#pragma once

#include <cstdint>
#include <string>

namespace reference {

// The exact decimal value of a finite double, magnitude only.
struct ExactDecimal {
    bool negative = false;
    std::string integer;   // at least one digit, no leading zeros except a lone "0"
    std::string fraction;  // every digit up to the last nonzero one (possibly empty)
};

ExactDecimal exact_decimal(double value);

// The magnitude as one decimal text: "12", "12.5".
std::string decimal_text(const ExactDecimal& value);

// Orders two such texts (no sign, no leading zeros) by value: -1, 0 or 1.
int compare_decimal(const std::string& a, const std::string& b);

// A value known exactly: (-1)^negative * significand * 2^exponent, or an
// infinity. Floats and doubles are read from their bits.
struct Exact {
    bool negative = false;
    bool infinite = false;
    std::uint64_t significand = 0;
    int exponent = 0;
};

Exact exact_of(float value);
Exact exact_of(double value);

enum class Precision { binary32, binary64 };

// The exact product or sum (the sum of two values of the same sign, or with
// a zero), rounded to nearest, ties to even, to a float or a double, with
// subnormals and overflow to infinity.
Exact rounded_product(const Exact& a, const Exact& b, Precision precision);
Exact rounded_sum(const Exact& a, const Exact& b, Precision precision);
Exact rounded(const Exact& value, Precision precision);

// The float or double of a value that is one (rounded to binary32 or
// binary64), put together from its bits.
float float_of(const Exact& value);
double double_of(const Exact& value);

// The magnitude cut to 17 significant digits (the 17th raised when the next
// digit is 5 or more), then to two decimals (the second raised when the next
// digit of the 17-digit string is 5 or more); a minus sign when negative.
std::string two_decimals(const ExactDecimal& value);

enum class Mode { binary_bytes, decimal_bytes, bits };

// The whole result text of a finite quantity: number, space, prefix, unit
// word. The prefix step comes from exact comparisons, and the quotient by
// the power is the double nearest to the exact quotient, worked out by
// integer division.
std::string result_text(float quantity, Mode mode);

}  // namespace reference
