// Fuzzes result texts: any 32-bit float in each display unit against an exact reference built on printf's digits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "calc/format.h"
#include "calc/units.h"
#include "fuzz_check.h"

namespace {

struct UnitWords {
    const double* powers;  // base^1 .. base^6
    const char* word;
};

constexpr double decimal_powers[6] = {1e3, 1e6, 1e9, 1e12, 1e15, 1e18};
constexpr double binary_powers[6] = {0x1p10, 0x1p20, 0x1p30, 0x1p40, 0x1p50, 0x1p60};

UnitWords unit_words(calc::Units units) {
    switch (units) {
    case calc::Units::binary_bytes: return {binary_powers, "iBytes"};
    case calc::Units::bits: return {decimal_powers, "bits"};
    case calc::Units::decimal_bytes: break;
    }
    return {decimal_powers, "Bytes"};
}

// Keeps the digits before `keep`, adding one to the last kept digit (with
// carry) when the digit at `keep` is 5 or more; later digits become 0.
void round_half_up(std::string& digits, std::size_t& integer_digits, std::size_t keep) {
    if (keep >= digits.size()) return;
    const bool up = digits[keep] >= '5';
    for (std::size_t k = keep; k < digits.size(); ++k) digits[k] = '0';
    if (!up) return;
    for (std::size_t k = keep; k-- > 0;) {
        if (digits[k] != '9') {
            ++digits[k];
            return;
        }
        digits[k] = '0';
    }
    digits.insert(digits.begin(), '1');
    ++integer_digits;
}

// The number text of a finite quotient. glibc's printf prints the exact binary
// value when asked for enough places (a float has at most 149 of them, a
// quotient of a scaled float at most 52), so its digits are the exact
// expansion the two rounding stages start from.
std::string reference_number(double quotient) {
    char buffer[320];
    const int length = std::snprintf(buffer, sizeof buffer, "%.200f", std::fabs(quotient));
    FUZZ_CHECK(length > 0 && static_cast<std::size_t>(length) < sizeof buffer, "printf gave %d", length);
    const std::string printed(buffer, static_cast<std::size_t>(length));
    const std::size_t point = printed.find('.');
    std::string digits = printed.substr(0, point) + printed.substr(point + 1);
    std::size_t integer_digits = point;

    const std::size_t first = digits.find_first_not_of('0');
    if (first != std::string::npos) round_half_up(digits, integer_digits, first + 17);
    round_half_up(digits, integer_digits, integer_digits + 2);

    std::string text = std::signbit(quotient) ? "-" : "";
    text += digits.substr(0, integer_digits);
    text += '.';
    text += digits.substr(integer_digits, 2);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Four bytes of float bits, least significant first on every target
    // (missing ones are 0), then a units byte: a seed means the same float
    // on a big-endian machine too.
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4 && i < size; ++i) bits |= std::uint32_t{data[i]} << (8 * i);
    float quantity = 0;
    std::memcpy(&quantity, &bits, sizeof quantity);
    const calc::Units units = calc::units_from_row(size > 4 ? data[4] % 3 : 1);

    const std::string text = calc::format_quantity(quantity, units);
    const UnitWords words = unit_words(units);
    const double value = quantity;

    FUZZ_CHECK(!text.empty(), "empty text for %a", value);
    const std::size_t space = text.find(' ');
    FUZZ_CHECK(space != std::string::npos && space > 0 && text.find(' ', space + 1) == std::string::npos,
               "\"%s\" for %a does not have exactly one inner space", text.c_str(), value);

    int step = -1;  // index into powers of the highest one strictly exceeded
    for (int i = 5; i >= 0 && step < 0; --i) {
        if (value > words.powers[i]) step = i;
    }
    std::string unit = step < 0 ? std::string() : std::string(1, "KMGTPE"[step]);
    unit += words.word;
    FUZZ_CHECK(text.substr(space + 1) == unit, "\"%s\" for %a should end in \" %s\"", text.c_str(), value,
               unit.c_str());

    const std::string number = text.substr(0, space);
    if (std::isnan(value)) {
        FUZZ_CHECK(number == "nan", "\"%s\" for a NaN", text.c_str());
    } else if (std::isinf(value)) {
        FUZZ_CHECK(number == (value > 0 ? "inf" : "-inf"), "\"%s\" for %a", text.c_str(), value);
    } else {
        const std::string expected = reference_number(step < 0 ? value : value / words.powers[step]);
        FUZZ_CHECK(number == expected, "\"%s\" for %a (%.17g), expected number \"%s\"", text.c_str(), value, value,
                   expected.c_str());
    }
    return 0;
}
