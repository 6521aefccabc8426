// Rates and totals of random free values, bit for bit against the independent integer reference, and their texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "calc/multiplier.h"
#include "calc/rates.h"
#include "calc/reading/reading.h"
#include "calc/tables.h"
#include "exact_decimal.h"
#include "random_cases.h"
#include "tests/reference/free_reference.h"

namespace {

// Draws random calculator inputs, runs them through the core and through the independent
// reference, and demands the same answer from both. Draw supplies the numbers, random_inputs and
// random_multiplier turn them into one case, and reference_inputs hands that case to the
// reference. Some fields are typed text sent through the core's readers, others are floats built
// from bits or taken from the tables. Rates and totals are compared as bit patterns, finite ones
// then as texts. One engine feeds the whole run, so adding, removing or reordering a draw changes
// the cases after it. A last test checks the reference itself against known figures.
std::uint32_t bits_of(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Deterministic draws from the engine's raw output only (the standard's
// distributions may differ between libraries).
class Draw {
public:
    explicit Draw(std::uint64_t seed) : engine_(seed) {}
    // Gives 0 to n - 1, and n must not be 0 because the remainder would then be undefined.
    std::uint64_t below(std::uint64_t n) { return engine_() % n; }
    bool one_in(std::uint64_t n) { return below(n) == 0; }
    // A positive float with a random significand and a binary exponent in [low, high].
    float positive(int low, int high) {
        // Adding 127 turns the exponent into the stored field. Normal floats use fields 1 to 254,
        // so low must be at least -126 and high at most 127; a field of 255 would make infinities
        // and NaNs.
        const auto exponent = static_cast<std::uint32_t>(low + static_cast<int>(below(static_cast<std::uint64_t>(high - low + 1))) + 127);
        const std::uint32_t b = (exponent << 23) | static_cast<std::uint32_t>(below(1u << 23));
        float f = 0;
        std::memcpy(&f, &b, sizeof f);
        return f;
    }
    float subnormal() {
        // Exponent field 0 with a nonzero significand is a subnormal. The 1 + keeps the pattern 0,
        // which is plain zero, out of the draw.
        const auto b = static_cast<std::uint32_t>(1 + below((1u << 23) - 1));
        float f = 0;
        std::memcpy(&f, &b, sizeof f);
        return f;
    }
    // Leading zeros stay, so digits(3) can give "007" and the text has exactly count characters.
    std::string digits(int count) {
        std::string s;
        for (int i = 0; i < count; ++i) s += static_cast<char>('0' + below(10));
        return s;
    }

private:
    std::mt19937_64 engine_;
};

// EXPECT is used because ASSERT cannot return from a function with a result. A refused text is
// recorded as a failure and the case goes on with 0.
float read_free(calc::Input input, const std::string& text) {
    const calc::Reading<calc::Choice> r = calc::read_input(input, text);
    EXPECT_TRUE(r.value.has_value()) << text << ": " << r.error;
    return r.value ? r.value->value : 0.0f;
}

// A whole number of Hz as typed: below 1000 with its unit, which a bare number there
// needs unless it is a label ("48" is "48.0 KHz").
std::string hertz_text(std::uint64_t hz) {
    // 44 becomes "44 Hz", 48 stays "48" and is read as 48000 Hz through its label, and 1000 stays
    // bare.
    const std::string bare = std::to_string(hz);
    const bool label = calc::match_label(calc::Table::sample_rate, bare).kind == calc::LabelMatch::Kind::row;
    return hz < 1000 && !label ? bare + " Hz" : bare;
}

// The fields are drawn independently, so ordinary and extreme values meet in one case. The braces
// start whole_stream as false, and only the compression branches that hold a whole stream's rate
// set it.
calc::Inputs random_inputs(Draw& d) {
    calc::Inputs in{};
    switch (d.below(4)) {
    case 0: in.pixels = read_free(calc::Input::frame_size, std::to_string(1 + d.below(20000)) + "x" + std::to_string(1 + d.below(20000))); break;
    case 1: in.pixels = d.positive(0, 40); break;
    case 2: in.pixels = d.positive(60, 127); break;  // products beyond the float range
    default: in.pixels = calc::frame_size_table[static_cast<std::size_t>(d.below(calc::frame_size_table.size()))].value; break;
    }
    switch (d.below(4)) {
    case 0: in.frame_rate = read_free(calc::Input::frame_rate, std::to_string(1 + d.below(999)) + "." + d.digits(1 + static_cast<int>(d.below(6)))); break;
    case 1: in.frame_rate = d.positive(-10, 10); break;
    // Subnormals and the smallest normal rates push the products to the bottom of the float range,
    // where a different order of rounding would show.
    case 2: in.frame_rate = d.one_in(2) ? d.subnormal() : d.positive(-126, -100); break;
    default: in.frame_rate = calc::frame_rate_table[static_cast<std::size_t>(d.below(calc::frame_rate_table.size()))].value; break;
    }
    switch (d.below(4)) {
    case 0:
        in.compression = read_free(calc::Input::stream_rate, std::to_string(1 + d.below(999)) + "." + d.digits(3) + (d.one_in(2) ? "Mbit/s" : " MB/s"));
        in.whole_stream = true;
        break;
    case 1: in.compression = d.positive(-8, 4); break;
    case 2:
        in.compression = d.positive(0, 127);
        in.whole_stream = true;
        break;
    default: {
        const auto row = static_cast<std::size_t>(d.below(calc::compression_table.size()));
        in.compression = calc::compression_table[row].value;
        // These two rows hold a rate for the stream instead of bytes per pixel, so the flag has to
        // follow the row.
        in.whole_stream = row == calc::compression_row_hdv_720p || row == calc::compression_row_hdv_1080i;
        break;
    }
    }
    in.sample_rate = d.one_in(2) ? read_free(calc::Input::sample_rate, hertz_text(1 + d.below(400000)))
                                 : d.positive(-20, 60);
    // The text is in bits and the field in whole bytes: 1 to 64 bits give 1 to 8 bytes, and 12
    // bits give 2.
    in.sample_bytes = read_free(calc::Input::sample_size, std::to_string(1 + d.below(64)));
    in.channels = read_free(calc::Input::channels, std::to_string(d.below(1025)));
    switch (d.below(4)) {
    case 0: {
        // The seconds are two free digits, so a part such as 75.0000s after the minutes has to be
        // accepted too.
        const calc::Reading<double> r = calc::read_duration(std::to_string(d.below(100)) + "h" + std::to_string(d.below(60)) + "m" + d.digits(2) + "." + d.digits(4) + "s");
        EXPECT_TRUE(r.value.has_value()) << r.error;
        in.seconds = r.value.value_or(0);
        break;
    }
    // Whole numbers below 2^53 are exact as doubles, so the cast loses nothing.
    case 1: in.seconds = static_cast<double>(d.below(std::uint64_t{1} << 53)); break;
    case 2: in.seconds = static_cast<double>(d.positive(-30, 100)); break;
    default: in.seconds = static_cast<double>(calc::time_table[static_cast<std::size_t>(d.below(calc::time_table.size()))].value); break;
    }
    return in;
}

// About a third of the multipliers are plain positive floats. The others go through
// read_multiplier as text, with zero, negatives, NaN and numbers beyond either end of the float
// range among them.
float random_multiplier(Draw& d) {
    static const char* const texts[] = {"1", "1.1", "2.5", "0", "-1", "1e39", "-1e39", "1e-45", "0.3", "1e30", "nan"};
    if (d.one_in(3)) return d.positive(-40, 40);
    return calc::read_multiplier(texts[d.below(std::size(texts))]);
}

// The braces fill RateInputs by position, so this order must follow its declaration; two swapped
// floats would still compile.
reference::RateInputs reference_inputs(const calc::Inputs& in) {
    return {in.pixels, in.frame_rate, in.compression, in.whole_stream, in.sample_rate, in.sample_bytes, in.channels,
            in.seconds};
}

// NaNs match whatever their sign and payload. Other values must agree in each bit, which also
// tells -0 from +0, where == would not.
void expect_same(float core, float ref, const char* what) {
    if (std::isnan(ref)) {
        EXPECT_TRUE(std::isnan(core)) << what;
    } else {
        EXPECT_EQ(bits_of(core), bits_of(ref)) << what << ": " << std::hexfloat << core << " against " << ref;
    }
}

TEST(FreeReference, RandomFreeValuesBitForBit) {
    Draw d(0x5eed);
    // The split below is by isfinite, so a NaN total counts as infinite_totals. The checks after
    // the loop fail if the draws stop reaching both sides.
    int finite_totals = 0;
    int infinite_totals = 0;
    for (long i = 0; i < calc_test::random_cases(30000); ++i) {
        const calc::Inputs in = random_inputs(d);
        const float multiplier = random_multiplier(d);
        // The same number is cast to reference::Mode further down, so the two enums must list
        // their modes in the same order.
        const auto units = static_cast<calc::Units>(d.below(3));
        const bool bits = units == calc::Units::bits;
        // Hexfloat prints the inputs exactly, so a failing case can be rebuilt from its message.
        SCOPED_TRACE(testing::Message() << "case " << i << std::hexfloat << ": pixels " << in.pixels << ", fps "
                                        << in.frame_rate << ", compression " << in.compression << (in.whole_stream ? " (stream)" : "")
                                        << ", sample rate " << in.sample_rate << ", bytes " << in.sample_bytes
                                        << ", channels " << in.channels << ", seconds " << in.seconds
                                        << ", multiplier " << multiplier << ", units " << static_cast<int>(units));
        const calc::Quantities q = calc::compute_quantities(in, units, multiplier);
        const reference::Rates r = reference::compute_rates(reference_inputs(in), bits, multiplier);
        expect_same(q.video_rate, r.video_rate, "video rate");
        expect_same(q.audio_rate, r.audio_rate, "audio rate");
        expect_same(q.storage_total, r.storage_total, "storage total");
        (std::isfinite(r.storage_total) ? finite_totals : infinite_totals) += 1;

        // And the texts, where the reference has them.
        const auto mode = static_cast<reference::Mode>(units);
        const calc::ResultTexts texts = calc::result_texts(q, units);
        // The reference is asked for finite texts only. Rates carry "/sec" after its text, the
        // total does not.
        if (std::isfinite(q.video_rate)) {
            EXPECT_EQ(texts.video_rate, reference::result_text(q.video_rate, mode) + "/sec");
        }
        if (std::isfinite(q.audio_rate)) {
            EXPECT_EQ(texts.audio_rate, reference::result_text(q.audio_rate, mode) + "/sec");
        }
        if (std::isfinite(q.storage_total)) {
            EXPECT_EQ(texts.storage_total, reference::result_text(q.storage_total, mode));
        }
    }
    // Both kinds of outcome were drawn often.
    EXPECT_GT(finite_totals, calc_test::random_cases(10000));
    EXPECT_GT(infinite_totals, calc_test::random_cases(1000));
}

// The reference agrees with the figures the window is known to show.
TEST(FreeReference, KnownFigures) {
    // 720x486, 29.97 fps, 8-bit YUV, 48 kHz, 16 bits, 2 channels, one hour.
    const reference::RateInputs initial{349920, 29.97f, 2, false, 48000, 2, 2, 3600};
    // The nearest float to 349920 x 29.97f x 2 is 20974204, as floats there are 2 apart. (20974204
    // + 192000) x 3600 is 76198334400, and with floats 8192 apart the nearest is 76198330368.
    const reference::Rates r = reference::compute_rates(initial, false, 1);
    EXPECT_EQ(r.video_rate, 20974204.0f);
    EXPECT_EQ(r.audio_rate, 192000.0f);
    EXPECT_EQ(r.storage_total, 76198330368.0f);
    const reference::Rates b = reference::compute_rates(initial, true, 1);
    EXPECT_EQ(b.video_rate, 167793632.0f);
    EXPECT_EQ(b.audio_rate, 1536000.0f);
    // Only a NaN differs from itself, so a false comparison is the proof.
    EXPECT_EQ(reference::storage_total(1, 0, 0, std::numeric_limits<float>::infinity()) ==
                  reference::storage_total(1, 0, 0, std::numeric_limits<float>::infinity()),
              false);  // 0 x infinity is NaN
}

}  // namespace
