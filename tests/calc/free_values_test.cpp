// Reading inputs as labels or free values: each free form, its units, its exact rounding to a float, and its limits.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "calc/reading/reading.h"
#include "calc/tables.h"

namespace {

using calc::Input;

// Comparing bit patterns makes the check exact: a float one unit in the last place away fails, and
// so does -0 where 0 is expected, though == calls those two equal. The memcpy reads the
// representation without breaking the aliasing rules, as a pointer cast would.
std::uint32_t bits_of(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// One accepted spelling with the choice it must give. The tables fill it by brace initialisation,
// which takes a whole-number constant for the float only when the float holds it exactly:
// 268468224 compiles, while 268468225 would be rejected as narrowing.
struct ValueCase {
    Input input;
    const char* text;
    // Text that spells a row's number in another way must still find the row: "25.000" gives row
    // 4, as "25" does.
    int row;      // -1 for a free value
    // This is in the stored unit, not the typed one. "44.1 kHz" holds 44100, "150Mbit/s" holds
    // 150000000 / 8 = 18750000 bytes per second, and 12 bits hold 2 because they occupy two whole
    // bytes.
    float value;  // what the choice holds
};

// The fixture has no state and serves only to carry the parameter. Each table entry runs as a test
// of its own, so a fatal failure in one leaves the others running.
class Reads : public testing::TestWithParam<ValueCase> {};

TEST_P(Reads, TheRowOrTheFreeValue) {
    const ValueCase& c = GetParam();
    const calc::Reading<calc::Choice> r = calc::read_input(c.input, c.text);
    // This has to be an ASSERT, because the lines below dereference the optional, which is
    // undefined when it is empty.
    ASSERT_TRUE(r.value.has_value()) << c.text << ": " << r.error;
    EXPECT_TRUE(r.error.empty());
    // The value alone can't tell a label from a free value: 1920x1080 makes 2073600 pixels either
    // way, and only the row shows that the label was found.
    EXPECT_EQ(r.value->row, c.row) << c.text;
    EXPECT_EQ(bits_of(r.value->value), bits_of(c.value)) << c.text << " read " << r.value->value;
}

// Several entries sit on rounding boundaries. Above 2^24 floats are 2 apart, so 16777217 is a tie
// that goes down to 16777216 and 16777219 one that goes up to 16777220, each time to the even
// significand. The 1 at the far end of 16777217.000...1 breaks the tie upwards to 16777218, so a
// reader that drops late digits fails. The 39-digit rate is one below the midpoint between the
// largest float and 2^128, so it still rounds to the largest float. The literal holding \xc3\x97
// is split because a hex escape would swallow the digits after it.
INSTANTIATE_TEST_SUITE_P(
    FreeValues, Reads,
    testing::Values(
        // Frame size: a label's pixels, or W x H rounded to a float.
        ValueCase{Input::frame_size, "1920x1080", 3, 2073600}, ValueCase{Input::frame_size, "3840x2160", -1, 8294400},
        ValueCase{Input::frame_size, " 3840 X 2160 ", -1, 8294400},
        ValueCase{Input::frame_size, "3840\xc3\x97" "2160", -1, 8294400},
        ValueCase{Input::frame_size, "7680x4320", -1, 33177600},
        ValueCase{Input::frame_size, "16385x16385", -1, 268468224},  // 268468225 is no float: ties to even
        ValueCase{Input::frame_size, "16777217x1", -1, 16777216},
        ValueCase{Input::frame_size, "16777219x1", -1, 16777220},
        ValueCase{Input::frame_size, "4096x3072", 6, 12582912},
        // Each side a whole number in any spelling, a row's or not.
        ValueCase{Input::frame_size, "1920.0x1080", 3, 2073600}, ValueCase{Input::frame_size, "3840.0x2160", -1, 8294400},
        ValueCase{Input::frame_size, "3.84e3 x 2.16E3", -1, 8294400}, ValueCase{Input::frame_size, "38400e-1x2160", -1, 8294400},
        ValueCase{Input::frame_size, "1e20x1e18", -1, 1e38f},
        // Frame rate: a label's value, or the float nearest to the decimal.
        ValueCase{Input::frame_rate, "25", 4, 25}, ValueCase{Input::frame_rate, "25.000", 4, 25},
        ValueCase{Input::frame_rate, "29.97", 5, 29.97f}, ValueCase{Input::frame_rate, "23.976", -1, 23.976f},
        ValueCase{Input::frame_rate, "119.88", -1, 119.88f}, ValueCase{Input::frame_rate, "120 fps", -1, 120},
        ValueCase{Input::frame_rate, "1e2", -1, 100}, ValueCase{Input::frame_rate, ".5", -1, 0.5f},
        ValueCase{Input::frame_rate, "16777217.000000000000000000000001", -1, 16777218},
        ValueCase{Input::frame_rate, "0.1", -1, 0.1f},
        ValueCase{Input::frame_rate, "340282356779733661637539395458142568447", -1, 3.40282347e38f},
        ValueCase{Input::frame_rate, "1.401298464324817e-45", -1, 1.4e-45f},  // the smallest subnormal
        // Bytes per pixel takes no labels.
        ValueCase{Input::bytes_per_pixel, "2.5", -1, 2.5f}, ValueCase{Input::bytes_per_pixel, "2", -1, 2},
        ValueCase{Input::bytes_per_pixel, "1.5e-3", -1, 1.5e-3f},
        // Stream rate: bytes per second, bits divided by 8 exactly.
        ValueCase{Input::stream_rate, "150Mbit/s", -1, 18750000}, ValueCase{Input::stream_rate, "150 Mbps", -1, 18750000},
        ValueCase{Input::stream_rate, "18.75MB/s", -1, 18750000},
        ValueCase{Input::stream_rate, "18750000B/s", -1, 18750000},
        ValueCase{Input::stream_rate, "25Mbit/s", -1, 3125000},  // the HDV 1080i row's value
        ValueCase{Input::stream_rate, "19 Mbps", -1, 2375000}, ValueCase{Input::stream_rate, "1 Gbit/s", -1, 125000000},
        ValueCase{Input::stream_rate, "1kbit/s", -1, 125}, ValueCase{Input::stream_rate, "1 Kibit/s", -1, 128},
        ValueCase{Input::stream_rate, "3 MBytes/sec", -1, 3000000}, ValueCase{Input::stream_rate, "1 bits/s", -1, 0.125f},
        ValueCase{Input::stream_rate, "2 MiB/s", -1, 2097152}, ValueCase{Input::stream_rate, "8 byte/s", -1, 8},
        ValueCase{Input::stream_rate, "1.2e9b/s", -1, 150000000},
        // 0.1 bit/s: a decimal whose eighth is rounded once, not 0.1 rounded and then divided.
        ValueCase{Input::stream_rate, "0.1bps", -1, 0.0125f},
        // Sample rate: labels in kHz; free values in Hz or kHz.
        ValueCase{Input::sample_rate, "48", 2, 48000}, ValueCase{Input::sample_rate, "44.1 kHz", 1, 44100},
        ValueCase{Input::sample_rate, "192kHz", -1, 192000}, ValueCase{Input::sample_rate, "44100", -1, 44100},
        ValueCase{Input::sample_rate, "22.05 KHZ", -1, 22050}, ValueCase{Input::sample_rate, "96000 Hz", -1, 96000},
        // A bare number is Hz from 1000 on; below it only with its unit, or as a label.
        ValueCase{Input::sample_rate, "1000", -1, 1000}, ValueCase{Input::sample_rate, "1e3", -1, 1000},
        ValueCase{Input::sample_rate, "500 Hz", -1, 500}, ValueCase{Input::sample_rate, "4.41e1", 1, 44100},
        ValueCase{Input::sample_rate, "32", 0, 32000},
        // Sample size: whole bits, stored as the whole bytes they occupy.
        ValueCase{Input::sample_size, "8", 0, 1}, ValueCase{Input::sample_size, "24", 3, 3},
        ValueCase{Input::sample_size, "12", -1, 2}, ValueCase{Input::sample_size, "1", -1, 1},
        ValueCase{Input::sample_size, "9 bits", -1, 2}, ValueCase{Input::sample_size, "64-bit", -1, 8},
        ValueCase{Input::sample_size, "16.0", 1, 2}, ValueCase{Input::sample_size, "10.0", -1, 2},
        ValueCase{Input::sample_size, "1e1 bits", -1, 2}, ValueCase{Input::sample_size, "6.40e1-bit", -1, 8},
        // Channels: a label, or a whole number up to 1024.
        ValueCase{Input::channels, "8", 4, 8}, ValueCase{Input::channels, "0", 0, 0},
        ValueCase{Input::channels, "3", -1, 3}, ValueCase{Input::channels, "1024", -1, 1024},
        ValueCase{Input::channels, "2.0", 1, 2}, ValueCase{Input::channels, "3.0", -1, 3},
        ValueCase{Input::channels, "30e-1", -1, 3}, ValueCase{Input::channels, "1.024e3", -1, 1024},
        ValueCase{Input::channels, "0.0e7", 0, 0}, ValueCase{Input::channels, "0.000", 0, 0},
        // Label-only inputs.
        ValueCase{Input::preset, "hdv 720p", 12, 1020507}, ValueCase{Input::compression, "DV50", 5, 0.68587f},
        ValueCase{Input::time, "1 hour", 4, 3600}));

// One refused text with all that the reading must say about it.
struct ErrorCase {
    Input input;
    // A std::string rather than a pointer, because some entries are built at run time, such as the
    // run of 1025 ones.
    std::string text;
    // True when the text has no form the input takes, and false when it was understood but its
    // value is refused. The stream rate "150" is malformed for want of a unit, while the frame
    // rate "-25" is a readable number outside the limits. A text that is too long counts as
    // malformed, and a bare sample rate of 44 does not.
    bool malformed;
    // Compared in full, so a change in wording, in the quoting of the input or in the order of the
    // suggested labels fails the test and has to be made here too.
    std::string error;  // the whole phrase
};

// Kept apart from Reads because the parameter type differs, which also lets both suites be
// instantiated under the same FreeValues prefix.
class Refuses : public testing::TestWithParam<ErrorCase> {};

TEST_P(Refuses, SayingWhy) {
    const ErrorCase& c = GetParam();
    const calc::Reading<calc::Choice> r = calc::read_input(c.input, c.text);
    // EXPECT is enough here, as nothing below dereferences the value, and a wrong acceptance then
    // still reports the flag and the message.
    EXPECT_FALSE(r.value.has_value()) << c.text;
    EXPECT_EQ(r.malformed, c.malformed) << c.text;
    EXPECT_EQ(r.error, c.error);
}

// Limits are tested from both sides together with the accepted table: 1024 channels pass and 1025
// are refused, and the 39-digit rate ending in 448 is the exact midpoint that the one ending in
// 447 just misses. The width and height of 2 x 10^19 each fit a float, but their product, 4 x
// 10^38, does not. For a bare sample rate the message rewrites the number plainly: 1.92e2 becomes
// 192kHz and 4.410e-1 becomes 0.441kHz. An overlong text is quoted by its first 64 bytes, yet its
// full length is reported.
INSTANTIATE_TEST_SUITE_P(
    FreeValues, Refuses,
    testing::Values(
        // Zero, negative, beyond the float range, rounding to 0.
        ErrorCase{Input::frame_rate, "0", false, "frame rate \"0\": must be more than 0"},
        ErrorCase{Input::frame_rate, "0.000", false, "frame rate \"0.000\": must be more than 0"},
        ErrorCase{Input::frame_rate, "-25", false, "frame rate \"-25\": must be more than 0, not negative"},
        ErrorCase{Input::frame_rate, "1e400", false, "frame rate \"1e400\": beyond the float range (at most about 3.4e38)"},
        ErrorCase{Input::frame_rate, "340282356779733661637539395458142568448", false,
                  "frame rate \"340282356779733661637539395458142568448\": beyond the float range (at most about "
                  "3.4e38)"},
        ErrorCase{Input::frame_rate, "1e-50", false, "frame rate \"1e-50\": too small: it would be stored as 0"},
        ErrorCase{Input::bytes_per_pixel, "0", false, "bytes per pixel \"0\": must be more than 0"},
        ErrorCase{Input::stream_rate, "0 Mbps", false, "stream rate \"0 Mbps\": must be more than 0"},
        ErrorCase{Input::stream_rate, "-1MB/s", false, "stream rate \"-1MB/s\": must be more than 0, not negative"},
        ErrorCase{Input::stream_rate, "1e400B/s", false,
                  "stream rate \"1e400B/s\": beyond the float range (at most about 3.4e38)"},
        ErrorCase{Input::sample_rate, "0kHz", false, "sample rate \"0kHz\": must be more than 0"},
        ErrorCase{Input::frame_size, "0x2160", false, "frame size \"0x2160\": the width must be more than 0"},
        ErrorCase{Input::frame_size, "3840x0", false, "frame size \"3840x0\": the height must be more than 0"},
        ErrorCase{Input::frame_size, "-3840x2160", false,
                  "frame size \"-3840x2160\": must be more than 0, not negative"},
        // The product overflows the float range though each side is a plain number.
        ErrorCase{Input::frame_size, "20000000000000000000x20000000000000000000", false,
                  "frame size \"20000000000000000000x20000000000000000000\": the pixel count is beyond the float "
                  "range (at most about 3.4e38)"},
        // Whole-number limits.
        ErrorCase{Input::sample_size, "0", false, "sample size \"0\": less than 1 bit"},
        ErrorCase{Input::sample_size, "65", false, "sample size \"65\": more than 64 bits"},
        ErrorCase{Input::sample_size, "-8", false, "sample size \"-8\": must be more than 0, not negative"},
        ErrorCase{Input::channels, "1025", false, "channels \"1025\": more than 1024 channels"},
        ErrorCase{Input::channels, "99999999999999999999999", false,
                  "channels \"99999999999999999999999\": more than 1024 channels"},
        ErrorCase{Input::channels, "-2", false, "channels \"-2\": must not be negative"},
        // In every spelling, a huge exponent too.
        ErrorCase{Input::channels, "1.025e3", false, "channels \"1.025e3\": more than 1024 channels"},
        ErrorCase{Input::channels, "1e999999999", false, "channels \"1e999999999\": more than 1024 channels"},
        ErrorCase{Input::sample_size, "6.5e1", false, "sample size \"6.5e1\": more than 64 bits"},
        ErrorCase{Input::sample_size, "0.0 bits", false, "sample size \"0.0 bits\": less than 1 bit"},
        ErrorCase{Input::frame_size, "0.0x1080", false, "frame size \"0.0x1080\": the width must be more than 0"},
        ErrorCase{Input::frame_size, "1e999999999x1e999999999", false,
                  "frame size \"1e999999999x1e999999999\": the pixel count is beyond the float range (at most "
                  "about 3.4e38)"},
        // Malformed: the nearest labels and the free form.
        ErrorCase{Input::frame_rate, "fast", true,
                  "frame rate \"fast\": no label matches; the nearest are \"24 fps\", \"25 fps\" and \"30 fps\"; "
                  "or a number of frames per second, such as 23.976, or a ratio of whole numbers, such as 24000/1001"},
        ErrorCase{Input::frame_rate, "25 fpx", true,
                  "frame rate \"25 fpx\": no label matches; the nearest are \"25 fps\", \"24 fps\" and \"23.98 fps\"; "
                  "or a number of frames per second, such as 23.976, or a ratio of whole numbers, such as 24000/1001"},
        ErrorCase{Input::frame_size, "3840*2160", true,
                  "frame size \"3840*2160\": no label matches; the nearest are \"4096x3072 (4K)\", \"2048x1080 "
                  "(2K)\" and \"2048x1556 (2K)\"; or WxH in whole pixels, such as 3840x2160"},
        ErrorCase{Input::frame_size, "1920.5x1080", true,
                  "frame size \"1920.5x1080\": no label matches; the nearest are \"1920x1080 (HD)\", \"2048x1080 "
                  "(2K)\" and \"2048x1556 (2K)\"; or WxH in whole pixels, such as 3840x2160"},
        ErrorCase{Input::stream_rate, "150", true,
                  "stream rate \"150\": not a rate with its unit, such as 150Mbit/s, 150 Mbps, 18.75MB/s or "
                  "18750000B/s"},
        ErrorCase{Input::stream_rate, "150mbps", true,
                  "stream rate \"150mbps\": not a rate with its unit, such as 150Mbit/s, 150 Mbps, 18.75MB/s or "
                  "18750000B/s"},
        ErrorCase{Input::bytes_per_pixel, "2,5", true,
                  "bytes per pixel \"2,5\": not a number of bytes per pixel, such as 2.5"},
        ErrorCase{Input::sample_rate, "48 MHz", true,
                  "sample rate \"48 MHz\": no label matches; the nearest are \"48.0 KHz\", \"44.1 KHz\" and \"32.0 "
                  "KHz\"; or a frequency, such as 192kHz or 44100 (Hz)"},
        ErrorCase{Input::sample_size, "12.5", true,
                  "sample size \"12.5\": no label matches; the nearest are \"16\", \" 8\" and \"20\"; or whole bits "
                  "from 1 to 64"},
        ErrorCase{Input::channels, "2.5e0", true,
                  "channels \"2.5e0\": no label matches; the nearest are \"2\", \"4\" and \"0\"; or a whole number "
                  "from 0 to 1024"},
        ErrorCase{Input::channels, "5.1", true,
                  "channels \"5.1\": no label matches; the nearest are \"6\", \"4\" and \"8\"; or a whole number "
                  "from 0 to 1024"},
        ErrorCase{Input::preset, "4K", true,
                  "preset \"4K\": no label matches; the nearest are \"2K (1080)\", \"2K (1556)\" and \"(Custom)\""},
        ErrorCase{Input::compression, "8-bit", true,
                  "compression \"8-bit\": ambiguous, it matches \"8-bit YUV\" and \"8-bit RGBA\""},
        ErrorCase{Input::time, "1", true,
                  "time \"1\": ambiguous, it matches \"1 second\", \"1 minute\", \"1 hour\", \"1 day\", \"1 week\", "
                  "\"1 month\" and \"1 year\""},
        // A bare sample rate below 1000 Hz that is no label: the kHz form it meant.
        ErrorCase{Input::sample_rate, "44", false,
                  "sample rate \"44\": no label matches and a bare number below 1000 is not read as Hz; give 44kHz "
                  "for kilohertz; the nearest labels are \"44.1 KHz\", \"48.0 KHz\" and \"32.0 KHz\""},
        ErrorCase{Input::sample_rate, " 1.92e2 ", false,
                  "sample rate \" 1.92e2 \": no label matches and a bare number below 1000 is not read as Hz; give "
                  "192kHz for kilohertz; the nearest labels are \"96.0 KHz\", \"88.2 KHz\" and \"48.0 KHz\""},
        ErrorCase{Input::sample_rate, "999.99", false,
                  "sample rate \"999.99\": no label matches and a bare number below 1000 is not read as Hz; give "
                  "999.99kHz for kilohertz; the nearest labels are \"96.0 KHz\", \"88.2 KHz\" and \"48.0 KHz\""},
        ErrorCase{Input::sample_rate, "4.410e-1", false,
                  "sample rate \"4.410e-1\": no label matches and a bare number below 1000 is not read as Hz; give "
                  "0.441kHz for kilohertz; the nearest labels are \"32.0 KHz\", \"44.1 KHz\" and \"48.0 KHz\""},
        ErrorCase{Input::sample_rate, "1e-30", false,
                  "sample rate \"1e-30\": no label matches and a bare number below 1000 is not read as Hz; give "
                  "1e-30kHz for kilohertz; the nearest labels are \"32.0 KHz\", \"44.1 KHz\" and \"48.0 KHz\""},
        // A minus is refused wherever negatives are, on 0 too.
        ErrorCase{Input::channels, "-0", false, "channels \"-0\": must not be negative"},
        ErrorCase{Input::sample_size, "-0", false, "sample size \"-0\": must be more than 0, not negative"},
        ErrorCase{Input::frame_rate, "-0", false, "frame rate \"-0\": must be more than 0, not negative"},
        ErrorCase{Input::frame_size, "-0x1080", false, "frame size \"-0x1080\": must be more than 0, not negative"},
        ErrorCase{Input::stream_rate, "-0Mbit/s", false,
                  "stream rate \"-0Mbit/s\": must be more than 0, not negative"},
        ErrorCase{Input::channels, "-0.0", false, "channels \"-0.0\": must not be negative"},
        ErrorCase{Input::sample_size, "-1.6e1", false, "sample size \"-1.6e1\": must be more than 0, not negative"},
        // A minus before the height is a negative height, not a malformed size.
        ErrorCase{Input::frame_size, "1920x-1080", false,
                  "frame size \"1920x-1080\": the height must be more than 0, not negative"},
        ErrorCase{Input::frame_size, "1920 \xc3\x97 -0", false,
                  "frame size \"1920 \xc3\x97 -0\": the height must be more than 0, not negative"},
        // Longer than any real value.
        ErrorCase{Input::frame_rate, std::string(1025, '1'), true,
                  "frame rate \"" + std::string(64, '1') + "...\": too long: 1025 bytes, and a value has at most 1024"},
        ErrorCase{Input::preset, std::string(2000, ' '), true,
                  "preset \"" + std::string(64, ' ') + "...\": too long: 2000 bytes, and a value has at most 1024"},
        // What cannot be printed is shown as escapes.
        ErrorCase{Input::bytes_per_pixel, "2\x1b[0m", true,
                  "bytes per pixel \"2\\x1b[0m\": not a number of bytes per pixel, such as 2.5"}));

// Decimals of every size against the C++ library's correctly rounded reading.
TEST(FreeValues, NearestFloatOfRandomDecimals) {
    // The fixed seed makes each run test the same texts. The standard fixes this engine's
    // sequence, and plain remainders are used instead of distributions, whose results may differ
    // between libraries.
    std::mt19937_64 random(20261223);
    // Counts the texts that gave a value, so that the test can't pass by having nearly everything
    // refused.
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // From 1 to 30 digits, which goes past the 20 that a 64-bit integer can hold, so long
        // significands are covered too.
        const int digits = 1 + static_cast<int>(random() % 30);
        for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
        // The position runs from 0 to size - 1, so the point may come first, as in ".5", but at
        // least one digit follows it. The text is never empty here, so the remainder is defined.
        if (random() % 2 == 0) text.insert(static_cast<std::size_t>(random() % text.size()), ".");
        // Exponents run from -45 to 44, enough to leave the float range at both ends. The cast
        // comes before the subtraction because an unsigned remainder below 45 would wrap round.
        if (random() % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 90) - 45);
        // from_chars leaves its output untouched when the result is out of range, so the 0 set
        // here is what remains in that case.
        float expected = 0;
        const std::from_chars_result oracle = std::from_chars(text.data(), text.data() + text.size(), expected);
        // The library must have consumed the whole text. If it stopped early, the two readings
        // would be of different numbers and the comparison would mean nothing.
        ASSERT_EQ(oracle.ptr, text.data() + text.size()) << text;
        // Bytes per pixel has no labels and no unit to scale by, so the value read is simply the
        // float nearest to the decimal.
        const calc::Reading<calc::Choice> r = calc::read_input(Input::bytes_per_pixel, text);
        SCOPED_TRACE(text);
        // Two outcomes call for a refusal: a number outside the float range, and a zero, whether
        // the digits were all 0 or the library rounded a tiny number down to it. The input must be
        // more than 0, so neither may give a value.
        if (oracle.ec == std::errc::result_out_of_range || expected == 0.0f) {
            EXPECT_FALSE(r.value.has_value());
            continue;
        }
        // A fatal failure ends the whole test, not just this round of the loop, and keeps the next
        // line from dereferencing an empty optional.
        ASSERT_TRUE(r.value.has_value()) << r.error;
        EXPECT_EQ(bits_of(r.value->value), bits_of(expected));
        ++compared;
    }
    // More than half of the 20000 texts must have reached the bit comparison.
    EXPECT_GT(compared, 10000);
}

// m x 10^k bit/s is m x 125 x 10^(k-3) bytes/s, rounded once.
TEST(FreeValues, BitRatesAreExactEighths) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 5000; ++i) {
        // m runs from 1 to 10^15, so m * 125 is at most 1.25 x 10^17 and can't overflow 64 bits.
        const std::uint64_t m = 1 + random() % 1000000000000000ull;
        // k runs from -20 to 19.
        const int k = static_cast<int>(random() % 40) - 20;
        // Dividing by 8 is multiplying by 125 and taking 3 from the exponent, so the expected text
        // is exact before any rounding. With m = 3 and k = 6, 3000000 bit/s becomes "375e3", which
        // is 375000 bytes/s.
        const std::string bytes = std::to_string(m * 125) + "e" + std::to_string(k - 3);
        float expected = 0;
        // The error code needs no check: the values lie between 1.25 x 10^-21 and 1.25 x 10^33,
        // well inside the normal floats.
        std::from_chars(bytes.data(), bytes.data() + bytes.size(), expected);
        const std::string text = std::to_string(m) + "e" + std::to_string(k) + " bit/s";
        const calc::Reading<calc::Choice> r = calc::read_input(Input::stream_rate, text);
        ASSERT_TRUE(r.value.has_value()) << text << ": " << r.error;
        // Dividing an already rounded float would round wherever the reader stored the bits first;
        // equal bits show that the eighth was taken before the only rounding.
        EXPECT_EQ(bits_of(r.value->value), bits_of(expected)) << text;
    }
}

// Whether f is the float nearest to n / d: neither float beside it is nearer, in whole numbers
// (f and its neighbours times 2^k are whole and below 2^26).
bool nearest_to_ratio(float f, std::int64_t n, std::int64_t d) {
    // frexp writes f as a fraction in [0.5, 1) times 2^e. The function expects a positive normal f
    // below 2^25, so that k is not negative and the shift below is defined.
    int e = 0;
    std::frexp(f, &e);
    // A float has 24 significant bits, so 24 - e would make f whole. The extra 1 covers the
    // neighbour below a power of two, where the spacing halves. For 23.976 e is 5 and k is 20.
    const int k = 25 - e;
    // Gives the distance from g to n / d multiplied by d x 2^k. That factor is the same for all
    // three floats compared, so the order of the results is the order of the true distances, with
    // no division and no rounding.
    const auto error = [&](float g) {
        // Widening to double and scaling by a power of two are both exact, and the product is
        // whole, so the cast drops nothing.
        const auto scaled = static_cast<std::int64_t>(std::ldexp(static_cast<double>(g), k));
        return std::llabs(scaled * d - n * (std::int64_t{1} << k));
    };
    // The bounds 0 and 1e30 only give nextafter its directions. A float that equals the ratio,
    // such as 100 for 1e3/1e1, has error 0 and passes at once.
    return error(f) <= error(std::nextafter(f, 0.0f)) && error(f) <= error(std::nextafter(f, 1e30f));
}

// The expected floats are not written down but checked by nearest_to_ratio, so the test doesn't
// depend on a floating-point division of its own.
TEST(FreeValues, AFrameRateRatioIsTheExactRatioStoredAsItsNearestFloat) {
    // The numerator and denominator give the ratio's value in whole numbers, not its spelling:
    // 2.4e4/1.001e3 is listed as 24000 and 1001, and 1e3/1e1 as 100 and 1.
    const struct {
        const char* text;
        std::int64_t numerator;
        std::int64_t denominator;
    } ratios[] = {
        {"24000/1001", 24000, 1001},      {"30000/1001", 30000, 1001}, {"60000/1001", 60000, 1001},
        {"30000 / 1001 fps", 30000, 1001}, {"48000/1001", 48000, 1001}, {"120000/1001", 120000, 1001},
        {"1/3", 1, 3},                     {"2.4e4/1.001e3", 24000, 1001}, {"1e3/1e1", 100, 1},
    };
    for (const auto& r : ratios) {
        const calc::Reading<calc::Choice> read = calc::read_input(Input::frame_rate, r.text);
        ASSERT_TRUE(read.value.has_value()) << r.text << ": " << read.error;
        // A label that is merely close must not capture the ratio. 30000/1001 is 29.97002997..., a
        // different float from the 29.97 of row 5, so it stays a free value.
        EXPECT_EQ(read.value->row, -1) << r.text;
        EXPECT_TRUE(nearest_to_ratio(read.value->value, r.numerator, r.denominator)) << r.text;
    }
    // A ratio that is a row's number is that row.
    const calc::Reading<calc::Choice> row = calc::read_input(Input::frame_rate, "50/2");
    // The row match goes by the quotient, not the text: 50/2 is exactly 25.
    ASSERT_TRUE(row.value.has_value());
    EXPECT_EQ(row.value->row, 4);  // "25 fps"
    EXPECT_EQ(calc::read_input(Input::frame_rate, "120/5").value->row, 3);  // "24 fps"
    // These have the form of a ratio but values that are refused. A zero numerator gets the same
    // message as a plain 0, and a minus at the front is reported as a negative rate.
    const struct {
        const char* text;
        const char* error;
    } refused[] = {
        {"1/0", "frame rate \"1/0\": a ratio's denominator must be more than 0"},
        {"-24000/1001", "frame rate \"-24000/1001\": must be more than 0, not negative"},
        {"1/99999999999", "frame rate \"1/99999999999\": a ratio's denominator must be at most 4294967295"},
        {"0/1001", "frame rate \"0/1001\": must be more than 0"},
    };
    for (const auto& r : refused) EXPECT_EQ(calc::read_input(Input::frame_rate, r.text).error, r.error);
    // These don't have the form at all: a side that is not whole, a third part, a missing side, or
    // a unit before the slash, though one after the whole ratio is accepted above. A minus on the
    // denominator is malformed, unlike one on the numerator.
    for (const char* malformed : {"2.5/1", "24000/1001/3", "24000/", "/1001", "24000 fps/1001", "24000/-1001"}) {
        const calc::Reading<calc::Choice> r = calc::read_input(Input::frame_rate, malformed);
        EXPECT_FALSE(r.value.has_value()) << malformed;
        // The flag separates these from the refusals above, and only it is checked, so the wording
        // of the message is left open here.
        EXPECT_TRUE(r.malformed) << malformed;
    }
}

}  // namespace
