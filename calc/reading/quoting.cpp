// The one way a message shows a user's text: printable UTF-8 as it is, every other byte as \xNN.
#include "calc/reading/quoting.h"

#include <cstdint>

namespace calc {
namespace {

// Characters that print nothing or change how the rest of a line is shown,
// shown escaped as controls are: the controls, every default-ignorable code
// point and every space separator but the space itself (as Unicode 15.0's
// DerivedCoreProperties.txt and UnicodeData.txt list them), the line and
// paragraph separators, the interlinear annotation characters and the last
// two noncharacters of the first plane.
constexpr struct {
    std::uint32_t first;
    std::uint32_t last;
} hidden_characters[] = {
    {0x00, 0x1f},        // C0 controls
    {0x7f, 0x9f},        // DEL and the C1 controls
    {0xa0, 0xa0},        // no-break space
    {0xad, 0xad},        // soft hyphen
    {0x34f, 0x34f},      // combining grapheme joiner
    {0x61c, 0x61c},      // Arabic letter mark
    {0x115f, 0x1160},    // Hangul choseong and jungseong fillers
    {0x1680, 0x1680},    // Ogham space mark
    {0x17b4, 0x17b5},    // Khmer inherent vowels
    {0x180b, 0x180f},    // Mongolian free variation selectors, vowel separator
    {0x2000, 0x200f},    // en quad to hair space, zero-width space, joiners, direction marks
    {0x2028, 0x202f},    // line and paragraph separators, direction embeddings and overrides, narrow no-break space
    {0x205f, 0x206f},    // medium mathematical space, word joiner, invisible operators, direction isolates
    {0x3000, 0x3000},    // ideographic space
    {0x3164, 0x3164},    // Hangul filler
    {0xfe00, 0xfe0f},    // variation selectors
    {0xfeff, 0xfeff},    // zero-width no-break space
    {0xffa0, 0xffa0},    // halfwidth Hangul filler
    {0xfff0, 0xfffb},    // unassigned, interlinear annotation
    {0xfffe, 0xffff},    // noncharacters
    {0x1bca0, 0x1bca3},  // shorthand format controls
    {0x1d173, 0x1d17a},  // musical symbol beams, ties, slurs and phrases
    {0xe0000, 0xe0fff},  // tags, variation selectors 17 to 256, unassigned
};

std::uint32_t code_point(std::string_view character) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(character[i])); };
    switch (character.size()) {
    case 1: return byte(0);
    case 2: return (byte(0) & 0x1f) << 6 | (byte(1) & 0x3f);
    case 3: return (byte(0) & 0x0f) << 12 | (byte(1) & 0x3f) << 6 | (byte(2) & 0x3f);
    default: return (byte(0) & 0x07) << 18 | (byte(1) & 0x3f) << 12 | (byte(2) & 0x3f) << 6 | (byte(3) & 0x3f);
    }
}

bool shown_as_itself(std::uint32_t c) {
    if (c == '"' || c == '\\') return false;
    for (const auto& range : hidden_characters)
        if (c >= range.first && c <= range.last) return false;
    return true;
}

constexpr std::size_t longest_shown = 64;

}  // namespace

std::size_t utf8_length(std::string_view text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return 1;
    // The continuation bytes, and the range of the first of them that rules out
    // overlong forms (after E0, F0), surrogates (after ED) and values above U+10FFFF (after F4).
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf)) return 0;
    }
    return length;
}

std::string quoted(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = utf8_length(text.substr(i));
        const std::size_t unit = length == 0 ? 1 : length;  // a malformed byte stands alone
        if (i + unit > longest_shown) break;
        const std::string_view character = text.substr(i, unit);
        if (length != 0 && shown_as_itself(code_point(character))) {
            out += character;
        } else {
            for (const char c : character) {
                const auto b = static_cast<unsigned char>(c);
                out += "\\x";
                out += hex[b >> 4];
                out += hex[b & 15];
            }
        }
        i += unit;
    }
    if (i < text.size()) out += "...";
    return out += '"';
}

}  // namespace calc
