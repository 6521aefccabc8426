// Reading a codec's name, and the raster a frame size text gives, for a request that names a codec.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The catalogue entry a text names, by one rule: its name, an alias or its
// FourCC, each also in every spelling of its family's word ("AVCI 100",
// "XAVC-I 300", "MPEG IMX 50"), compared by the label rule (case and spaces
// do not count but between numbers, numbers as numbers) with hyphens and
// underscores read as spaces. A text that is no whole name but some of a
// name's words in their order ("HQX", "DNxHR", "DNxHD 220x") names each entry
// it is a part of: one is that entry, more are ambiguous and all listed in
// catalogue order. A text that names none is offered the nearest entries of
// the family it names first (all of them when it names none); an empty one
// is told it is empty.
Reading<std::size_t> read_codec(std::string_view text);

// An entry's other names, each once, as read_codec takes them: its aliases,
// its FourCC and its name in its family's other spellings.
std::vector<std::string> codec_other_names(std::size_t index);

// A frame rate typed freely, exactly: number / divisor; nothing for a text
// that is no free frame rate.
struct ExactRate {
    ExactNumber number;
    std::uint32_t divisor = 1;
};
std::optional<ExactRate> exact_frame_rate(std::string_view text);

// The rate a codec defined per frame-rate family looks its bytes up at: the
// NTSC family's row rate (23.976, 29.97 or 59.94) when a free rate names it
// as its ratio (24000/1001, 30000/1001, 60000/1001) or as a longer decimal of
// that ratio, cut or rounded (23.976023976, 29.97003); else the rate as
// stored. A row, and a free value that is no such spelling (23.97, 23.977),
// keep their own float.
float codec_lookup_rate(int frame_rate_row, std::string_view free_text, float stored);

// The raster of a frame size: its row's ("1920x1080 (HD)" is 1920x1080), or
// the free text's; nothing for a side beyond largest_codec_side.
std::optional<Raster> raster_of(int frame_size_row, std::string_view free_text);

}  // namespace calc
