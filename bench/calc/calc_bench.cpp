// Per-call cost of the result texts, of reading the multiplier, of a codec's lookup and rate, and of a plan.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/codecs.h"
#include "calc/format.h"
#include "calc/multiplier.h"
#include "calc/rates.h"
#include "calc/reading/codecs.h"
#include "calc/reading/request.h"
#include "calc/plan.h"
#include "calc/units.h"

namespace {

// One body serves every row below. The captured arguments are fixed for the whole run, so both the
// input and the result are hidden from the optimiser; otherwise the call could be folded into a
// constant or dropped, and the loop would time nothing.
void format_quantity(benchmark::State& state, float quantity, calc::Units units) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(quantity);
        // Built and destroyed inside the loop, so the cost of the string's own memory counts
        // towards each call.
        std::string text = calc::format_quantity(quantity, units);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK_CAPTURE(format_quantity, video_rate_decimal, 20974204.0f, calc::Units::decimal_bytes);
// 192000 is 187.5 x 1024, so steps of 1024 give another mantissa than steps of 1000 would.
BENCHMARK_CAPTURE(format_quantity, audio_rate_binary, 192000.0f, calc::Units::binary_bytes);
// 3125000 is 3.125 million, exactly halfway between 3.12 and 3.13, and a float holds it without
// error, so the tie is a real one.
BENCHMARK_CAPTURE(format_quantity, half_up_decimal, 3125000.0f, calc::Units::decimal_bytes);
BENCHMARK_CAPTURE(format_quantity, storage_bits, 609586642944.0f, calc::Units::bits);
BENCHMARK_CAPTURE(format_quantity, largest_e_step, std::numeric_limits<float>::max(), calc::Units::decimal_bytes);
// The longest text of all: 39 integer digits, unscaled.
BENCHMARK_CAPTURE(format_quantity, most_negative, -std::numeric_limits<float>::max(), calc::Units::decimal_bytes);
BENCHMARK_CAPTURE(format_quantity, smallest_subnormal, std::numeric_limits<float>::denorm_min(),
                  calc::Units::decimal_bytes);

// The string is made once, outside the timed loop, so only the reading is measured.
void read_multiplier(benchmark::State& state, std::string text) {
    for (auto _ : state) {
        // Handing over the pointer makes the compiler assume the characters may have changed, so
        // they are read again each time.
        benchmark::DoNotOptimize(text.data());
        float value = calc::read_multiplier(text);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK_CAPTURE(read_multiplier, one, std::string("1"));
BENCHMARK_CAPTURE(read_multiplier, decimal, std::string("1.1"));
// Leading blanks, a sign, a fraction, an exponent and a trailing letter, all in one text.
BENCHMARK_CAPTURE(read_multiplier, exponent, std::string("  -2.5e3x"));
// 36 significant digits, far more than a float or a double can keep.
BENCHMARK_CAPTURE(read_multiplier, long_digits, std::string("3.14159265358979323846264338327950288"));
// Beyond the largest double, about 1.8e308, as well as the largest float.
BENCHMARK_CAPTURE(read_multiplier, out_of_range, std::string("1e400"));
BENCHMARK_CAPTURE(read_multiplier, no_number, std::string("0x10"));

// The three texts the window shows after one change: the whole recalculation.
void result_texts(benchmark::State& state, calc::Selection selection, calc::Units units, std::string multiplier) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(selection);
        // One call makes all three texts; each is then marked as used, so that none can be left
        // out of the timing.
        calc::ResultTexts texts = calc::result_texts(selection, units, multiplier);
        benchmark::DoNotOptimize(texts.video_rate.data());
        benchmark::DoNotOptimize(texts.audio_rate.data());
        benchmark::DoNotOptimize(texts.storage_total.data());
    }
}
BENCHMARK_CAPTURE(result_texts, initial_decimal, calc::Selection{0, 5, 0, 2, 1, 1, 4}, calc::Units::decimal_bytes,
                  std::string("1"));
BENCHMARK_CAPTURE(result_texts, hdv_1080i_binary, calc::Selection{3, 5, 8, 2, 1, 1, 4}, calc::Units::binary_bytes,
                  std::string("2.5"));
BENCHMARK_CAPTURE(result_texts, largest_bits_negative, calc::Selection{6, 9, 2, 4, 4, 5, 8}, calc::Units::bits,
                  std::string("-1e20"));

// A codec named as a user types it, then its bytes at a raster and its video rate: the work a
// codec adds to one calculation. Goal: under 1 microsecond.
void codec_rate(benchmark::State& state, std::string name, calc::Raster raster, float frame_rate) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(name.data());
        const calc::Reading<std::size_t> codec = calc::read_codec(name);
        const calc::CodecFigure figure = calc::codec_figure(calc::codec_at(*codec.value), raster, frame_rate);
        float rate = calc::codec_video_rate(figure, frame_rate);
        benchmark::DoNotOptimize(rate);
    }
}
BENCHMARK_CAPTURE(codec_rate, dnxhr_hqx_2160p25, std::string("DNxHR HQX"), calc::Raster{3840, 2160}, 25.0f);
BENCHMARK_CAPTURE(codec_rate, avc_intra_100_1080p2997, std::string("avc-intra 100"), calc::Raster{1920, 1080},
                  29.97f);
BENCHMARK_CAPTURE(codec_rate, prores_422_hq_alias, std::string("ProRes HQ"), calc::Raster{1920, 1080}, 23.976f);
BENCHMARK_CAPTURE(codec_rate, v216_last_name, std::string("v216"), calc::Raster{720, 576}, 25.0f);
BENCHMARK_CAPTURE(codec_rate, prores_fourcc, std::string("apch"), calc::Raster{1920, 1080}, 25.0f);
BENCHMARK_CAPTURE(codec_rate, avc_intra_short_form, std::string("AVC-I_100"), calc::Raster{1920, 1080}, 25.0f);
BENCHMARK_CAPTURE(codec_rate, dnxhd_part_of_one_name, std::string("DNxHD 444"), calc::Raster{1920, 1080}, 25.0f);
BENCHMARK_CAPTURE(codec_rate, prores_unlisted_size, std::string("ProRes 422 HQ"), calc::Raster{1998, 1080}, 23.976f);
BENCHMARK_CAPTURE(codec_rate, arriraw_mode, std::string("arriraw-open-gate"), calc::Raster{3414, 2198}, 24.0f);
BENCHMARK_CAPTURE(codec_rate, camera_alias, std::string("XAVC S HD 100M HFR"), calc::Raster{1920, 1080}, 119.88f);

// The same with a frame rate typed freely, as an NTSC ratio or a longer decimal: the rate a codec
// defined per frame-rate family looks its bytes up at is read from the text.
void codec_rate_typed(benchmark::State& state, std::string name, calc::Raster raster, std::string frame_rate,
                      float stored) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(name.data());
        benchmark::DoNotOptimize(frame_rate.data());
        const calc::Reading<std::size_t> codec = calc::read_codec(name);
        const float lookup = calc::codec_lookup_rate(-1, frame_rate, stored);
        const calc::CodecFigure figure = calc::codec_figure(calc::codec_at(*codec.value), raster, lookup);
        float rate = calc::codec_video_rate(figure, stored);
        benchmark::DoNotOptimize(rate);
    }
}
BENCHMARK_CAPTURE(codec_rate_typed, avc_intra_100_ratio, std::string("AVC-Intra 100"), calc::Raster{1920, 1080},
                  std::string("24000/1001"), 23.976024627685546875f);
BENCHMARK_CAPTURE(codec_rate_typed, avc_intra_100_long_decimal, std::string("AVC-Intra 100"),
                  calc::Raster{1920, 1080}, std::string("29.97002997"), 29.97003f);

// One calculation from its read request, without a plan and with the whole plan of the same day
// (three cameras, ten days, three copies, a card, an offload and a capacity): their difference is
// what a plan adds. Goal: under 1 microsecond. The requests are read in the benchmark, not while
// the program starts, where the tables may not be ready yet.
using F = calc::Field;
using Texts = std::vector<std::pair<F, const char*>>;
const Texts uhd_day = {{F::codec, "DNxHR HQX"}, {F::frame_size, "3840x2160"}, {F::frame_rate, "25"}, {F::duration, "4h"},
                       {F::fit, "40TB"}};
const Texts plan = {{F::cameras, "3"}, {F::days, "10"}, {F::copies, "3"}, {F::card, "1TB"}, {F::offload, "800MB/s"}};

calc::Request request_of(const std::vector<Texts>& parts) {
    calc::RequestTexts given;
    for (const Texts& texts : parts)
        for (const auto& [field, text] : texts) given.set(field, text);
    return *calc::read_request(given).value;
}

void calculation(benchmark::State& state, std::vector<Texts> parts) {
    calc::Request request = request_of(parts);  // not const: the benchmark may not take the multiplier as known
    for (auto _ : state) {
        benchmark::DoNotOptimize(request.multiplier);
        calc::Answered<calc::Answer> answer = calc::answer(request);
        benchmark::DoNotOptimize(answer.value->texts.storage_total.data());
    }
}
BENCHMARK_CAPTURE(calculation, without_plan, std::vector<Texts>{uhd_day});
BENCHMARK_CAPTURE(calculation, with_plan, std::vector<Texts>{uhd_day, plan});
BENCHMARK_CAPTURE(calculation, with_plan_binary_multiplier,
                  std::vector<Texts>{uhd_day, plan, {{F::multiplier, "0.1"}, {F::units, "binary"}}});

// The plan alone, and the time one card holds, for the same day.
void plan_alone(benchmark::State& state) {
    const calc::Request r = request_of({uhd_day, plan});
    for (auto _ : state) {
        calc::Plan p = calc::make_plan(91033600.0f, 192000.0f, 14400.0, 1.0f, calc::Units::decimal_bytes, r.plan, r.capacity);
        benchmark::DoNotOptimize(p.kept_total.text.data());
    }
}
BENCHMARK(plan_alone);
void card_fit(benchmark::State& state) {
    const calc::Request r = request_of({uhd_day, plan});
    for (auto _ : state) {
        calc::Reading<std::uint64_t> fit = calc::fit_seconds(91033600.0f, 192000.0f, 1.0f, *r.plan.card);
        benchmark::DoNotOptimize(fit.value);
    }
}
BENCHMARK(card_fit);

}  // namespace
