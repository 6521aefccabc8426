// The video rate, the audio rate and the storage total, in the order of operations that fixes their digits.
#include "calc/rates.h"

#include "calc/format.h"
#include "calc/exact/ieee.h"
#include "calc/multiplier.h"
#include "calc/tables.h"

namespace calc {
namespace {

// Each product and sum is one correctly rounded double operation, done in
// integers so that no target rounds it twice; a stored result is rounded to
// the nearest float (an infinity beyond the float range).
double times(double a, double b) { return ieee::multiply(a, b); }
double plus(double a, double b) { return ieee::add(a, b); }
float store(double value) { return ieee::to_float(value); }

constexpr double bits_per_byte = 8.0;

}  // namespace

Inputs inputs_of(const Selection& selection) {
    return {
        row_value(frame_size_table, selection.frame_size),
        row_value(frame_rate_table, selection.frame_rate),
        row_value(compression_table, selection.compression),
        selection.compression == compression_row_hdv_720p || selection.compression == compression_row_hdv_1080i,
        row_value(sample_rate_table, selection.sample_rate),
        row_value(bits_per_sample_table, selection.bits_per_sample),
        row_value(channels_table, selection.channels),
        row_value(time_table, selection.time),
    };
}

float storage_total(float video_rate, float audio_rate, double seconds, float multiplier) {
    const double sum = plus(static_cast<double>(audio_rate), static_cast<double>(video_rate));
    return store(times(times(sum, seconds), static_cast<double>(multiplier)));
}

Quantities compute_quantities(const Inputs& in, Units units, float multiplier) {
    const double pixels = in.pixels;
    const double fps = in.frame_rate;
    const double compression = in.compression;
    const bool bits = units == Units::bits;

    float video = in.whole_stream ? store(compression) : store(times(times(compression, fps), pixels));
    if (bits) video = store(times(video, bits_per_byte));

    const double channels = in.channels;
    const double sample_bytes = in.sample_bytes;
    const double samples = in.sample_rate;
    float audio = store(times(times(channels, sample_bytes), samples));
    if (bits) audio = store(times(audio, bits_per_byte));

    return {video, audio, storage_total(video, audio, in.seconds, multiplier)};
}

Quantities compute_quantities(const Selection& selection, Units units, float multiplier) {
    return compute_quantities(inputs_of(selection), units, multiplier);
}

ResultTexts result_texts(const Quantities& quantities, Units units) {
    return {format_rate(quantities.video_rate, units), format_rate(quantities.audio_rate, units),
            format_quantity(quantities.storage_total, units)};
}

ResultTexts result_texts(const Selection& selection, Units units, std::string_view multiplier_text) {
    return result_texts(compute_quantities(selection, units, read_multiplier(multiplier_text)), units);
}

}  // namespace calc
