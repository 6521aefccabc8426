// Fuzzes the three results over any rows, units and multiplier text: no read outside a table, sound quantities.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "calc/multiplier.h"
#include "calc/rates.h"
#include "calc/tables.h"
#include "calc/units.h"
#include "fuzz_check.h"

namespace {

// Mostly rows from -1 up to a few past the longest table, sometimes extremes.
int row_from(std::uint8_t byte) {
    static constexpr int extremes[8] = {INT_MIN, INT_MIN + 1, -2, -1000, 15, 100, 1 << 20, INT_MAX};
    return byte < 224 ? byte % 16 - 1 : extremes[byte % 8];
}

template <std::size_t N>
bool in(const calc::OptionTable<N>&, int row) {
    return row >= 0 && static_cast<std::size_t>(row) < N;
}

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

const char* word_of(calc::Units units) {
    switch (units) {
    case calc::Units::binary_bytes: return "iBytes";
    case calc::Units::bits: return "bits";
    case calc::Units::decimal_bytes: break;
    }
    return "Bytes";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Seven row bytes, a units byte, then the multiplier text.
    std::uint8_t head[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const std::size_t head_size = size < 8 ? size : 8;
    std::memcpy(head, data, head_size);
    const calc::Selection s{row_from(head[0]), row_from(head[1]), row_from(head[2]), row_from(head[3]),
                            row_from(head[4]), row_from(head[5]), row_from(head[6])};
    const calc::Units units = calc::units_from_row(head[7] % 5 - 1);
    const bool bits = units == calc::Units::bits;

    // Exactly sized, unterminated, so reading past the text trips AddressSanitizer.
    const std::size_t text_size = size - head_size;
    const std::unique_ptr<char[]> block(new char[text_size]);
    if (text_size != 0) std::memcpy(block.get(), data + head_size, text_size);
    const std::string_view text(block.get(), text_size);

    const calc::ResultTexts texts = calc::result_texts(s, units, text);
    const std::string word = word_of(units);
    FUZZ_CHECK(ends_with(texts.video_rate, word + "/sec"), "video \"%s\"", texts.video_rate.c_str());
    FUZZ_CHECK(ends_with(texts.audio_rate, word + "/sec"), "audio \"%s\"", texts.audio_rate.c_str());
    FUZZ_CHECK(ends_with(texts.storage_total, word) && texts.storage_total.size() > word.size() + 1, "storage \"%s\"",
               texts.storage_total.c_str());

    const float multiplier = calc::read_multiplier(text);
    const calc::Quantities q = calc::compute_quantities(s, units, multiplier);

    // A row outside its table counts as 0.
    const bool whole_stream = s.compression == calc::compression_row_hdv_720p ||
                              s.compression == calc::compression_row_hdv_1080i;
    if (!in(calc::compression_table, s.compression) ||
        (!whole_stream && (!in(calc::frame_size_table, s.frame_size) || !in(calc::frame_rate_table, s.frame_rate)))) {
        FUZZ_CHECK(q.video_rate == 0.0f, "video rate %a for rows %d %d %d", static_cast<double>(q.video_rate),
                   s.frame_size, s.frame_rate, s.compression);
    }
    if (!in(calc::sample_rate_table, s.sample_rate) || !in(calc::bits_per_sample_table, s.bits_per_sample) ||
        !in(calc::channels_table, s.channels)) {
        FUZZ_CHECK(q.audio_rate == 0.0f, "audio rate %a for rows %d %d %d", static_cast<double>(q.audio_rate),
                   s.sample_rate, s.bits_per_sample, s.channels);
    }
    if (!in(calc::time_table, s.time)) {
        // 0 seconds times an infinite multiplier is the one way to NaN.
        FUZZ_CHECK(q.storage_total == 0.0f || (std::isnan(q.storage_total) && std::isinf(multiplier)),
                   "storage %a for time row %d", static_cast<double>(q.storage_total), s.time);
    }

    const bool all_in = in(calc::frame_size_table, s.frame_size) && in(calc::frame_rate_table, s.frame_rate) &&
                        in(calc::compression_table, s.compression) && in(calc::sample_rate_table, s.sample_rate) &&
                        in(calc::bits_per_sample_table, s.bits_per_sample) && in(calc::channels_table, s.channels) &&
                        in(calc::time_table, s.time);
    if (all_in) {
        // What the window can show: the rates are positive (audio may be 0)
        // and bounded by the largest rows, so they never overflow; the total is
        // never NaN and carries the multiplier's sign.
        const float scale = bits ? 8.0f : 1.0f;
        FUZZ_CHECK(q.video_rate > 0.0f && q.video_rate <= 3019898880.0f * scale, "video rate %a",
                   static_cast<double>(q.video_rate));
        FUZZ_CHECK(q.audio_rate >= 0.0f && q.audio_rate <= 6144000.0f * scale, "audio rate %a",
                   static_cast<double>(q.audio_rate));
        FUZZ_CHECK(!std::isnan(q.storage_total) && std::signbit(q.storage_total) == std::signbit(multiplier),
                   "storage %a for multiplier %a", static_cast<double>(q.storage_total),
                   static_cast<double>(multiplier));
        FUZZ_CHECK(texts.storage_total.find("nan") == std::string::npos, "storage \"%s\"",
                   texts.storage_total.c_str());
    }
    return 0;
}
