// Reading a codec's name, and the raster a frame size text gives, for a request that names a codec.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "calc/codecs.h"
#include "calc/exact/big_unsigned.h"
#include "calc/exact/exact_number.h"
#include "calc/reading/reading.h"

namespace calc {

// The two sides of a text in the frame size's free form: "3840x2160", also
// with X or the multiplication sign, spaces around it, each side a whole
// number in any spelling ("3840.0", "3.84e3"); nothing for another text. A
// minus before the height is kept apart, for its message.
struct FrameSides {
    ExactNumber width;   // whole: exponent10 is not negative
    ExactNumber height;
    bool negative_height = false;
};
std::optional<FrameSides> frame_sides(std::string_view text);

// The catalogue entry a text names: a codec's name or one of its aliases,
// matched by the label rule (match_label). The error names the nearest codecs.
Reading<std::size_t> read_codec(std::string_view text);

// The raster of a frame size: its row's ("1920x1080 (HD)" is 1920x1080), or
// the free text's; nothing for a side beyond largest_codec_side.
std::optional<Raster> raster_of(int frame_size_row, std::string_view free_text);

}  // namespace calc
