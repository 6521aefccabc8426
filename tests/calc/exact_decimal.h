// An independent reference for result texts: exact decimal expansion by big-integer arithmetic, then the rounding rule on digit strings.
#pragma once

#include <string>

namespace reference {

// The exact decimal value of a finite double, magnitude only.
struct ExactDecimal {
    bool negative = false;
    std::string integer;   // at least one digit, no leading zeros except a lone "0"
    std::string fraction;  // every digit up to the last nonzero one (possibly empty)
};

ExactDecimal exact_decimal(double value);

// The magnitude cut to 17 significant digits (the 17th raised when the next
// digit is 5 or more), then to two decimals (the second raised when the next
// digit of the 17-digit string is 5 or more); a minus sign when negative.
std::string two_decimals(const ExactDecimal& value);

enum class Mode { binary_bytes, decimal_bytes, bits };

// The whole result text of a finite quantity: number, space, prefix, unit word.
std::string result_text(float quantity, Mode mode);

}  // namespace reference
