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

// Every product and sum in double precision, in the written order; each
// result rounded to a float where it is stored. A row outside its table
// counts as the value 0.
Quantities compute_quantities(const Selection& selection, Units units, float multiplier);

ResultTexts result_texts(const Quantities& quantities, Units units);

// The three texts for what the window shows.
ResultTexts result_texts(const Selection& selection, Units units, std::string_view multiplier_text);

}  // namespace calc
