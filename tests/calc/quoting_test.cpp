// The one quoting of users' texts in messages: printable UTF-8 as itself, every other byte as \xNN, cut at 64 bytes.
#include <gtest/gtest.h>

#include <string>

#include "calc/reading/quoting.h"

namespace {

struct QuoteCase {
    std::string text;
    std::string shown;
};

class Quoting : public testing::TestWithParam<QuoteCase> {};

TEST_P(Quoting, ShowsTheText) { EXPECT_EQ(calc::quoted(GetParam().text), GetParam().shown); }

std::string times(int n, const std::string& piece) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, Quoting,
    testing::Values(
        QuoteCase{"", "\"\""}, QuoteCase{"HDV 1080i", "\"HDV 1080i\""},
        // Controls: C0, DEL, and C1 both as UTF-8 and as the raw byte.
        QuoteCase{"\x1b[2J", "\"\\x1b[2J\""}, QuoteCase{"a\r\nb\t", "\"a\\x0d\\x0ab\\x09\""},
        QuoteCase{std::string("\0x", 2), "\"\\x00x\""}, QuoteCase{"\x7f", "\"\\x7f\""},
        QuoteCase{"\xc2\x9b" "2J", "\"\\xc2\\x9b2J\""}, QuoteCase{"\xc2\x80\xc2\x9f", "\"\\xc2\\x80\\xc2\\x9f\""},
        QuoteCase{"\x9b" "2J", "\"\\x9b2J\""},
        // The quote and the backslash, so that the quoting cannot be closed early.
        QuoteCase{"a\"b\\", "\"a\\x22b\\x5c\""},
        // Printable UTF-8 of every length is itself, U+00A1 and U+00A9 included.
        QuoteCase{"3840\xc3\x97" "2160", "\"3840\xc3\x97" "2160\""}, QuoteCase{"\xc2\xa1\xc2\xa9", "\"\xc2\xa1\xc2\xa9\""},
        QuoteCase{"\xe2\x82\xac", "\"\xe2\x82\xac\""}, QuoteCase{"\xf0\x9f\x8e\xa5", "\"\xf0\x9f\x8e\xa5\""},
        // Malformed: a stray continuation byte, bytes no UTF-8 holds, overlong forms, a cut sequence,
        // a surrogate, beyond U+10FFFF.
        QuoteCase{"\x80", "\"\\x80\""}, QuoteCase{"\xff\xfe", "\"\\xff\\xfe\""},
        QuoteCase{"\xc0\xaf", "\"\\xc0\\xaf\""}, QuoteCase{"\xe0\x80\xaf", "\"\\xe0\\x80\\xaf\""},
        QuoteCase{"\xe2\x82", "\"\\xe2\\x82\""}, QuoteCase{"\xe2\x82x", "\"\\xe2\\x82x\""},
        QuoteCase{"\xed\xa0\x80", "\"\\xed\\xa0\\x80\""}, QuoteCase{"\xf4\x90\x80\x80", "\"\\xf4\\x90\\x80\\x80\""},
        // Invisible and direction-changing characters.
        QuoteCase{"a\xe2\x80\xae" "b", "\"a\\xe2\\x80\\xaeb\""}, QuoteCase{"\xe2\x80\x8b", "\"\\xe2\\x80\\x8b\""},
        QuoteCase{"\xe2\x81\xa6", "\"\\xe2\\x81\\xa6\""}, QuoteCase{"\xe2\x80\xa8", "\"\\xe2\\x80\\xa8\""},
        QuoteCase{"\xef\xbb\xbf", "\"\\xef\\xbb\\xbf\""}, QuoteCase{"\xc2\xad", "\"\\xc2\\xad\""},
        QuoteCase{"\xf3\xa0\x80\x81", "\"\\xf3\\xa0\\x80\\x81\""},
        // Default-ignorable characters that show nothing: a musical beam (U+1D173), the Hangul fillers
        // (U+115F, U+3164, U+FFA0), variation selectors (U+FE0F, U+E0100), the combining grapheme joiner.
        QuoteCase{"a\xf0\x9d\x85\xb3" "b", "\"a\\xf0\\x9d\\x85\\xb3b\""},
        QuoteCase{"\xe1\x85\x9f\xe3\x85\xa4\xef\xbe\xa0", "\"\\xe1\\x85\\x9f\\xe3\\x85\\xa4\\xef\\xbe\\xa0\""},
        QuoteCase{"2\xef\xb8\x8f", "\"2\\xef\\xb8\\x8f\""}, QuoteCase{"\xf3\xa0\x84\x80", "\"\\xf3\\xa0\\x84\\x80\""},
        QuoteCase{"\xcd\x8f", "\"\\xcd\\x8f\""},
        // Blanks other than the space: the no-break space, the ideographic space, the thin space.
        QuoteCase{"64\xc2\xa0GB", "\"64\\xc2\\xa0GB\""}, QuoteCase{"\xe3\x80\x80", "\"\\xe3\\x80\\x80\""},
        QuoteCase{"\xe2\x80\x89", "\"\\xe2\\x80\\x89\""}, QuoteCase{"a b", "\"a b\""},
        // Their printable neighbours are themselves: U+2010 (hyphen), U+3001, U+FE10, U+1D17B.
        QuoteCase{"\xe2\x80\x90\xe3\x80\x81\xef\xb8\x90\xf0\x9d\x85\xbb",
                  "\"\xe2\x80\x90\xe3\x80\x81\xef\xb8\x90\xf0\x9d\x85\xbb\""},
        // At most 64 bytes of the text, whole characters only.
        QuoteCase{std::string(64, 'a'), "\"" + std::string(64, 'a') + "\""},
        QuoteCase{std::string(65, 'a'), "\"" + std::string(64, 'a') + "...\""},
        QuoteCase{std::string(62, 'a') + "\xc3\x97", "\"" + std::string(62, 'a') + "\xc3\x97\""},
        QuoteCase{std::string(63, 'a') + "\xc3\x97", "\"" + std::string(63, 'a') + "...\""},
        QuoteCase{times(70, "\x1b"), "\"" + times(64, "\\x1b") + "...\""},
        QuoteCase{std::string(63, 'a') + "\xe2\x80\xae", "\"" + std::string(63, 'a') + "...\""}));

TEST(Utf8, LengthOfTheFirstCharacter) {
    EXPECT_EQ(calc::utf8_length(""), 0u);
    EXPECT_EQ(calc::utf8_length("a"), 1u);
    EXPECT_EQ(calc::utf8_length("\xc3\x97x"), 2u);
    EXPECT_EQ(calc::utf8_length("\xe2\x82\xac"), 3u);
    EXPECT_EQ(calc::utf8_length("\xf4\x8f\xbf\xbf"), 4u);  // U+10FFFF, the last
    for (const char* malformed : {"\x80", "\xc1\xbf", "\xc3", "\xe0\x9f\xbf", "\xed\xbf\xbf", "\xf0\x8f\xbf\xbf",
                                  "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xe2\x28\xa1"})
        EXPECT_EQ(calc::utf8_length(malformed), 0u) << malformed;
}

}  // namespace
