// Free durations read exactly ("1h30m", "1.5h", "5400"), and whole seconds in words.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/exact/exact_number.h"
#include "calc/reading/phrases.h"
#include "calc/reading/reading.h"

namespace calc {
namespace {

// Reads a typed duration into seconds as a double, and writes whole seconds back as words.
// read_duration collects pairs of a number and a unit, checking that the units come from largest
// to smallest, then adds them as exact decimals and rounds once at the end. The position of a unit
// in the table serves as its rank, so the order of the table is part of the grammar. duration_text
// works the other way, by repeated division, and fit_text adds the plain count of seconds to its
// result.
struct DurationUnit {
    char letter;
    std::uint32_t seconds;
};

// Largest first: the order in which a duration must give them.
constexpr DurationUnit duration_units[] = {{'d', 86400}, {'h', 3600}, {'m', 60}, {'s', 1}};
// Lies below all the table positions, so the first unit of a duration passes both order checks. It
// also marks a character that is no unit.
constexpr int no_unit_yet = -1;

int unit_index(char c) {
    for (int i = 0; i < 4; ++i)
        if (duration_units[i].letter == c) return i;
    return no_unit_yet;
}

Reading<double> duration_failure(std::string_view text, bool malformed, const std::string& why) {
    return failed_reading<double>("duration", text, malformed, why);
}

constexpr const char* duration_form =
    "give a number with a unit s, m, h or d (a day is 86400 s), such as 90m, 1h30m, 5400s, 5400, 2d or 1.5h";

}  // namespace

Reading<double> read_duration(std::string_view text) {
    if (text.size() > longest_value) return duration_failure(text, true, too_long(text));
    std::string_view body = trimmed(text);
    if (body.empty()) return duration_failure(text, true, std::string("empty; ") + duration_form);
    const bool negative = body.front() == '-';
    if (negative) body.remove_prefix(1);
    if (body.empty()) return duration_failure(text, true, std::string("not a duration; ") + duration_form);

    struct Part {
        ExactNumber number;
        std::uint32_t seconds;
    };
    std::vector<Part> parts;
    int last_unit = no_unit_yet;
    std::size_t i = 0;
    const auto skip_spaces = [&] {
        while (i < body.size() && is_space(body[i])) ++i;
    };
    while (true) {
        if (!parts.empty()) skip_spaces();
        if (i == body.size()) break;
        const DecimalScan scan = scan_decimal(body.substr(i), false);
        if (scan.length == 0) return duration_failure(text, true, std::string("not a duration; ") + duration_form);
        i += scan.length;
        skip_spaces();
        const int unit = i < body.size() ? unit_index(body[i]) : no_unit_yet;
        // "5400" is accepted as seconds, while "1h30" is refused because its bare 30 follows
        // another part.
        if (unit == no_unit_yet) {
            // A bare number is seconds, but only as the whole duration.
            if (i == body.size() && parts.empty()) {
                parts.push_back({scan.value, 1});
                break;
            }
            return duration_failure(text, true, std::string("not a duration; ") + duration_form);
        }
        // Positions grow as units shrink: in "30m1h" the h has position 1 after the m's 2 and is
        // refused, and "1h2h" repeats position 1.
        if (unit == last_unit)
            return duration_failure(text, true, std::string(1, body[i]) + " is given twice");
        if (unit < last_unit)
            return duration_failure(text, true, "the units must come in the order d, h, m, s");
        last_unit = unit;
        parts.push_back({scan.value, duration_units[unit].seconds});
        ++i;
    }
    // Checked after the loop, so text that is not a duration at all is reported as malformed even
    // when it starts with a minus.
    if (negative) return duration_failure(text, false, "must not be negative");

    // The exact sum over the finest decimal fraction of its parts.
    std::int64_t finest = 0;
    for (const Part& p : parts)
        if (p.number.exponent10 < finest) finest = p.number.exponent10;
    ExactNumber total;
    total.exponent10 = finest;
    for (Part& p : parts) {
        // For "1.5h30m" the finest exponent is -1: 15 x 3600 gives 54000, 30 x 60 x 10 gives
        // 18000, and the sum 72000 x 10^-1 is 7200 s. The exponent difference cannot be negative,
        // because finest is the smallest of them.
        p.number.digits.multiply(p.seconds).multiply_pow10(static_cast<unsigned>(p.number.exponent10 - finest));
        total.digits.add(p.number.digits);
    }
    // The only rounding step; converting each part by itself could add several errors.
    const std::optional<double> seconds = nearest_double(total);
    if (!seconds) return duration_failure(text, false, "too long: beyond the double range");
    Reading<double> r;
    r.value = *seconds;
    return r;
}

namespace {

// The digits of n at out, returning their end.
char* write_whole(char* out, std::uint64_t n) {
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count > 0) *out++ = digits[--count];
    return out;
}

// The text of a duration at out, returning its end: one pass, with no string built per part. The
// longest has at most 12 digits of years (2^64 - 1 seconds) and under 40 characters in all.
char* write_duration(char* out, std::uint64_t seconds) {
    struct Part {
        std::uint64_t seconds;
        const char* unit;
    };
    static constexpr Part parts[] = {{31536000, "y"}, {86400, "d"}, {3600, "h"}, {60, "min"}, {1, "s"}};
    if (seconds == 0) {
        for (const char c : {'0', ' ', 's'}) *out++ = c;
        return out;
    }
    const char* const start = out;
    for (const Part& part : parts) {
        const std::uint64_t count = seconds / part.seconds;
        seconds %= part.seconds;
        if (count == 0) continue;
        if (out != start) *out++ = ' ';
        out = write_whole(out, count);
        *out++ = ' ';
        for (const char* u = part.unit; *u != '\0'; ++u) *out++ = *u;
    }
    return out;
}

}  // namespace

std::string duration_text(std::uint64_t seconds) {
    char text[48];
    return std::string(text, write_duration(text, seconds));
}

std::string fit_text(std::uint64_t seconds) {
    char text[72];  // the duration, " (", 20 digits at most and " s)"
    char* end = write_duration(text, seconds);
    for (const char c : {' ', '('}) *end++ = c;
    end = write_whole(end, seconds);
    for (const char c : {' ', 's', ')'}) *end++ = c;
    return std::string(text, end);
}

}  // namespace calc
