// Reading the typed storage multiplier.
#pragma once

#include <string_view>

namespace calc {

// Reads the leading number of the text as the C library's atof does in the
// classic locale, then stores it as a float: leading white space, an optional
// sign, digits with an optional point, an optional exponent that counts only
// when digits follow it; reading stops at the first character that does not
// fit. No number (empty, "-", ".", "0x10" reads 0, "inf" and "nan") gives 0.
// The decimal is rounded to the nearest double (ties to even) in integer
// arithmetic, the same on every target, then to the nearest float. A decimal
// beyond the double range gives the infinity of its sign. Never reads past
// the end of the view, whatever the process locale.
float read_multiplier(std::string_view text);

}  // namespace calc
