// Presets and the selections the window opens with.
#pragma once

#include "calc/rates.h"

namespace calc {

// The three video selections a preset sets.
struct VideoRows {
    int frame_size;
    int frame_rate;
    int compression;
};

// The video rows after applying a preset code 1FFRRCC; a digit pair that
// names no row of its table leaves that selection as it was.
VideoRows apply_preset_code(VideoRows current, int code);

// The video rows after picking a preset row. Row 0 "(Custom)" and rows
// outside the preset table change nothing.
VideoRows apply_preset(VideoRows current, int preset_row);

inline constexpr int custom_preset_row = 0;

// What the window shows before its first event.
struct InitialSelection {
    int sample_rate;
    int bits_per_sample;
    int channels;
    int time;
    const char* multiplier;
    int units;
    int preset;
};

inline constexpr InitialSelection initial_selection{
    2,    // "48.0 KHz"
    1,    // "16"
    1,    // "2"
    4,    // "1 hour"
    "1",  // multiplier
    1,    // "Decimal Bytes"
    5,    // "NTSC 8-bit"
};

}  // namespace calc
