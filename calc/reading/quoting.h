// Showing what a user typed inside a message: quoted, with everything that could act on a terminal escaped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace calc {

// The length of the well-formed UTF-8 character at the start of the text
// (1 to 4 bytes), or 0 when the text does not start with one: no overlong
// forms, no surrogates, nothing above U+10FFFF, no cut sequence.
std::size_t utf8_length(std::string_view text);

// The text in double quotes for a message. A character is shown as itself
// when it is well-formed UTF-8 and prints: every byte of anything else is
// shown as \xNN (two lower-case hex digits): C0 controls, DEL, C1 controls
// (U+0080 to U+009F), every default-ignorable code point (U+200B to U+200F,
// U+202A to U+202E, the variation selectors, the Hangul fillers, ...), every
// space separator but U+0020 (U+00A0, U+3000, ...), bytes that are not
// well-formed UTF-8, and the quote and the backslash themselves. A text of
// more than 64 bytes is cut after the whole characters within its first 64
// bytes and ends in "...". The result is printable UTF-8 whatever the text holds.
std::string quoted(std::string_view text);

}  // namespace calc
