// The video rate, the audio rate and the storage total, in the order of operations that fixes their digits.
#include "calc/rates.h"

#include "calc/format.h"
#include "calc/multiplier.h"
#include "calc/tables.h"

namespace calc {
namespace {

// Each product and sum is a double operation; a stored result is rounded to
// the nearest float (an infinity beyond the float range).
float store(double value) { return static_cast<float>(value); }

constexpr double bits_per_byte = 8.0;

}  // namespace

Quantities compute_quantities(const Selection& selection, Units units, float multiplier) {
    const double pixels = row_value(frame_size_table, selection.frame_size);
    const double fps = row_value(frame_rate_table, selection.frame_rate);
    const double compression = row_value(compression_table, selection.compression);
    const double samples = row_value(sample_rate_table, selection.sample_rate);
    const double sample_bytes = row_value(bits_per_sample_table, selection.bits_per_sample);
    const double channels = row_value(channels_table, selection.channels);
    const double seconds = row_value(time_table, selection.time);
    const bool bits = units == Units::bits;

    // The HDV rows already hold the stream's bytes per second.
    const bool whole_stream = selection.compression == compression_row_hdv_720p ||
                              selection.compression == compression_row_hdv_1080i;
    float video = whole_stream ? store(compression) : store(compression * fps * pixels);
    if (bits) video = store(video * bits_per_byte);

    float audio = store(channels * sample_bytes * samples);
    if (bits) audio = store(audio * bits_per_byte);

    const double sum = static_cast<double>(audio) + static_cast<double>(video);
    const float storage = store(sum * seconds * static_cast<double>(multiplier));
    return {video, audio, storage};
}

ResultTexts result_texts(const Quantities& quantities, Units units) {
    return {format_quantity(quantities.video_rate, units) + "/sec",
            format_quantity(quantities.audio_rate, units) + "/sec",
            format_quantity(quantities.storage_total, units)};
}

ResultTexts result_texts(const Selection& selection, Units units, std::string_view multiplier_text) {
    return result_texts(compute_quantities(selection, units, read_multiplier(multiplier_text)), units);
}

}  // namespace calc
