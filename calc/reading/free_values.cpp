// Reading an input: a label of its table when one matches, else a free value stored as a float.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "calc/exact/exact_number.h"
#include "calc/reading/codecs.h"
#include "calc/reading/phrases.h"
#include "calc/reading/reading.h"

namespace calc {
namespace {

struct InputInfo {
    const char* name;       // for the user
    Table table;            // whose labels it takes
    bool takes_labels;
    const char* free_form;  // empty for label-only inputs
};

InputInfo input_info(Input input) {
    switch (input) {
    case Input::preset: return {"preset", Table::preset, true, ""};
    case Input::frame_size: return {"frame size", Table::frame_size, true, "WxH in whole pixels, such as 3840x2160"};
    case Input::frame_rate:
        return {"frame rate", Table::frame_rate, true,
                "a number of frames per second, such as 23.976, or a ratio of whole numbers, such as 24000/1001"};
    case Input::compression: return {"compression", Table::compression, true, ""};
    case Input::bytes_per_pixel:
        return {"bytes per pixel", Table::compression, false, "a number of bytes per pixel, such as 2.5"};
    case Input::stream_rate:
        return {"stream rate", Table::compression, false,
                "a rate with its unit, such as 150Mbit/s, 150 Mbps, 18.75MB/s or 18750000B/s"};
    case Input::sample_rate:
        return {"sample rate", Table::sample_rate, true, "a frequency, such as 192kHz or 44100 (Hz)"};
    case Input::sample_size: return {"sample size", Table::bits_per_sample, true, "whole bits from 1 to 64"};
    case Input::channels: return {"channels", Table::channels, true, "a whole number from 0 to 1024"};
    case Input::time: break;
    }
    return {"time", Table::time, true, ""};
}

Reading<Choice> failure(const InputInfo& info, std::string_view text, bool malformed, const std::string& why) {
    return failed_reading<Choice>(info.name, text, malformed, why);
}

Reading<Choice> free_value(float value) {
    Reading<Choice> r;
    r.value = Choice{-1, value};
    return r;
}

// Text after a number: the rest of the text, its leading spaces skipped.
std::string_view after(std::string_view text, std::size_t length) { return trimmed(text.substr(length)); }

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The outcome of reading a free form: a number to store, or why not.
struct Parsed {
    enum class Kind { value, malformed, zero, negative } kind = Kind::malformed;
    ExactNumber number;
    std::uint32_t divisor = 1;  // a ratio's denominator: the value is number / divisor
    std::string why;  // for a limit crossed beyond zero and negative
};

Parsed malformed() { return {}; }

Parsed number(ExactNumber n, bool negative) {
    Parsed p;
    p.kind = negative ? Parsed::Kind::negative : n.is_zero() ? Parsed::Kind::zero : Parsed::Kind::value;
    p.number = std::move(n);
    return p;
}

// An optional minus (read only to say that the value may not be negative),
// then a decimal with an optional exponent, then a unit that `unit` reads:
// it scales the number and returns false for a unit it does not know.
template <typename UnitReader>
Parsed decimal_with_unit(std::string_view text, UnitReader unit) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    DecimalScan scan = scan_decimal(text, true);
    if (scan.length == 0) return malformed();
    if (!unit(after(text, scan.length), scan.value)) return malformed();
    return number(std::move(scan.value), negative);
}

bool no_unit(std::string_view rest, ExactNumber&) { return rest.empty(); }

bool frames_unit(std::string_view rest, ExactNumber&) { return rest.empty() || equals_ignoring_case(rest, "fps"); }

bool frequency_unit(std::string_view rest, ExactNumber& n) {
    if (rest.empty() || equals_ignoring_case(rest, "hz")) return true;
    if (!equals_ignoring_case(rest, "khz")) return false;
    n.scale10(3);
    return true;
}

// A prefix letter k/K, M, G, T, P or E, with an i for the power of 1024:
// how many thousands, and whether they are binary. 0 length for none.
struct Prefix {
    std::size_t length = 0;
    unsigned power = 0;
    bool binary = false;
};

Prefix read_prefix(std::string_view text) {
    static constexpr char letters[] = "kMGTPE";
    if (text.empty()) return {};
    const char c = text.front() == 'K' ? 'k' : text.front();
    for (unsigned i = 0; letters[i] != '\0'; ++i) {
        if (c != letters[i]) continue;
        const bool binary = text.size() > 1 && text[1] == 'i';
        return {binary ? 2u : 1u, i + 1, binary};
    }
    return {};
}

void apply_prefix(const Prefix& prefix, ExactNumber& n) {
    if (prefix.binary) {
        n.scale2(10 * static_cast<std::int64_t>(prefix.power));
    } else {
        n.scale10(3 * static_cast<std::int64_t>(prefix.power));
    }
}

// [prefix] bit|bits|b or byte|bytes|B (either case for the words), then /s, /sec,
// or ps right after b or B: "Mbit/s", "Mbps", "MB/s", "MBytes/sec", "kB/s".
bool stream_unit(std::string_view rest, ExactNumber& n) {
    const Prefix prefix = read_prefix(rest);
    rest.remove_prefix(prefix.length);
    std::size_t word = 0;
    while (word < rest.size() && rest[word] != '/' && !(word > 0 && rest[word] == 'p')) ++word;
    const std::string_view base = rest.substr(0, word);
    const std::string_view per = rest.substr(word);
    bool bits = false;
    if (base == "b" || equals_ignoring_case(base, "bit") || equals_ignoring_case(base, "bits")) {
        bits = true;
    } else if (!(base == "B" || equals_ignoring_case(base, "byte") || equals_ignoring_case(base, "bytes"))) {
        return false;
    }
    const bool letter = base.size() == 1;
    if (!(per == "/s" || per == "/sec" || (letter && per == "ps"))) return false;
    apply_prefix(prefix, n);
    if (bits) n.scale2(-3);
    return true;
}

// A decimal in any spelling as a whole number ("3", "3.0", "3e0", "30e-1"),
// with an exponent that is not negative; nothing for a fraction ("2.5").
std::optional<ExactNumber> whole_value(ExactNumber n) {
    if (n.is_zero()) return ExactNumber{};
    while (n.exponent10 < 0) {
        if (n.digits.divide(10) != 0) return std::nullopt;
        ++n.exponent10;
    }
    return n;
}

// A whole number as an integer, for a comparison with limits that are all
// below 10^10: a larger exponent stands in as 10^10.
BigUnsigned integer_for_limits(const ExactNumber& whole) {
    BigUnsigned n = whole.digits;
    n.multiply_pow10(static_cast<unsigned>(std::min<std::int64_t>(whole.exponent10, 10)));
    return n;
}

Parsed unsigned_frame_size(std::string_view text) {
    const std::optional<FrameSides> sides = frame_sides(text);
    if (!sides) return malformed();
    Parsed p;
    if (sides->negative_height) {
        p.kind = Parsed::Kind::negative;
        p.why = "the height must be more than 0, not negative";
        return p;
    }
    if (sides->width.is_zero() || sides->height.is_zero()) {
        p.kind = Parsed::Kind::zero;
        p.why = sides->width.is_zero() ? "the width must be more than 0" : "the height must be more than 0";
        return p;
    }
    p.kind = Parsed::Kind::value;
    p.number.digits = sides->width.digits;
    p.number.digits.multiply(sides->height.digits);
    p.number.exponent10 = sides->width.exponent10 + sides->height.exponent10;
    return p;
}

Parsed frame_size(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    Parsed p = unsigned_frame_size(negative ? text.substr(1) : text);
    if (negative && p.kind != Parsed::Kind::malformed) {
        p.kind = Parsed::Kind::negative;
        p.why.clear();
    }
    return p;
}

// Whole numbers in any spelling: "24", "24.0", "2.4e1", and "24 bits", "24-bit" with a bit unit.
Parsed whole(std::string_view text, bool bit_unit) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const DecimalScan scan = scan_decimal(text, true);
    if (scan.length == 0) return malformed();
    std::string_view rest = after(text, scan.length);
    if (bit_unit && !rest.empty() && rest.front() == '-') rest.remove_prefix(1);
    if (!(rest.empty() || (bit_unit && (equals_ignoring_case(rest, "bit") || equals_ignoring_case(rest, "bits")))))
        return malformed();
    if (negative) return number(scan.value, true);
    const std::optional<ExactNumber> n = whole_value(scan.value);
    if (!n) return malformed();
    Parsed p = number(*n, false);
    if (p.kind == Parsed::Kind::zero) p.kind = Parsed::Kind::value;  // the ranges below decide about 0
    return p;
}

// A ratio of two whole numbers in any spelling, "24000/1001" or "30000 / 1001 fps", read exactly: the
// numerator, and the denominator as the divisor (with its power of ten moved to the numerator).
Parsed ratio(std::string_view text) {
    const std::size_t slash = text.find('/');
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view top = trimmed(text.substr(negative ? 1 : 0, slash - (negative ? 1 : 0)));
    const DecimalScan n = scan_decimal(top, true);
    std::string_view rest = trimmed(text.substr(slash + 1));
    DecimalScan d = scan_decimal(rest, true);
    if (n.length == 0 || n.length != top.size() || d.length == 0 || !frames_unit(after(rest, d.length), d.value))
        return malformed();
    const std::optional<ExactNumber> numerator = whole_value(n.value);
    const std::optional<ExactNumber> denominator = whole_value(d.value);
    if (!numerator || !denominator) return malformed();
    if (negative) return number(*numerator, true);
    Parsed p;
    if (denominator->is_zero()) {
        p.kind = Parsed::Kind::zero;
        p.why = "a ratio's denominator must be more than 0";
        return p;
    }
    if (BigUnsigned(0xffffffffu) < denominator->digits) {
        p.kind = Parsed::Kind::zero;
        p.why = "a ratio's denominator must be at most 4294967295";
        return p;
    }
    p = number(*numerator, false);
    p.number.exponent10 -= denominator->exponent10;
    p.divisor = static_cast<std::uint32_t>(denominator->digits.bits_from(0));
    return p;
}

Parsed frame_rate(std::string_view text) {
    if (text.find('/') != std::string_view::npos) return ratio(text);
    return decimal_with_unit(text, frames_unit);
}

Parsed parse_free(Input input, std::string_view text) {
    switch (input) {
    case Input::frame_size: return frame_size(text);
    case Input::frame_rate: return frame_rate(text);
    case Input::bytes_per_pixel: return decimal_with_unit(text, no_unit);
    case Input::stream_rate: return decimal_with_unit(text, stream_unit);
    case Input::sample_rate: return decimal_with_unit(text, frequency_unit);
    case Input::sample_size: return whole(text, true);
    case Input::channels: return whole(text, false);
    case Input::preset:
    case Input::compression:
    case Input::time: break;
    }
    return malformed();
}

// A sample rate written as a bare number below 1000 Hz, which no recording
// uses: the kHz form that was meant ("192" -> "192kHz"), else empty.
std::string kilohertz_form(std::string_view text) {
    const DecimalScan scan = scan_decimal(text, true);
    if (scan.length != text.size() || scan.value.is_zero()) return {};
    // digits x 10^e with L digits is below 1000 exactly when L + e <= 3.
    const std::string digits = scan.value.digits.to_decimal();
    const auto length = static_cast<std::int64_t>(digits.size());
    const std::int64_t e = scan.value.exponent10;
    if (length + e > 3) return {};
    // The number as a plain decimal when that is short, else as typed.
    std::string plain(text);
    if (e >= 0) {
        plain = digits + std::string(static_cast<std::size_t>(e), '0');
    } else if (-e <= 20) {
        const auto fraction = static_cast<std::size_t>(-e);
        const std::size_t zeros = fraction + 1 > digits.size() ? fraction + 1 - digits.size() : 0;
        const std::string padded = std::string(zeros, '0') + digits;
        std::string decimals = padded.substr(padded.size() - fraction);
        while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
        plain = padded.substr(0, padded.size() - fraction);
        if (!decimals.empty()) plain += "." + decimals;
    }
    return plain + "kHz";
}

// A whole number within [low, high], or why not.
std::string outside(const BigUnsigned& n, std::uint32_t low, std::uint32_t high, const char* low_unit,
                    const char* high_unit) {
    if (n < BigUnsigned(low)) return "less than " + std::to_string(low) + low_unit;
    if (BigUnsigned(high) < n) return "more than " + std::to_string(high) + high_unit;
    return {};
}

// number / divisor as a plain decimal when it has one of at most 12 fraction digits.
std::optional<std::string> terminating_decimal(const ExactNumber& number, std::uint32_t divisor) {
    if (number.exponent10 < -40 || number.exponent10 > 40) return std::nullopt;
    BigUnsigned n = number.digits;
    std::int64_t exponent = number.exponent10;
    for (int k = 0; k <= 12; ++k, --exponent) {
        BigUnsigned q = n;
        if (q.divide(divisor) == 0) {
            std::string text = q.to_decimal() + "e" + std::to_string(exponent);
            return text;
        }
        n.multiply(10);
    }
    return std::nullopt;
}

}  // namespace

std::optional<FrameSides> frame_sides(std::string_view text) {
    const DecimalScan width = scan_decimal(text, true);
    if (width.length == 0) return std::nullopt;
    std::string_view rest = after(text, width.length);
    static constexpr std::string_view times_sign = "\xc3\x97";
    if (!rest.empty() && (rest.front() == 'x' || rest.front() == 'X')) {
        rest.remove_prefix(1);
    } else if (rest.substr(0, times_sign.size()) == times_sign) {
        rest.remove_prefix(times_sign.size());
    } else {
        return std::nullopt;
    }
    rest = trimmed(rest);
    FrameSides sides;
    sides.negative_height = !rest.empty() && rest.front() == '-';
    if (sides.negative_height) rest.remove_prefix(1);
    const DecimalScan height = scan_decimal(rest, true);
    if (height.length == 0 || height.length != rest.size()) return std::nullopt;
    const std::optional<ExactNumber> w = whole_value(width.value);
    const std::optional<ExactNumber> h = whole_value(height.value);
    if (!w || !h) return std::nullopt;
    sides.width = *w;
    sides.height = *h;
    return sides;
}

std::optional<ExactRate> exact_frame_rate(std::string_view text) {
    const Parsed p = frame_rate(trimmed(text));
    if (p.kind != Parsed::Kind::value) return std::nullopt;
    return ExactRate{p.number, p.divisor};
}

Reading<Choice> read_input(Input input, std::string_view text) {
    const InputInfo info = input_info(input);
    if (text.size() > longest_value) return failure(info, text, true, too_long(text));
    std::string nearest;
    if (info.takes_labels) {
        const LabelMatch match = match_label(info.table, text);
        if (match.kind == LabelMatch::Kind::row) {
            Reading<Choice> r;
            r.value = Choice{match.row, table_info(info.table).rows[match.row].value};
            return r;
        }
        if (match.kind == LabelMatch::Kind::ambiguous)
            return failure(info, text, true, "ambiguous, it matches " + label_list(info.table, match.candidates));
        nearest = label_list(info.table, match.candidates);
    }
    if (*info.free_form == '\0')
        return failure(info, text, true, "no label matches; the nearest are " + nearest);

    const std::string_view body = trimmed(text);
    const Parsed p = parse_free(input, body);
    switch (p.kind) {
    case Parsed::Kind::malformed:
        if (nearest.empty()) return failure(info, text, true, std::string("not ") + info.free_form);
        return failure(info, text, true,
                       "no label matches; the nearest are " + nearest + "; or " + info.free_form);
    case Parsed::Kind::zero:
        return failure(info, text, false, p.why.empty() ? "must be more than 0" : p.why);
    case Parsed::Kind::negative:
        if (!p.why.empty()) return failure(info, text, false, p.why);
        return failure(info, text, false,
                       input == Input::channels ? "must not be negative" : "must be more than 0, not negative");
    case Parsed::Kind::value: break;
    }
    if (input == Input::sample_rate) {
        const std::string meant = kilohertz_form(body);
        if (!meant.empty())
            return failure(info, text, false,
                           "no label matches and a bare number below 1000 is not read as Hz; give " + meant +
                               " for kilohertz; the nearest labels are " + nearest);
    }

    if (input == Input::sample_size || input == Input::channels) {
        const bool bits = input == Input::sample_size;
        const BigUnsigned n = integer_for_limits(p.number);
        const std::string why = bits ? outside(n, 1, 64, " bit", " bits") : outside(n, 0, 1024, "", " channels");
        if (!why.empty()) return failure(info, text, false, why);
        std::uint64_t whole_count = n.bits_from(0);
        if (bits) whole_count = (whole_count + 7) / 8;  // whole bytes
        ExactNumber count;
        count.digits = BigUnsigned(whole_count);
        return free_value(*nearest_float(count));
    }

    if (p.divisor > 1) {
        // A ratio that is a row's number exactly is that row, as the number's other spellings are.
        if (const std::optional<std::string> decimal = terminating_decimal(p.number, p.divisor)) {
            const LabelMatch match = match_label(info.table, *decimal);
            if (match.kind == LabelMatch::Kind::row) {
                Reading<Choice> r;
                r.value = Choice{match.row, table_info(info.table).rows[match.row].value};
                return r;
            }
        }
    }
    const std::optional<float> value = nearest_float(p.number, p.divisor);
    if (!value) {
        const char* what = input == Input::frame_size ? "the pixel count is beyond the float range"
                                                      : "beyond the float range";
        return failure(info, text, false, std::string(what) + " (at most about 3.4e38)");
    }
    if (*value == 0.0f) return failure(info, text, false, "too small: it would be stored as 0");
    return free_value(*value);
}

Reading<std::uint32_t> read_count(std::string_view text, std::string_view what, std::uint32_t most) {
    const std::string range = "give a whole number from 1 to " + std::to_string(most);
    if (text.size() > longest_value) return failed_reading<std::uint32_t>(what, text, true, too_long(text));
    const Parsed p = whole(trimmed(text), false);
    if (p.kind == Parsed::Kind::malformed)
        return failed_reading<std::uint32_t>(what, text, true, "not a whole number; " + range);
    if (p.kind == Parsed::Kind::negative)
        return failed_reading<std::uint32_t>(what, text, false, "must not be negative; " + range);
    const BigUnsigned n = integer_for_limits(p.number);
    if (const std::string why = outside(n, 1, most, "", ""); !why.empty())
        return failed_reading<std::uint32_t>(what, text, false, why + "; " + range);
    Reading<std::uint32_t> r;
    r.value = static_cast<std::uint32_t>(n.bits_from(0));
    return r;
}

Reading<Capacity> read_exact_rate(std::string_view text, std::string_view what) {
    constexpr const char* form = "a rate with its unit, such as 800MB/s, 6.4Gbit/s or 150 Mbps";
    if (text.size() > longest_value) return failed_reading<Capacity>(what, text, true, too_long(text));
    const Parsed p = decimal_with_unit(trimmed(text), stream_unit);
    switch (p.kind) {
    case Parsed::Kind::malformed: return failed_reading<Capacity>(what, text, true, std::string("not ") + form);
    case Parsed::Kind::zero: return failed_reading<Capacity>(what, text, false, "must be more than 0");
    case Parsed::Kind::negative:
        return failed_reading<Capacity>(what, text, false, "must be more than 0, not negative");
    case Parsed::Kind::value: break;
    }
    // digits x 10^e10 x 2^e2 as a fraction.
    Capacity rate{p.number.digits, BigUnsigned(1)};
    const std::int64_t e10 = p.number.exponent10;
    const std::int64_t e2 = p.number.exponent2;
    // A rate beyond any real one is refused before its powers grow: 10^±400 covers every float and more.
    if (e10 > 400 || e10 < -400 || e2 > 400 || e2 < -400)
        return failed_reading<Capacity>(what, text, false, "beyond the range of rates that are read (10^400)");
    if (e10 >= 0) rate.numerator.multiply_pow10(static_cast<unsigned>(e10));
    else rate.denominator.multiply_pow10(static_cast<unsigned>(-e10));
    // 2^-k is 5^k / 10^k: the denominator stays a power of ten, as a capacity's is.
    if (e2 >= 0) {
        rate.numerator.shift_left(static_cast<unsigned>(e2));
    } else {
        rate.numerator.multiply_pow5(static_cast<unsigned>(-e2));
        rate.denominator.multiply_pow10(static_cast<unsigned>(-e2));
    }
    Reading<Capacity> r;
    r.value = std::move(rate);
    return r;
}

}  // namespace calc
