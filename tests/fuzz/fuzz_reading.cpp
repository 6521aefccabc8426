// Fuzzes the readers of typed values: labels, free values, durations, capacities and the reverse sizing built on them,
// the command line's multiplier, and the quoting of every text and message they make, against a quoting written out
// here from the Unicode character database (which characters are controls, default-ignorable or blanks).
//
// Input: a mode byte (labels, inputs, durations, capacities with a fit), a byte
// that picks the table or input (for a fit: 12 bytes of the video rate, audio
// rate and multiplier floats), then the text. Every mode also quotes the text
// and reads it as a multiplier.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "calc/exact/exact_number.h"
#include "calc/multiplier.h"
#include "calc/rates.h"
#include "calc/reading/codecs.h"
#include "calc/reading/quoting.h"
#include "calc/reading/reading.h"
#include "exact_decimal.h"
#include "fuzz_check.h"
#include "unicode_data.h"

namespace {

std::uint32_t bits_of(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

bool only(std::string_view text, std::string_view allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

// Which code points a message shows escaped, read once from the Unicode character database.
const std::vector<bool>& hidden() {
    static const std::vector<bool> flags = unicode_data::escaped_code_points(BRIMLO_UNICODE_DATA_DIR);
    return flags;
}

// The well-formed UTF-8 character at text[i], decoded here on its own: its
// length (0 for none: a bad byte, an overlong form, a surrogate, a value
// beyond U+10FFFF, a cut sequence) and its code point.
struct Decoded {
    std::size_t length = 0;
    std::uint32_t code_point = 0;
};

Decoded decode(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return {};
    std::uint32_t c = n == 1 ? lead : lead & (0x7fu >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next >> 6) != 2) return {};
        c = c << 6 | (next & 0x3fu);
    }
    static constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return {};
    return {n, c};
}

// Well-formed UTF-8 of characters that show as themselves only: no control, no
// default-ignorable code point, no blank but the space.
bool printable_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decode(text, i);
        if (d.length == 0 || hidden()[d.code_point]) return false;
        i += d.length;
    }
    return true;
}

// The quoting as the database asks for it, written out here: a shown character
// as itself, every byte of a hidden one, of the quote, the backslash or a
// malformed sequence (one byte at a time) as \xNN; the whole characters within
// the first 64 bytes, then "..." when there is more.
std::string expected_quoting(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    std::size_t i = 0;
    while (i < text.size()) {
        const Decoded d = decode(text, i);
        const std::size_t unit = d.length == 0 ? 1 : d.length;
        if (i + unit > 64) break;
        const bool itself = d.length != 0 && !hidden()[d.code_point] && d.code_point != '"' && d.code_point != '\\';
        for (std::size_t k = 0; k < unit; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if (itself) {
                out += static_cast<char>(b);
            } else {
                out += "\\x";
                out += hex[b >> 4];
                out += hex[b & 15];
            }
        }
        i += unit;
    }
    if (i < text.size()) out += "...";
    return out + "\"";
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The quoting is printable, and undoing its escapes gives the text, or its first
// 61 to 64 bytes and "..." for a text of more than 64.
void check_quoted(std::string_view text) {
    const std::string q = calc::quoted(text);
    FUZZ_CHECK(printable_utf8(q), "quoted \"%s\" is not printable UTF-8", q.c_str());
    FUZZ_CHECK(q == expected_quoting(text), "quoted %s, not %s", q.c_str(), expected_quoting(text).c_str());
    FUZZ_CHECK(q.size() >= 2 && q.front() == '"' && q.back() == '"', "quoted %s", q.c_str());
    std::string shown;
    for (std::size_t i = 1; i + 1 < q.size(); ++i) {
        FUZZ_CHECK(q[i] != '"', "a bare quote in %s", q.c_str());
        if (q[i] != '\\') {
            shown += q[i];
            continue;
        }
        FUZZ_CHECK(i + 3 < q.size() && q[i + 1] == 'x' && hex_digit(q[i + 2]) >= 0 && hex_digit(q[i + 3]) >= 0,
                   "a bare backslash in %s", q.c_str());
        shown += static_cast<char>(hex_digit(q[i + 2]) * 16 + hex_digit(q[i + 3]));
        i += 3;
    }
    if (text.size() <= 64) {
        FUZZ_CHECK(shown == text, "quoted %s", q.c_str());
    } else {
        const std::size_t kept = shown.size() - 3;
        FUZZ_CHECK(shown.size() >= 3 && shown.compare(kept, 3, "...") == 0 && kept >= 61 && kept <= 64 &&
                       text.compare(0, kept, shown, 0, kept) == 0,
                   "quoted %s", q.c_str());
    }
}

// A message for the user: printable whatever the text was.
void check_message(const std::string& message) {
    FUZZ_CHECK(printable_utf8(message), "message \"%s\" is not printable UTF-8", message.c_str());
}

// One whole number is read to the window's float for it; anything else is refused.
void check_whole_multiplier(std::string_view text) {
    const calc::Reading<float> r = calc::read_whole_multiplier(text);
    FUZZ_CHECK(r.value.has_value() == r.error.empty(), "error \"%s\"", r.error.c_str());
    if (r.value) {
        FUZZ_CHECK(bits_of(*r.value) == bits_of(calc::read_multiplier(text)), "read %a, the window %a",
                   static_cast<double>(*r.value), static_cast<double>(calc::read_multiplier(text)));
    } else {
        check_message(r.error);
    }
    // The form, as a pattern of its own (short texts: the library's matcher recurses per character).
    if (text.size() <= 64) {
        static const std::regex number(R"(^[ \t\n\v\f\r]*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?[ \t\n\v\f\r]*$)");
        const bool whole = std::regex_match(text.begin(), text.end(), number);
        FUZZ_CHECK(whole == r.value.has_value(), "whole number %d, read %d", whole, r.value.has_value());
    }
    // A paste is taken when the text without the white space around it is one number, and the field
    // then holds that number.
    const calc::Reading<std::string> paste = calc::read_multiplier_paste(text);
    const std::string_view body = calc::trimmed(text);
    const bool one_number = calc::read_whole_multiplier(body).value.has_value();
    FUZZ_CHECK(paste.value.has_value() == one_number, "paste taken %d, one number %d", paste.value.has_value(),
               one_number);
    if (paste.value) {
        FUZZ_CHECK(*paste.value == body, "the paste holds \"%s\"", paste.value->c_str());
    } else {
        check_message(paste.error);
    }
}

void check_labels(calc::Table table, std::string_view text) {
    const calc::TableInfo& info = calc::table_info(table);
    const calc::LabelMatch m = calc::match_label(table, text);
    switch (m.kind) {
    case calc::LabelMatch::Kind::row: {
        FUZZ_CHECK(m.row >= 0 && m.row < info.size && m.candidates.empty(), "row %d", m.row);
        const calc::LabelMatch again = calc::match_label(table, info.rows[m.row].label);
        FUZZ_CHECK(again.kind == calc::LabelMatch::Kind::row && again.row == m.row, "label of row %d", m.row);
        break;
    }
    case calc::LabelMatch::Kind::ambiguous:
        FUZZ_CHECK(m.row == -1 && m.candidates.size() >= 2, "%zu candidates", m.candidates.size());
        for (std::size_t i = 0; i < m.candidates.size(); ++i)
            FUZZ_CHECK(m.candidates[i] >= 0 && m.candidates[i] < info.size && (i == 0 || m.candidates[i - 1] < m.candidates[i]),
                       "candidate %d", m.candidates[i]);
        break;
    case calc::LabelMatch::Kind::none:
        FUZZ_CHECK(m.row == -1 && m.candidates.size() == 3, "%zu nearest", m.candidates.size());
        for (std::size_t i = 0; i < m.candidates.size(); ++i) {
            FUZZ_CHECK(m.candidates[i] >= 0 && m.candidates[i] < info.size, "nearest %d", m.candidates[i]);
            for (std::size_t j = 0; j < i; ++j) FUZZ_CHECK(m.candidates[j] != m.candidates[i], "twice %d", m.candidates[i]);
        }
        break;
    }
}

calc::Table table_of(calc::Input input) {
    switch (input) {
    case calc::Input::preset: return calc::Table::preset;
    case calc::Input::frame_size: return calc::Table::frame_size;
    case calc::Input::frame_rate: return calc::Table::frame_rate;
    case calc::Input::sample_rate: return calc::Table::sample_rate;
    case calc::Input::sample_size: return calc::Table::bits_per_sample;
    case calc::Input::channels: return calc::Table::channels;
    case calc::Input::time: return calc::Table::time;
    case calc::Input::compression:
    case calc::Input::bytes_per_pixel:
    case calc::Input::stream_rate: break;
    }
    return calc::Table::compression;
}

void check_input(calc::Input input, std::string_view text) {
    const calc::Reading<calc::Choice> r = calc::read_input(input, text);
    FUZZ_CHECK(r.value.has_value() == r.error.empty(), "value %d, error \"%s\"", r.value.has_value(), r.error.c_str());
    if (!r.value) return check_message(r.error);
    const calc::Choice c = *r.value;
    const bool takes_labels = input != calc::Input::bytes_per_pixel && input != calc::Input::stream_rate;
    const bool takes_free = input != calc::Input::preset && input != calc::Input::compression && input != calc::Input::time;
    if (c.row >= 0) {
        const calc::TableInfo& info = calc::table_info(table_of(input));
        FUZZ_CHECK(takes_labels && c.row < info.size, "row %d", c.row);
        FUZZ_CHECK(bits_of(c.value) == bits_of(info.rows[c.row].value), "row %d holds %a", c.row, static_cast<double>(c.value));
        return;
    }
    FUZZ_CHECK(takes_free && c.row == -1, "row %d", c.row);
    FUZZ_CHECK(std::isfinite(c.value) && (c.value > 0 || (input == calc::Input::channels && c.value == 0)),
               "free value %a", static_cast<double>(c.value));
    if (input == calc::Input::sample_size)
        FUZZ_CHECK(c.value == std::floor(c.value) && c.value >= 1 && c.value <= 8, "bytes %a", static_cast<double>(c.value));
    if (input == calc::Input::channels)
        FUZZ_CHECK(c.value == std::floor(c.value) && c.value <= 1024, "channels %a", static_cast<double>(c.value));
    // A plain decimal is read as the C++ library reads it, correctly rounded.
    if (input == calc::Input::bytes_per_pixel && only(text, "0123456789.eE+-") && text.front() != '-' &&
        text.front() != '+') {
        float expected = 0;
        const std::from_chars_result oracle = std::from_chars(text.data(), text.data() + text.size(), expected);
        FUZZ_CHECK(oracle.ptr == text.data() + text.size() && oracle.ec == std::errc{} &&
                       bits_of(expected) == bits_of(c.value),
                   "read %a, from_chars %a", static_cast<double>(c.value), static_cast<double>(expected));
    }
}

void check_duration(std::string_view text) {
    const calc::Reading<double> r = calc::read_duration(text);
    FUZZ_CHECK(r.value.has_value() == r.error.empty(), "error \"%s\"", r.error.c_str());
    if (!r.value) return check_message(r.error);
    FUZZ_CHECK(std::isfinite(*r.value) && !std::signbit(*r.value), "seconds %a", *r.value);
    if (only(text, "0123456789.") && text.find('.') == text.rfind('.') && text != ".") {
        double expected = 0;
        const std::from_chars_result oracle = std::from_chars(text.data(), text.data() + text.size(), expected);
        FUZZ_CHECK(oracle.ec == std::errc{} && expected == *r.value, "read %a, from_chars %a", *r.value, expected);
    }
}

std::string decimal_of(float f) { return reference::decimal_text(reference::exact_decimal(f)); }

void check_capacity_and_fit(const float rates[3], std::string_view text) {
    const calc::Reading<calc::Capacity> r = calc::read_capacity(text);
    FUZZ_CHECK(r.value.has_value() == r.error.empty(), "error \"%s\"", r.error.c_str());
    if (!r.value) return check_message(r.error);
    // numerator / 10^k, written out as a decimal.
    const std::string denominator = r.value->denominator.to_decimal();
    const bool power_of_ten = denominator[0] == '1' && denominator.find_first_not_of('0', 1) == std::string::npos;
    FUZZ_CHECK(!r.value->numerator.is_zero() && power_of_ten,
               "capacity %s / %s", r.value->numerator.to_decimal().c_str(), denominator.c_str());
    const std::size_t places = denominator.size() - 1;
    std::string capacity = r.value->numerator.to_decimal();
    if (capacity.size() <= places) capacity.insert(0, places + 1 - capacity.size(), '0');
    if (places > 0) capacity.insert(capacity.size() - places, ".");

    const float video = rates[0];
    const float audio = rates[1];
    const float multiplier = rates[2];
    const calc::Reading<std::uint64_t> s = calc::fit_seconds(video, audio, multiplier, *r.value);
    const bool valid = std::isfinite(multiplier) && multiplier > 0 && std::isfinite(video) && std::isfinite(audio) &&
                       video >= 0 && audio >= 0;
    FUZZ_CHECK(s.value.has_value() != !s.error.empty(), "fit error \"%s\"", s.error.c_str());
    if (!valid) {
        FUZZ_CHECK(!s.value, "fit with rates %a %a x %a", static_cast<double>(video), static_cast<double>(audio),
                   static_cast<double>(multiplier));
        return;
    }
    if (!s.value) return;
    const float at = calc::storage_total(video, audio, static_cast<double>(*s.value), multiplier);
    const float next = calc::storage_total(video, audio, static_cast<double>(*s.value + 1), multiplier);
    FUZZ_CHECK(std::isfinite(at) && reference::compare_decimal(decimal_of(at), capacity) <= 0, "total(%llu) = %a above %s",
               static_cast<unsigned long long>(*s.value), static_cast<double>(at), capacity.c_str());
    FUZZ_CHECK(!std::isfinite(next) || reference::compare_decimal(decimal_of(next), capacity) > 0, "total(%llu + 1) = %a within %s",
               static_cast<unsigned long long>(*s.value), static_cast<double>(next), capacity.c_str());
}

// A codec's name: one entry or a printable message; the raster of any text within the sides' limit.
void check_codec(std::string_view text) {
    const calc::Reading<std::size_t> r = calc::read_codec(text);
    FUZZ_CHECK(r.value.has_value() == r.error.empty(), "value %d, error \"%s\"", r.value.has_value(), r.error.c_str());
    if (!r.value) return check_message(r.error);
    FUZZ_CHECK(*r.value < calc::codec_count(), "entry %zu", *r.value);
    const std::optional<calc::Raster> raster = calc::raster_of(-1, text);
    if (raster)
        FUZZ_CHECK(raster->width <= calc::largest_codec_side && raster->height <= calc::largest_codec_side, "raster %ux%u",
                   raster->width, raster->height);
}

}  // namespace

// The database is read before the first input: a missing file stops the run at once.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hidden();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const unsigned mode = data[0] % 4;
    const unsigned pick = data[1];
    std::size_t skip = 2;
    float rates[3] = {0, 0, 1};
    if (mode == 3) {
        if (size < 1 + sizeof rates) return 0;
        std::memcpy(rates, data + 1, sizeof rates);
        skip = 1 + sizeof rates;
    }
    // A heap block of exactly the text's size, so a read past the view hits a redzone.
    const std::size_t length = size - skip;
    const std::unique_ptr<char[]> block(new char[length]);
    if (length != 0) std::memcpy(block.get(), data + skip, length);
    const std::string_view text(block.get(), length);

    switch (mode) {
    case 0:
        check_labels(static_cast<calc::Table>(pick % 9), text);
        check_codec(text);
        break;
    case 1: check_input(static_cast<calc::Input>(pick % 10), text); break;
    case 2: check_duration(text); break;
    default: check_capacity_and_fit(rates, text); break;
    }
    check_quoted(text);
    check_whole_multiplier(text);
    return 0;
}
