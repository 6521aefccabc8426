// The three results: video rate, audio rate and storage total.
#pragma once

#include <string>
#include <string_view>

#include "calc/units.h"

namespace calc {

// Selected rows of the seven tables the computation reads.
struct Selection {
    int frame_size;
    int frame_rate;
    int compression;
    int sample_rate;
    int bits_per_sample;
    int channels;
    int time;
};

// The numbers behind a selection: the table values of its rows, or free
// values that a caller stored as floats in the same way.
struct Inputs {
    float pixels;        // per frame
    float frame_rate;    // frames per second
    float compression;   // bytes per pixel, or the stream's bytes per second
    bool whole_stream;   // compression already is the stream's bytes per second
    float sample_rate;   // samples per second of one channel
    float sample_bytes;  // bytes one sample occupies
    float channels;
    double seconds;      // a time row's value widened, or a free duration
};

// The table values of the selected rows; a row outside its table counts as
// the value 0. The two HDV compression rows are whole-stream rates.
Inputs inputs_of(const Selection& selection);

// Bytes, or bits in bits mode; the rates per second.
struct Quantities {
    float video_rate;
    float audio_rate;
    float storage_total;
};

struct ResultTexts {
    std::string video_rate;     // "20.97 MBytes/sec"
    std::string audio_rate;     // "192.00 KBytes/sec"
    std::string storage_total;  // "76.20 GBytes"
};

// Every product and sum in double precision, in the written order, each one
// correctly rounded (ties to even) on every target; each result rounded to
// a float where it is stored. A NaN result (0 seconds times an infinite
// multiplier) is always the quiet NaN 0x7fc00000.
Quantities compute_quantities(const Inputs& inputs, Units units, float multiplier);
Quantities compute_quantities(const Selection& selection, Units units, float multiplier);

// (audio + video) x seconds x multiplier, in that order, stored: the storage
// total for rates already stored (in bits mode, already in bits).
float storage_total(float video_rate, float audio_rate, double seconds, float multiplier);

ResultTexts result_texts(const Quantities& quantities, Units units);

// The three texts for what the window shows.
ResultTexts result_texts(const Selection& selection, Units units, std::string_view multiplier_text);

}  // namespace calc
