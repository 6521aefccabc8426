// The option tables: the label each choice lists and the number behind each row.
#pragma once

#include <array>
#include <cstddef>

namespace calc {

// One row of an option table. The label is shown as a choice item exactly as
// stored; the value's meaning and unit depend on the table.
struct OptionEntry {
    const char* label;
    float value;
};

template <std::size_t N>
using OptionTable = std::array<OptionEntry, N>;

// Packed selection codes 1FFRRCC: frame size row FF, frame rate row RR,
// compression row CC. Row 0 is "(Custom)" and is never decoded.
inline constexpr OptionTable<21> preset_table{{
    {"(Custom)", 1000000},
    {"NTSC DV25", 1000504},
    {"PAL  DV25", 1010404},
    {"NTSC DV50", 1000505},
    {"PAL  DV50", 1010405},
    {"NTSC 8-bit", 1000500},
    {"NTSC 10-bit", 1000501},
    {"PAL  8-bit", 1010400},
    {"PAL  10-bit", 1010401},
    {"720p 8-bit", 1020800},
    {"720p 10-bit", 1020801},
    {"DVCProHD 720p60", 1020906},
    {"HDV 720p", 1020507},
    {"1080i  8-bit", 1030500},
    {"1080i 10-bit", 1030501},
    {"DVCProHD 1080i50", 1030406},
    {"DVCProHD 1080i60", 1030606},
    {"HDV 1080i", 1030508},
    {"1080i 10-bit RGB", 1030503},
    {"2K (1080)", 1040203},
    {"2K (1556)", 1050203},
}};

// Pixels per frame.
inline constexpr OptionTable<7> frame_size_table{{
    {"720x486 (NTSC)", 349920},
    {"720x576 (PAL)", 414720},
    {"1280x720 (HD)", 921600},
    {"1920x1080 (HD)", 2073600},
    {"2048x1080 (2K)", 2211840},
    {"2048x1556 (2K)", 3186688},
    {"4096x3072 (4K)", 12582912},
}};

// Frames per second. The fractional rates are these decimals, not the exact
// 1000/1001 ratios, whose floats differ.
inline constexpr OptionTable<10> frame_rate_table{{
    {"14.98 fps", 14.985f},
    {"15.00 fps", 15},
    {"23.98 fps", 23.976f},
    {"24 fps", 24},
    {"25 fps", 25},
    {"29.97 fps", 29.97f},
    {"30 fps", 30},
    {"50 fps", 50},
    {"59.94 fps", 59.94f},
    {"60 fps", 60},
}};

// Bytes per pixel, except the two HDV rows, which hold the whole stream's
// bytes per second and are recognised by their index.
inline constexpr int compression_row_hdv_720p = 7;
inline constexpr int compression_row_hdv_1080i = 8;
inline constexpr OptionTable<9> compression_table{{
    {"8-bit YUV", 2},
    {"10-bit YUV", 8.0f / 3.0f},  // the float nearest to 8/3
    {"8-bit RGBA", 4},
    {"10-bit RGB", 4},
    {"DV25", 0.34294f},
    {"DV50", 0.68587f},
    {"DVCProHD", 0.26042f},
    {"HDV 720p", 2375000},
    {"HDV 1080i", 3125000},
}};

// Samples per second of one channel.
inline constexpr OptionTable<5> sample_rate_table{{
    {"32.0 KHz", 32000},
    {"44.1 KHz", 44100},
    {"48.0 KHz", 48000},
    {"88.2 KHz", 88200},
    {"96.0 KHz", 96000},
}};

// The label is the sample size in bits; the value the whole bytes one sample occupies.
inline constexpr OptionTable<5> bits_per_sample_table{{
    {" 8", 1},
    {"16", 2},
    {"20", 3},
    {"24", 3},
    {"32", 4},
}};

// Audio channel count; row 0 means no audio.
inline constexpr OptionTable<6> channels_table{{
    {"0", 0},
    {"2", 2},
    {"4", 4},
    {"6", 6},
    {"8", 8},
    {"16", 16},
}};

// Duration in seconds; a month is 30 days and a year 365 days.
inline constexpr OptionTable<9> time_table{{
    {"1 second", 1},
    {"1 minute", 60},
    {"15 minutes", 900},
    {"30 minutes", 1800},
    {"1 hour", 3600},
    {"1 day", 86400},
    {"1 week", 604800},
    {"1 month", 2592000},
    {"1 year", 31536000},
}};

// Only the row index counts: see Units.
inline constexpr OptionTable<3> units_table{{
    {"Binary Bytes", 0},
    {"Decimal Bytes", 1},
    {"Bits", 2},
}};

// The value of a row, or 0 for a row outside the table (-1 is a choice with
// no selection); never reads outside the table.
template <std::size_t N>
constexpr float row_value(const OptionTable<N>& table, int row) {
    return row >= 0 && static_cast<std::size_t>(row) < N ? table[static_cast<std::size_t>(row)].value
                                                          : 0.0f;
}

}  // namespace calc
