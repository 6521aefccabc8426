// Reading the typed storage multiplier, as atof reads it in the classic locale.
#include "calc/multiplier.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <system_error>

namespace calc {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// White space of the classic locale.
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal outside the double range: the sign of the exponent of its leading
// significant digit tells overflow from underflow.
double out_of_range_value(std::string_view mantissa, std::string_view exponent) {
    long position = -1;  // decimal exponent of the leading nonzero digit
    long integer_digits = 0;
    bool in_fraction = false;
    long fraction_index = 0;
    for (const char c : mantissa) {
        if (c == '.') {
            in_fraction = true;
            continue;
        }
        if (!in_fraction) {
            if (position < 0 && c != '0') position = integer_digits;
            ++integer_digits;
        } else {
            ++fraction_index;
            if (position < 0 && c != '0') {
                position = integer_digits + fraction_index;
                break;
            }
        }
    }
    // Leading digit's power of ten, before the written exponent.
    const long leading = position < integer_digits ? integer_digits - 1 - position : -(position - integer_digits);

    long written = 0;
    bool negative_exponent = false;
    std::size_t i = 0;
    if (i < exponent.size() && (exponent[i] == '+' || exponent[i] == '-')) negative_exponent = exponent[i++] == '-';
    for (; i < exponent.size(); ++i) {
        if (written < 1'000'000'000) written = written * 10 + (exponent[i] - '0');
    }
    const long power = leading + (negative_exponent ? -written : written);
    return power >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

float read_multiplier(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && is_space(text[i])) ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    const std::size_t mantissa_begin = i;
    std::size_t digits = 0;
    for (; i < n && is_digit(text[i]); ++i) ++digits;
    if (i < n && text[i] == '.') {
        for (++i; i < n && is_digit(text[i]); ++i) ++digits;
    }
    if (digits == 0) return 0.0f;
    const std::size_t mantissa_end = i;

    // An exponent counts only when at least one digit follows its sign.
    std::size_t exponent_begin = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && is_digit(text[j])) {
            exponent_begin = i + 1;
            for (i = j; i < n && is_digit(text[i]); ++i) {
            }
        }
    }

    // from_chars reads the same grammar without a sign, correctly rounded and
    // independent of the locale.
    const char* first = text.data() + mantissa_begin;
    const char* last = text.data() + i;
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        const std::string_view mantissa = text.substr(mantissa_begin, mantissa_end - mantissa_begin);
        const std::string_view exponent =
            exponent_begin > mantissa_end ? text.substr(exponent_begin, i - exponent_begin) : std::string_view{};
        value = out_of_range_value(mantissa, exponent);
    } else if (result.ec != std::errc{}) {
        value = 0.0;
    }
    if (negative) value = -value;
    // Stored as a float, rounding to nearest; beyond the float range this is an infinity.
    return static_cast<float>(value);
}

}  // namespace calc
