// The codec catalogue: recording formats by name, the rasters and frame rates each defines, and the bytes it writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace calc {

enum class CodecFamily { dnxhd, dnxhr, avc_intra, xavc_intra, d10, xdcam_hd422, uncompressed, prores };

// "DNxHD", "DNxHR", "AVC-Intra", "XAVC Intra", "D10", "XDCAM HD422", "Uncompressed", "ProRes".
const char* family_name(CodecFamily family);

// How a codec's bytes follow from the raster and the frame rate.
enum class FrameRule {
    fixed,        // one raster and scan: `bytes` per frame at any frame rate
    formats,      // the rows of codec_format_table of its set: `bytes` per frame by raster and frame rate
    stream,       // one raster: a constant stream of `bytes` per second at any frame rate
    dnxhr,        // any raster from 256x120: ceil(h/16) x ceil(w/16) macroblocks of `bytes`/255 bytes,
                  // floored, to the nearest multiple of 4096 (halves up), at least 8192
    lines,        // any raster: header + height x line, a line ceil(w / group) groups of `bytes`,
                  // rounded up to a multiple of `align`
    macroblocks,  // an estimate: `bytes` Mbit/s at 1920x1080 and 29.97 fps, per 16x16 macroblock
};

// The formats tables of the codecs that define theirs row by row.
enum class CodecFormats { none, avc_intra_50, avc_intra_100, avc_intra_200, xavc_intra_300, xavc_intra_480,
                          d10_30, d10_40, d10_50 };

struct Codec {
    const char* name;
    const char* aliases[2];  // other names users type; nullptr where there are fewer
    CodecFamily family;
    FrameRule rule;
    CodecFormats formats;    // for FrameRule::formats
    std::uint32_t width;     // fixed and stream: the raster
    std::uint32_t height;
    const char* scan;        // fixed and stream: "progressive", "interlaced", "interlaced or progressive"
    std::uint32_t bytes;     // see FrameRule
    std::uint32_t group;     // lines: pixels per group
    std::uint32_t align;     // lines: a line's bytes rounded up to a multiple of this
    std::uint32_t header;    // lines: bytes before the picture
    bool even_width;         // lines: 4:2:2 packings take only even widths
    bool exact;              // false for an estimate
    const char* source;      // repository path @commit, where the figures were read
    const char* fourcc = nullptr;  // the four characters files name it by, where that is not its name
};

// One defined format of a codec with FrameRule::formats. The frame rates are
// the frame rate table's floats, so its rows and the same decimals typed
// freely ("29.97") both name them.
struct CodecFormat {
    CodecFormats set;
    std::uint32_t width;
    std::uint32_t height;
    const char* scan;     // "p", "i", "i or p": the same bytes either way
    float frame_rate;
    const char* frame_rate_text;
    std::uint32_t bytes;  // per frame
};

// Widths and heights beyond this are no raster any of these formats writes.
inline constexpr std::uint32_t largest_codec_side = 65535;

// The smallest raster DNxHR takes.
inline constexpr std::uint32_t dnxhr_least_width = 256;
inline constexpr std::uint32_t dnxhr_least_height = 120;

std::size_t codec_count();
const Codec& codec_at(std::size_t index);
std::size_t codec_format_count();
const CodecFormat& codec_format_at(std::size_t index);

struct Raster {
    std::uint32_t width;
    std::uint32_t height;
};

// What a codec writes at a raster and frame rate: bytes per frame, or for a
// stream its bytes per second; nothing where the codec is not defined.
struct CodecFigure {
    bool defined = false;
    bool per_second = false;
    std::uint64_t bytes = 0;
};
CodecFigure codec_figure(const Codec& codec, Raster raster, float frame_rate);

// "1920x1080".
std::string raster_text(Raster raster);

// The video rate of a figure, as stored: bytes per frame x frames per second
// (the frame rate's float widened), one correctly rounded double product,
// rounded to the nearest float; a stream's bytes per second rounded to a float.
float codec_video_rate(const CodecFigure& figure, float frame_rate);

// Where a codec is defined, in words: "1920x1080, progressive, at any frame
// rate"; "1280x720 at 23.976, 25, 29.97, 50 and 59.94 fps; ...".
std::string codec_defined_at(const Codec& codec);

// Where a codec is defined, as data: the rasters from `least` to `largest`
// (the same for one raster), of an even width only where `even_width`, its
// scan where it has one, and whether any frame rate is taken (else the
// formats rows of its set, or any but its field rates where `field_rates_refused`).
struct CodecLimits {
    Raster least;
    Raster largest;
    bool even_width = false;
    const char* scan = nullptr;
    bool any_frame_rate = true;
    bool field_rates_refused = false;
};
CodecLimits codec_limits(const Codec& codec);

// How its bytes follow, in words: "917504 bytes per frame",
// "header + lines of ceil(width / 48) x 128 bytes", ...
std::string codec_rule_text(const Codec& codec);

// What an estimate rests on, in a sentence; empty for an exact entry.
std::string codec_estimate_basis(const Codec& codec);

// "exact" or "estimate", as the outputs' figure fields say.
const char* codec_figure_word(const Codec& codec);

// The basis the outputs give: for an exact entry its rule, for an estimate what it rests on.
std::string codec_basis(const Codec& codec);

// The note every front end shows beside an estimated video rate: "Video rate
// is an estimate: " and the basis, with a full stop; empty for an exact entry.
std::string codec_estimate_note(const Codec& codec);

// A caveat the sources give for the figure at a raster, in words; empty for
// none. DNxHR at a height that is no multiple of 16: FFmpeg's size, and
// another published table gives less.
std::string codec_caveat(const Codec& codec, Raster raster);

// The basis at a raster: codec_basis, then its caveat there.
std::string codec_basis(const Codec& codec, Raster raster);

// The note the front ends show beside the video rate at a raster: an
// estimate's note, or "Video rate: " and the caveat; empty for neither.
std::string codec_note(const Codec& codec, Raster raster);

// What is wrong where a codec is not defined: the raster (defined at no
// frame rate), the frame rate (at no raster), or, both right, their
// combination. An interlaced entry is defined in frames a second: its field
// rate (50, 59.94, 60) is the rate that is wrong, with the frame rate to give.
// A thin-raster entry refused at 1920x1080 or 1280x720 names the raster it
// codes such pictures at.
struct CodecRefusal {
    bool raster = false;
    bool rate = false;
    bool combination = false;
    bool field_rate = false;
    const char* frames_text = "";  // with field_rate: "29.97"
    const char* fields_text = "";  // "59.94"
    std::optional<Raster> thin;     // "1440x1080" for 1920x1080
    std::string rates_at_raster;    // a formats entry at its raster: "23.976, 25 and 29.97 fps"
    bool ntsc_rates = false;        // a formats entry that defines an NTSC rate (where the raster is right, there)
};
// Nothing set where the codec is defined.
CodecRefusal codec_refusal(const Codec& codec, Raster raster, float frame_rate);

}  // namespace calc
