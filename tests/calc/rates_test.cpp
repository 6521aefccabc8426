// The three results from the selections, the units mode and the multiplier text.
#include "calc/rates.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "calc/presets.h"
#include "calc/tables.h"
#include "calc/units.h"
#include "exact_decimal.h"
#include "random_cases.h"
#include "tests/calc/comma_locale.h"

namespace {

using calc::Units;

// Rows: "720x486 (NTSC)", "29.97 fps", "8-bit YUV", "48.0 KHz", "16", "2", "1 hour".
constexpr calc::Selection initial{0, 5, 0, 2, 1, 1, 4};

// Starts from the initial selection and replaces the three video rows, so the audio rows and the
// time stay as they were. Preset 17, for instance, gives {3, 5, 8, 2, 1, 1, 4}.
calc::Selection with_preset(int preset_row) {
    const calc::VideoRows video =
        calc::apply_preset({initial.frame_size, initial.frame_rate, initial.compression}, preset_row);
    calc::Selection s = initial;
    s.frame_size = video.frame_size;
    s.frame_rate = video.frame_rate;
    s.compression = video.compression;
    return s;
}

// Takes the selection by value and writes one row through a pointer to member, so the caller's
// selection is untouched. The row isn't checked, which lets a case name one past its table, such
// as frame size 7.
calc::Selection changed(calc::Selection s, int calc::Selection::*field, int row) {
    s.*field = row;
    return s;
}

// The name is both the printed form of a case and the source of its test name, so two names must
// still differ once their punctuation has become underscores.
struct RatesCase {
    const char* name;
    calc::Selection selection;
    Units units;
    std::string multiplier;
    const char* video;
    const char* audio;
    const char* storage;
};

// GoogleTest prints parameters through this operator; without it, a failing case would be shown as
// a dump of the object's bytes.
std::ostream& operator<<(std::ostream& os, const RatesCase& c) { return os << c.name; }

// The initial selection works out as 720 * 486 pixels * 2 bytes * 29.97 fps, about 20.97 million
// bytes a second, plus 2 channels * 2 bytes * 48000 = 192000 for audio; over 3600 seconds that
// makes about 76.2 GB. Scaling has two special outcomes: a negative total keeps its full digits
// with no prefix, and a zero in binary units leaves the bare word "iBytes". With a frame size past
// its table the video rate is 0, so storage is audio alone: 192000 * 3600 = 691.20 MBytes.
const RatesCase rates_cases[] = {
    {"initial decimal", initial, Units::decimal_bytes, "1", "20.97 MBytes/sec", "192.00 KBytes/sec", "76.20 GBytes"},
    {"initial binary", initial, Units::binary_bytes, "1", "20.00 MiBytes/sec", "187.50 KiBytes/sec",
     "70.97 GiBytes"},
    {"initial bits", initial, Units::bits, "1", "167.79 Mbits/sec", "1.54 Mbits/sec", "609.59 Gbits"},
    {"preset HDV 1080i", with_preset(17), Units::decimal_bytes, "1", "3.13 MBytes/sec", "192.00 KBytes/sec",
     "11.94 GBytes"},
    {"HDV 1080i with 4K at 60 fps", {6, 9, 8, 2, 1, 1, 4}, Units::decimal_bytes, "1", "3.13 MBytes/sec",
     "192.00 KBytes/sec", "11.94 GBytes"},
    {"preset HDV 720p bits", with_preset(12), Units::bits, "1", "19.00 Mbits/sec", "1.54 Mbits/sec",
     "73.93 Gbits"},
    {"preset 2K 1556 binary", with_preset(20), Units::binary_bytes, "1", "291.46 MiBytes/sec",
     "187.50 KiBytes/sec", "1.00 TiBytes"},
    // "14.98 fps", "DV25", "32.0 KHz", " 8" bits, "1 minute".
    {"DV25 one minute", {0, 0, 4, 0, 0, 1, 1}, Units::decimal_bytes, "1", "1.80 MBytes/sec", "64.00 KBytes/sec",
     "111.73 MBytes"},
    {"no channels", changed(initial, &calc::Selection::channels, 0), Units::binary_bytes, "1",
     "20.00 MiBytes/sec", "0.00 iBytes/sec", "70.32 GiBytes"},
    {"one second", changed(initial, &calc::Selection::time, 0), Units::decimal_bytes, "1", "20.97 MBytes/sec",
     "192.00 KBytes/sec", "21.17 MBytes"},
    {"one year times 2.5", changed(initial, &calc::Selection::time, 8), Units::decimal_bytes, "2.5",
     "20.97 MBytes/sec", "192.00 KBytes/sec", "1.67 PBytes"},
    {"multiplier 1.1", initial, Units::decimal_bytes, "1.1", "20.97 MBytes/sec", "192.00 KBytes/sec",
     "83.82 GBytes"},
    {"multiplier -1", initial, Units::decimal_bytes, "-1", "20.97 MBytes/sec", "192.00 KBytes/sec",
     "-76198330368.00 Bytes"},
    {"multiplier empty", initial, Units::decimal_bytes, "", "20.97 MBytes/sec", "192.00 KBytes/sec",
     "0.00 Bytes"},
    {"multiplier 0x10", initial, Units::decimal_bytes, "0x10", "20.97 MBytes/sec", "192.00 KBytes/sec",
     "0.00 Bytes"},
    {"multiplier -0", initial, Units::decimal_bytes, "-0", "20.97 MBytes/sec", "192.00 KBytes/sec",
     "-0.00 Bytes"},
    // Storage leaves the float range only through the multiplier: about 4.47e27 here.
    {"multiplier 4.4e27", initial, Units::decimal_bytes, "4.4e27", "20.97 MBytes/sec", "192.00 KBytes/sec",
     "335272672596065320000.00 EBytes"},
    {"multiplier 4.5e27", initial, Units::decimal_bytes, "4.5e27", "20.97 MBytes/sec", "192.00 KBytes/sec",
     "inf EBytes"},
    {"multiplier -1e28", initial, Units::decimal_bytes, "-1e28", "20.97 MBytes/sec", "192.00 KBytes/sec",
     "-inf Bytes"},
    {"multiplier 1e400", initial, Units::binary_bytes, "1e400", "20.00 MiBytes/sec", "187.50 KiBytes/sec",
     "inf EiBytes"},
    // The largest selections in bits: about 4.46e20.
    {"largest bits 4.4e20", {6, 9, 2, 4, 4, 5, 8}, Units::bits, "4.4e20", "24.16 Gbits/sec", "49.15 Mbits/sec",
     "335911081720749880000.00 Ebits"},
    {"largest bits 4.5e20", {6, 9, 2, 4, 4, 5, 8}, Units::bits, "4.5e20", "24.16 Gbits/sec", "49.15 Mbits/sec",
     "inf Ebits"},
    // Rows outside their tables count as 0.
    {"no selection anywhere", {-1, -1, -1, -1, -1, -1, -1}, Units::decimal_bytes, "1", "0.00 Bytes/sec",
     "0.00 Bytes/sec", "0.00 Bytes"},
    {"frame size past the table", changed(initial, &calc::Selection::frame_size, 7), Units::decimal_bytes, "1",
     "0.00 Bytes/sec", "192.00 KBytes/sec", "691.20 MBytes"},
};

class ResultTextsTest : public testing::TestWithParam<RatesCase> {};

// This overload takes the multiplier as text, so each case also covers how that text is read. The
// checks don't stop at the first failure, so one run shows which of the three texts are wrong.
TEST_P(ResultTextsTest, ThreeTexts) {
    const RatesCase& c = GetParam();
    const calc::ResultTexts texts = calc::result_texts(c.selection, c.units, c.multiplier);
    EXPECT_EQ(texts.video_rate, c.video);
    EXPECT_EQ(texts.audio_rate, c.audio);
    EXPECT_EQ(texts.storage_total, c.storage);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultTextsTest, testing::ValuesIn(rates_cases),
                         [](const testing::TestParamInfo<RatesCase>& param_info) {
                             // GoogleTest accepts letters, digits and underscores in a parameter's
                             // name and requires the names to be unique. The replacement is one
                             // for one: "multiplier -1" becomes "multiplier__1" and "multiplier
                             // 1.1" becomes "multiplier_1_1". Dropping the characters instead
                             // could make names collide.
                             std::string name;
                             for (const char ch : std::string(param_info.param.name))
                                 name += (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')
                                             ? ch
                                             : '_';
                             return name;
                         });

// The stored floats that fix the printed digits.
TEST(ComputeQuantities, StoredFloats) {
    const calc::Quantities bytes = calc::compute_quantities(initial, Units::decimal_bytes, 1.0f);
    // Floats of this size are 2 apart, so the fraction is lost here, before the rate goes into the
    // storage sum.
    EXPECT_EQ(bytes.video_rate, 20974204.0f);  // the double 20974204.3194580078125, stored
    EXPECT_EQ(bytes.audio_rate, 192000.0f);
    // Neighbouring floats are 8192 apart at this size; storing moves the total down by 4032, which
    // is less than half a step. The full digits show in the text when the multiplier is -1.
    EXPECT_EQ(bytes.storage_total, 76198330368.0f);  // the double 76198334400, stored

    // Binary units leave the quantities as they are in decimal bytes. The two modes part later,
    // when the text is scaled and given its prefix.
    const calc::Quantities binary = calc::compute_quantities(initial, Units::binary_bytes, 1.0f);
    EXPECT_EQ(binary.video_rate, 20974204.0f);
    EXPECT_EQ(binary.storage_total, 76198330368.0f);

    // Bits: eight times the stored rates, and the sum is counted in bits too.
    const calc::Quantities bits = calc::compute_quantities(initial, Units::bits, 1.0f);
    // 20974204 * 8 is exact, because multiplying by a power of two changes a float's exponent and
    // not its digits.
    EXPECT_EQ(bits.video_rate, 167793632.0f);
    EXPECT_EQ(bits.audio_rate, 1536000.0f);
    // For the same reason this is exactly eight times the byte total above: 76198330368 * 8.
    EXPECT_EQ(bits.storage_total, 609586642944.0f);  // (1536000 + 167793632) * 3600, stored

    const calc::Quantities year = calc::compute_quantities(changed(initial, &calc::Selection::time, 8),
                                                           Units::decimal_bytes, 2.5f);
    // The exact product is 1668743523360000. Floats here are 134217728 apart, and this is the
    // nearest one.
    EXPECT_EQ(year.storage_total, 1668743507738624.0f);  // 21166204 * 31536000 * 2.5, stored
}

// Compression rows 7 and 8 are whole-stream rates: frame size and rate play no part.
TEST(ComputeQuantities, HdvRowsIgnoreFrameSizeAndRate) {
    struct Hdv {
        int row;
        float rate;
        const char* text;
    };
    // Both rates are exact ties at the third decimal, 2.375 and 3.125 million. The texts round
    // both upwards; rounding ties to even would turn the second into 3.12, so that row pins down
    // the rule.
    const Hdv rows[] = {{7, 2375000.0f, "2.38 MBytes/sec"}, {8, 3125000.0f, "3.13 MBytes/sec"}};
    for (const Hdv& hdv : rows) {
        // Both loops run from one row before the table to one row past it. Such rows count as 0
        // for other compressions, so a product slipping into these rates would show up as 0.
        for (int frame_size = -1; frame_size <= 7; ++frame_size) {
            for (int frame_rate = -1; frame_rate <= 10; ++frame_rate) {
                SCOPED_TRACE(testing::Message() << "compression " << hdv.row << ", frame size " << frame_size
                                                << ", frame rate " << frame_rate);
                calc::Selection s = initial;
                s.frame_size = frame_size;
                s.frame_rate = frame_rate;
                s.compression = hdv.row;
                EXPECT_EQ(calc::compute_quantities(s, Units::decimal_bytes, 1.0f).video_rate, hdv.rate);
                EXPECT_EQ(calc::compute_quantities(s, Units::bits, 1.0f).video_rate, hdv.rate * 8);
                EXPECT_EQ(calc::result_texts(s, Units::decimal_bytes, "1").video_rate, hdv.text);
            }
        }
    }
}

// The first case is 4096 * 3072 pixels * 4 bytes * 60 fps. The second keeps a valid frame size and
// rate, so its 0 can come from the compression row alone.
TEST(ComputeQuantities, OtherCompressionsScaleWithFrameSizeAndRate) {
    // "8-bit RGBA" at "4096x3072 (4K)" and "60 fps": the largest video rate, exact in a float.
    EXPECT_EQ(calc::compute_quantities(calc::Selection{6, 9, 2, 2, 1, 1, 4}, Units::decimal_bytes, 1.0f).video_rate, 3019898880.0f);
    // A row past the compression table is 0, not a whole-stream rate.
    EXPECT_EQ(calc::compute_quantities(calc::Selection{0, 5, 9, 2, 1, 1, 4}, Units::decimal_bytes, 1.0f).video_rate, 0.0f);
}

// Free values where an x87 unit, keeping the double product in an 80-bit
// register, rounds twice: the float straight from 64 bits (the first), or
// through 64 and then 53 bits (the second). The expected floats are the
// product rounded once to a double and then to a float, worked out by hand
// in integers.
TEST(StorageTotal, EachProductRoundedOnceToADouble) {
    struct Case {
        float video;
        double seconds;
        float total;
    };
    // In the first case the exact product is 1761664410882983198718, which is 131070 above the
    // midpoint of two floats. Doubles are 262144 apart there, so rounding to a double lands on the
    // midpoint, and the tie then goes to the even float below. With 64 bits the excess survives
    // and the result is the float above, 2^47 higher.
    const Case cases[] = {
        {8388609.0f, 210006737813502.0, 1761664340514238889984.0f},  // from 64 bits: 1761664481251727245312
        {8388611.0f, 140859668387153.0, 1181616893320079867904.0f},  // through 64 and 53: 1181617034057568223232
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The zero rate keeps the sum exact and the multiplier of 1 keeps the second product
        // exact, which leaves the product with the seconds as the step that rounds. The next line
        // swaps video and audio, as either may carry the rate.
        EXPECT_EQ(calc::storage_total(c.video, 0.0f, c.seconds, 1.0f), c.total);
        EXPECT_EQ(calc::storage_total(0.0f, c.video, c.seconds, 1.0f), c.total);
    }
}

// A free duration of 0 times an infinite multiplier is the one NaN a caller
// can reach: the same quiet NaN, and the same text, on every target.
TEST(StorageTotal, ZeroTimesInfinityIsTheOneNaN) {
    // Looks the rows up first and then overwrites the duration, so the rates are still those of
    // the initial selection.
    calc::Inputs in = calc::inputs_of(initial);
    in.seconds = 0.0;
    const float inf = std::numeric_limits<float>::infinity();
    for (const float multiplier : {inf, -inf}) {
        const calc::Quantities q = calc::compute_quantities(in, Units::decimal_bytes, multiplier);
        std::uint32_t bits = 0;
        // A NaN compares unequal even to itself, so the result has to be checked through its bits.
        std::memcpy(&bits, &q.storage_total, sizeof bits);
        // Sign bit clear, exponent all ones, top fraction bit set. x86 hardware gives 0 times
        // infinity a NaN with the sign bit set, so its raw result would not match this.
        EXPECT_EQ(bits, 0x7fc00000u);
        EXPECT_EQ(calc::result_texts(q, Units::decimal_bytes).storage_total, "nan Bytes");
    }
    // With a duration above 0 the same infinite multiplier gives an ordinary infinity.
    EXPECT_EQ(calc::result_texts(initial, Units::bits, "1e400").storage_total, "inf Ebits");
}

TEST(ResultTexts, FromQuantitiesAppendsPerSecondToTheRatesOnly) {
    // 1001 is just past the step to K, while exactly 1e9 still reads as 1000.00 M: a value equal
    // to the limit keeps the smaller prefix.
    const calc::ResultTexts texts = calc::result_texts(calc::Quantities{1001.0f, 0.0f, 1e9f}, Units::bits);
    EXPECT_EQ(texts.video_rate, "1.00 Kbits/sec");
    EXPECT_EQ(texts.audio_rate, "0.00 bits/sec");
    EXPECT_EQ(texts.storage_total, "1000.00 Mbits");
}

// The written order of operations, each product and sum rounded to a double
// and each stored result to a float, all in exact integer arithmetic (the
// reference's own, no floating-point unit), with the texts from the
// independent reference.
calc::ResultTexts reference_texts(const calc::Selection& s, Units units, float multiplier) {
    using reference::Exact;
    using reference::Precision;
    auto value = [](float f) { return reference::exact_of(f); };
    // Rounds after each single product, as double arithmetic does. Multiplying everything exactly
    // and rounding once could give another last digit.
    auto times = [](const Exact& a, const Exact& b) { return reference::rounded_product(a, b, Precision::binary64); };
    auto store = [](const Exact& v) { return reference::rounded(v, Precision::binary32); };
    // The lookups throw for a row outside its table, a row of -1 included since it becomes a huge
    // index. This reference therefore serves valid rows only, unlike the code under test, which
    // counts such rows as 0.
    const Exact pixels = value(calc::frame_size_table.at(static_cast<std::size_t>(s.frame_size)).value);
    const Exact fps = value(calc::frame_rate_table.at(static_cast<std::size_t>(s.frame_rate)).value);
    const Exact compression = value(calc::compression_table.at(static_cast<std::size_t>(s.compression)).value);
    const Exact samples = value(calc::sample_rate_table.at(static_cast<std::size_t>(s.sample_rate)).value);
    const Exact sample_bytes = value(calc::bits_per_sample_table.at(static_cast<std::size_t>(s.bits_per_sample)).value);
    const Exact channels = value(calc::channels_table.at(static_cast<std::size_t>(s.channels)).value);
    const Exact seconds = value(calc::time_table.at(static_cast<std::size_t>(s.time)).value);
    // The last two fields are a whole number and a power of two: 1 * 2^3 = 8.
    const Exact eight{false, false, 1, 3};

    // The order of the factors is part of the expectation, since each product is rounded:
    // compression by frame rate first, then by pixels. Rows 7 and 8 take the table's value as the
    // whole rate.
    Exact video = s.compression == 7 || s.compression == 8 ? store(compression)
                                                           : store(times(times(compression, fps), pixels));
    if (units == Units::bits) video = store(times(video, eight));
    Exact audio = store(times(times(channels, sample_bytes), samples));
    if (units == Units::bits) audio = store(times(audio, eight));
    // Adds the stored floats, already multiplied by eight in bits mode, rather than the unrounded
    // products.
    const Exact sum = reference::rounded_sum(audio, video, Precision::binary64);
    const Exact storage = store(times(times(sum, seconds), value(multiplier)));

    const reference::Mode mode = units == Units::binary_bytes ? reference::Mode::binary_bytes
                                 : units == Units::bits       ? reference::Mode::bits
                                                              : reference::Mode::decimal_bytes;
    // The word begins with the "i" of the binary prefixes, so "E" + "iBytes" reads "EiBytes". It
    // is needed here for the infinities, which are spelled out below without the reference's
    // formatter.
    const std::string word = units == Units::binary_bytes ? "iBytes" : units == Units::bits ? "bits" : "Bytes";
    auto text = [&](const Exact& q) {
        if (q.infinite) return q.negative ? "-inf " + word : "inf E" + word;
        return reference::result_text(reference::float_of(q), mode);
    };
    return {text(video) + "/sec", text(audio) + "/sec", text(storage)};
}

TEST(ResultTexts, RandomSelectionsMatchTheReference) {
    // Both snprintf and strtod follow the numeric locale. With a decimal comma, the texts built
    // below and the multipliers expected from them would no longer agree with a reader that knows
    // only the point.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // The fixed seed repeats the engine's sequence from run to run, though the standard leaves the
    // distributions' algorithms to each library, so the cases may differ between toolchains.
    std::mt19937_64 rng(0x5e1ec7);
    // Draws from 0 to n - 1. n must be at least 1, because n - 1 would wrap around for 0.
    auto row = [&rng](std::size_t n) {
        return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng));
    };
    // Spreads the multipliers evenly by order of magnitude, from 1e-8 to 1e30, so tiny totals,
    // each prefix and totals overflowing to infinity can all come up.
    std::uniform_real_distribution<double> log_magnitude(-8.0, 30.0);
    long mismatches = 0;
    for (long i = 0; i < calc_test::random_cases(100000); ++i) {
        // Braces evaluate their elements from left to right, which fixes which draw goes to which
        // row.
        const calc::Selection s{row(calc::frame_size_table.size()),      row(calc::frame_rate_table.size()),
                                row(calc::compression_table.size()),     row(calc::sample_rate_table.size()),
                                row(calc::bits_per_sample_table.size()), row(calc::channels_table.size()),
                                row(calc::time_table.size())};
        const Units units = calc::units_from_row(row(3));
        char text[64];
        switch (row(4)) {
        case 0: std::snprintf(text, sizeof text, "%d", row(1000) - 100); break;
        // The fraction isn't padded, so 5 and 40 give "5.40". The two draws are function
        // arguments, whose order of evaluation is left to the compiler.
        case 1: std::snprintf(text, sizeof text, "%d.%d", row(100), row(1000)); break;
        // Takes two of the four draws, so about half the cases have a wide-ranging multiplier, and
        // about one in eight of those is negative.
        default: {
            const double m = std::pow(10.0, log_magnitude(rng)) * (row(8) == 0 ? -1 : 1);
            std::snprintf(text, sizeof text, row(2) == 0 ? "%.9g" : "%.3e", m);
        }
        }
        // glibc's strtod rounds correctly in integers; the float is the reference's own rounding.
        const float multiplier = reference::float_of(
            reference::rounded(reference::exact_of(std::strtod(text, nullptr)), reference::Precision::binary32));
        // The reference gets the multiplier as a float and the code under test gets the text, so
        // an error in reading the text shows up here as well.
        const calc::ResultTexts want = reference_texts(s, units, multiplier);
        const calc::ResultTexts got = calc::result_texts(s, units, text);
        // The counter comes last in the condition, so it advances only for a real difference.
        // After 20 reports the loop goes on counting without printing, and the final check still
        // fails.
        if ((got.video_rate != want.video_rate || got.audio_rate != want.audio_rate ||
             got.storage_total != want.storage_total) &&
            ++mismatches <= 20) {
            ADD_FAILURE() << "rows {" << s.frame_size << ", " << s.frame_rate << ", " << s.compression << ", "
                          << s.sample_rate << ", " << s.bits_per_sample << ", " << s.channels << ", " << s.time
                          << "}, units " << static_cast<int>(units) << ", multiplier \"" << text << "\": got \""
                          << got.video_rate << "\", \"" << got.audio_rate << "\", \"" << got.storage_total
                          << "\"; reference \"" << want.video_rate << "\", \"" << want.audio_rate << "\", \""
                          << want.storage_total << '"';
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ResultTexts, CommaLocaleChangesNothing) {
    // Stops here if the locale can't be set, since the checks below would then pass without
    // testing anything.
    ASSERT_NE(set_comma_locale(), nullptr) << "the de_DE.UTF-8 locale is not installed";
    const calc::ResultTexts texts = calc::result_texts(initial, Units::decimal_bytes, "1.1");
    const calc::ResultTexts comma = calc::result_texts(initial, Units::decimal_bytes, "1,1");
    // The locale belongs to the whole process and other tests assert that it is "C", so it is put
    // back before any check. Both results were computed before this point.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(texts.video_rate, "20.97 MBytes/sec");
    EXPECT_EQ(texts.audio_rate, "192.00 KBytes/sec");
    EXPECT_EQ(texts.storage_total, "83.82 GBytes");
    // Reading "1,1" stops at the comma and gives 1, hence the same total as the initial selection.
    EXPECT_EQ(comma.storage_total, "76.20 GBytes");
}

}  // namespace
