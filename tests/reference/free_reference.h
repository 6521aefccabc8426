// An independent reference for the rates and the storage total: IEEE products and sums emulated on integers.
#pragma once

namespace reference {

// The numbers a calculation reads, as stored: floats, and the seconds as a double.
struct RateInputs {
    float pixels;
    float frame_rate;
    float compression;   // bytes per pixel, or the whole stream's bytes per second
    bool whole_stream;
    float sample_rate;
    float sample_bytes;
    float channels;
    double seconds;
};

struct Rates {
    float video_rate;
    float audio_rate;
    float storage_total;
};

// video = compression x frame rate x pixels (or the stream's rate), stored;
// in bits mode x 8, stored; audio = channels x sample bytes x sample rate,
// stored, in bits mode x 8, stored; total = (audio + video) x seconds x
// multiplier, stored. Each product and sum is the exact result rounded to the
// nearest double (ties to even), each store to the nearest float; no
// floating-point operation is used. Rates are never negative; the
// multiplier may be anything. A NaN result is a NaN of unspecified sign.
Rates compute_rates(const RateInputs& inputs, bool bits, float multiplier);

// (audio + video) x seconds x multiplier, stored.
float storage_total(float video_rate, float audio_rate, double seconds, float multiplier);

}  // namespace reference
