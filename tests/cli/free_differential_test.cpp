// Random free values against the independent reference: the floats a text stands for come from the C
// library or from whole-number arithmetic, the rates from reference::compute_rates (integer emulation
// of every IEEE step), the texts from reference::result_text. Nothing here calls calc.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "exact_decimal.h"
#include "process.h"
#include "tests/reference/free_reference.h"

namespace {

using cli_test::lines_of;
using cli_test::Result;
using Args = std::vector<std::string>;

class Draw {
public:
    explicit Draw(std::uint32_t seed) : engine_(seed) {}
    std::uint64_t between(std::uint64_t low, std::uint64_t high) { return low + engine_() % (high - low + 1); }
    bool chance(unsigned in) { return engine_() % in == 0; }

private:
    std::mt19937 engine_;
};

// The C library's nearest float to a decimal text (the test runs in the classic locale).
float nearest_float(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

// A whole number of seconds as years, days, hours, minutes and seconds, written independently here.
std::string in_words(std::uint64_t s) {
    const std::pair<std::uint64_t, const char*> parts[] = {
        {31536000, "y"}, {86400, "d"}, {3600, "h"}, {60, "min"}, {1, "s"}};
    std::string text;
    for (const auto& [size, unit] : parts) {
        if (s / size == 0) continue;
        text += (text.empty() ? "" : " ") + std::to_string(s / size) + " " + unit;
        s %= size;
    }
    return text.empty() ? "0 s" : text;
}

struct Drawn {
    Args args;
    reference::RateInputs inputs;
    float multiplier;
    reference::Mode mode;
    std::uint64_t capacity;  // bytes; 0 for no --fit
};

Drawn draw_case(Draw& d) {
    Drawn c{};
    Args& a = c.args;
    reference::RateInputs& in = c.inputs;
    // Video: a free frame size and frame rate, or the initial rows ("720x486 (NTSC)", "29.97 fps").
    in.pixels = 349920;
    in.frame_rate = 29.97f;
    if (!d.chance(5)) {
        const std::uint64_t w = d.between(16, 8192), h = d.between(16, 4320);
        a.insert(a.end(), {"--frame-size", std::to_string(w) + "x" + std::to_string(h)});
        in.pixels = static_cast<float>(w * h);
    }
    if (!d.chance(5)) {
        // Three decimals, the last not 0: never a label's number, all of which have at most two.
        std::uint64_t k = d.between(1000, 240000);
        if (k % 10 == 0) ++k;
        std::string text = std::to_string(k / 1000) + "." + std::to_string(1000 + k % 1000).substr(1);
        a.insert(a.end(), {"--frame-rate", text});
        in.frame_rate = nearest_float(text);
    }
    // Compression: bytes per pixel, or a whole stream's rate in bits or bytes, or the initial "8-bit YUV".
    in.compression = 2;
    in.whole_stream = false;
    switch (d.between(0, 3)) {
    case 0: {
        const std::string text = std::to_string(d.between(0, 7)) + "." + std::to_string(d.between(10, 99));
        a.insert(a.end(), {"--bytes-per-pixel", text});
        in.compression = nearest_float(text);
        break;
    }
    case 1: {
        const std::uint64_t mbit = d.between(1, 2400);
        a.insert(a.end(), {"--stream-rate", std::to_string(mbit) + (d.chance(2) ? "Mbit/s" : " Mbps")});
        in.compression = static_cast<float>(mbit * 125000);
        in.whole_stream = true;
        break;
    }
    case 2: {
        const std::uint64_t bytes = d.between(1, 1000000000);
        a.insert(a.end(), {"--stream-rate", std::to_string(bytes) + "B/s"});
        in.compression = static_cast<float>(bytes);
        in.whole_stream = true;
        break;
    }
    default: break;
    }
    // Audio, each free or the initial row ("48.0 KHz", "16", "2").
    in.sample_rate = 48000;
    in.sample_bytes = 2;
    in.channels = 2;
    if (d.chance(2)) {
        const std::uint64_t hz = d.between(8000, 384000);
        a.insert(a.end(), {"--sample-rate", std::to_string(hz)});
        in.sample_rate = static_cast<float>(hz);
    } else if (d.chance(2)) {
        const std::uint64_t khz = d.between(8, 768);
        a.insert(a.end(), {"--sample-rate", std::to_string(khz) + "kHz"});
        in.sample_rate = static_cast<float>(khz * 1000);
    }
    if (d.chance(2)) {
        const std::uint64_t bits = d.between(1, 64);
        a.insert(a.end(), {"--sample-size", std::to_string(bits)});
        in.sample_bytes = static_cast<float>((bits + 7) / 8);
    }
    if (d.chance(2)) {
        const std::uint64_t channels = d.between(0, 1024);
        a.insert(a.end(), {"--channels", std::to_string(channels)});
        in.channels = static_cast<float>(channels);
    }
    // A free duration in one of its units, or the initial "1 hour".
    in.seconds = 3600;
    switch (d.between(0, 3)) {
    case 0: {
        const std::uint64_t s = d.between(0, 100000000);
        a.insert(a.end(), {"--duration", std::to_string(s) + "s"});
        in.seconds = static_cast<double>(s);
        break;
    }
    case 1: {
        const std::uint64_t m = d.between(1, 100000);
        a.insert(a.end(), {"--duration", std::to_string(m) + "m"});
        in.seconds = static_cast<double>(m * 60);
        break;
    }
    case 2: {
        const std::uint64_t half_hours = d.between(1, 2000);
        a.insert(a.end(), {"--duration", std::to_string(half_hours / 2) + (half_hours % 2 ? ".5h" : "h")});
        in.seconds = static_cast<double>(half_hours * 1800);
        break;
    }
    default: break;
    }
    static const char* const multipliers[] = {"1", "2.5", "1.1", "0.3", "7"};
    const char* multiplier = multipliers[d.between(0, 4)];
    a.insert(a.end(), {"--multiplier", multiplier});
    c.multiplier = static_cast<float>(std::strtod(multiplier, nullptr));
    static const std::pair<const char*, reference::Mode> modes[] = {{"decimal", reference::Mode::decimal_bytes},
                                                                     {"binary", reference::Mode::binary_bytes},
                                                                     {"bits", reference::Mode::bits}};
    const auto& mode = modes[d.between(0, 2)];
    a.insert(a.end(), {"--units", mode.first});
    c.mode = mode.second;
    if (d.chance(2)) {
        c.capacity = d.between(1, 100000) * 1000000000;
        a.insert(a.end(), {"--fit", std::to_string(c.capacity / 1000000000) + "GB"});
    }
    return c;
}

TEST(Differential, RandomFreeValuesGiveTheReferenceTexts) {
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    Draw draw(1010);
    std::vector<Drawn> cases;
    std::vector<Args> arg_lists;
    for (int n = 0; n < 300; ++n) {
        cases.push_back(draw_case(draw));
        arg_lists.push_back(cases.back().args);
    }
    const std::vector<Result> runs = cli_test::run_programs(arg_lists);
    int failures = 0;
    for (std::size_t i = 0; i < cases.size() && failures < 10; ++i) {
        const Drawn& c = cases[i];
        std::string shown;
        for (const std::string& a : c.args) shown += "[" + a + "] ";
        SCOPED_TRACE(shown);
        const bool bits = c.mode == reference::Mode::bits;
        const reference::Rates want = reference::compute_rates(c.inputs, bits, c.multiplier);
        std::vector<std::string> lines{"Video rate:    " + reference::result_text(want.video_rate, c.mode) + "/sec",
                                       "Audio rate:    " + reference::result_text(want.audio_rate, c.mode) + "/sec",
                                       "Storage total: " + reference::result_text(want.storage_total, c.mode)};
        const std::vector<std::string> got = lines_of(runs[i].out);
        EXPECT_EQ(runs[i].status, 0) << runs[i].err;
        if (c.capacity != 0 && got.size() == 4) {
            // The longest time: its total within the capacity, one second more beyond it. Capacities
            // are bytes, so the rates are those of the byte modes.
            const std::string& fits = got[3];
            const std::size_t open = fits.rfind(" (");
            ASSERT_NE(open, std::string::npos) << fits;
            const std::uint64_t s = std::strtoull(fits.c_str() + open + 2, nullptr, 10);
            lines.push_back("Fits: " + in_words(s) + " (" + std::to_string(s) + " s)");
            const reference::Rates bytes = reference::compute_rates(c.inputs, false, c.multiplier);
            const auto total = [&](std::uint64_t seconds) {
                return static_cast<double>(reference::storage_total(bytes.video_rate, bytes.audio_rate,
                                                                    static_cast<double>(seconds), c.multiplier));
            };
            // Capacities below 2^53 are exact doubles, so these comparisons are exact.
            EXPECT_LE(total(s), static_cast<double>(c.capacity)) << s;
            EXPECT_GT(total(s + 1), static_cast<double>(c.capacity)) << s;
        }
        EXPECT_EQ(got, lines);
        if (got != lines) ++failures;
    }
}

}  // namespace
