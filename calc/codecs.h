// The codec catalogue: recording formats by name, the rasters and frame rates each defines, and the bytes it writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace calc {

enum class CodecFamily { dnxhd, dnxhr, avc_intra, xavc_intra, d10, xdcam_hd422, uncompressed, prores, arriraw,
                         xavc_s, avchd, xdcam_ex, canon_xf };

// "DNxHD", "DNxHR", "AVC-Intra", "XAVC Intra", "D10", "XDCAM HD422", "Uncompressed", "ProRes", "ARRIRAW",
// "XAVC S", "AVCHD", "XDCAM EX", "Canon XF".
const char* family_name(CodecFamily family);

struct Raster {
    std::uint32_t width;
    std::uint32_t height;
};

// The formats tables of the codecs that define theirs row by row.
enum class CodecFormats { avc_intra_50, avc_intra_100, avc_intra_200, xavc_intra_300, xavc_intra_480,
                          d10_30, d10_40, d10_50 };

// How a codec's bytes follow from the raster and the frame rate: one small struct per rule.

// One raster and scan, the same bytes every frame at any frame rate (DNxHD's compression IDs).
struct FixedFrame {
    Raster raster;
    const char* scan;  // "progressive", "interlaced"
    std::uint32_t frame_bytes;
};

// A size per raster and frame rate: the rows of codec_format_table of its set (AVC-Intra, XAVC Intra, D10).
struct FormatRows {
    CodecFormats set;
};

// One raster, a constant stream at any frame rate; no frame has a size of its own (XDCAM HD422).
struct ConstantStream {
    Raster raster;
    const char* scan;  // "interlaced or progressive"
    std::uint32_t bytes_per_second;
};

// Any raster from dnxhr_least_width x dnxhr_least_height: ceil(h/16) x ceil(w/16) macroblocks of
// bytes_per_macroblock_x255 / 255 bytes, floored, to the nearest multiple of 4096 (halves up), at least 8192.
struct MacroblockSize {
    std::uint32_t bytes_per_macroblock_x255;
};

// Any raster: header + height x a line of ceil(width / pixels_per_group) groups of bytes_per_group,
// the line rounded up to a multiple of line_multiple (the uncompressed packings).
struct LinePacking {
    std::uint32_t pixels_per_group;
    std::uint32_t bytes_per_group;
    std::uint32_t line_multiple;
    std::uint32_t header;
    bool even_width;  // 4:2:2 packings take only even widths
};

// An estimate, Apple's target: one column of its table of target rates (ProRes). At a listed frame size
// the bits per frame of the listed frame rate nearest to the request's; at another frame size those of
// the listed size nearest in pixels, scaled by the pixel count.
struct AppleTarget {
    std::uint32_t flavour;  // the column: 0 Proxy, 1 LT, 2 422, 3 HQ, 4 4444, 5 4444 XQ (without alpha)
};

// Photosites of bits_per_photosite bits, packed: w x h x bits / 8 bytes, a part byte rounded up (ARRIRAW).
// A camera mode has its raster and its frame rates; {0, 0} and no rates is any raster and rate.
struct PhotositePacking {
    std::uint32_t bits_per_photosite;
    Raster mode;
    float least_frame_rate;  // 0: any
    float most_frame_rate;
    const char* frame_rates_text;  // "0.75 to 60"
};

// What a maker's figure is: about, at most, on average, or always the rate.
enum class RateKind { approximate, maximum, average, constant };

// The frame rates a camera mode records at; any where the maker names none.
enum class CameraRates { any, xavc_s_4k, xavc_s_hd, xavc_s_high };

// A long-GOP camera format at the rate its maker prints, for one or two rasters ({0, 0}: any, where the
// maker names none). Where the figure covers picture and sound, no audio is added to it.
struct MakerRate {
    std::uint32_t megabits_per_second;
    RateKind kind;
    bool with_sound;
    Raster rasters[2];
    CameraRates rates;
};

using FrameRule = std::variant<FixedFrame, FormatRows, ConstantStream, MacroblockSize, LinePacking, AppleTarget,
                               PhotositePacking, MakerRate>;

struct Codec {
    const char* name;
    const char* aliases[2];  // other names users type; nullptr where there are fewer
    CodecFamily family;
    FrameRule rule;
    const char* source;      // repository path @commit, where the figures were read
    const char* fourcc = nullptr;  // the four characters files name it by, where that is not its name
};

// False for an estimate and a maker's rate that is not constant.
bool codec_is_exact(const Codec& codec);

// Whether the codec's rate covers the sound: then no audio is added, and none may be given.
bool codec_covers_sound(const Codec& codec);

// The raster a camera mode records, which its name sets as a preset does; {0, 0} for any other entry.
Raster codec_mode_raster(const Codec& codec);

// One defined format of a codec with FormatRows. The frame rates are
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
// (the same for one raster), only those of `rasters` where it lists them, of
// an even width only where `even_width`, its scan where it has one, and
// whether any frame rate is taken (else the formats rows of its set, the
// `frame_rates` it lists, or the range from `least_frame_rate` to
// `most_frame_rate`; any but its field rates where `field_rates_refused`).
struct CodecLimits {
    Raster least{};
    Raster largest{};
    std::vector<Raster> rasters;
    bool even_width = false;
    const char* scan = nullptr;
    bool any_frame_rate = true;
    bool field_rates_refused = false;
    std::vector<std::string> frame_rates;
    float least_frame_rate = 0;
    float most_frame_rate = 0;
};
CodecLimits codec_limits(const Codec& codec);

// How its bytes follow, in words: "917504 bytes per frame",
// "header + lines of ceil(width / 48) x 128 bytes", ...
std::string codec_rule_text(const Codec& codec);

// "exact", "estimate", or for a maker's rate its kind ("approximate", "maximum", "average", "constant"),
// as the outputs' figure fields say.
const char* codec_figure_word(const Codec& codec);

// What the entry's figures rest on, for the list: for an exact one nothing, else the figure's source
// and its kind in a clause ("Apple's target rates, ...").
std::string codec_figure_text(const Codec& codec);

// The basis the outputs give at a raster and frame rate the codec defines: for an exact entry its rule,
// for an estimate what it rests on there (for ProRes the listed size and rate, and any scaling), for a
// maker's rate the figure, its kind, and what it covers; then the sources' caveat there, if any.
std::string codec_basis(const Codec& codec, Raster raster, float frame_rate);

// The basis of the entry as a whole, for the catalogue's list: what its figures rest on, or its rule.
std::string codec_basis(const Codec& codec);

// A caveat the sources give for the figure at a raster, in words; empty for
// none. DNxHR at a height that is no multiple of 16: FFmpeg's size, and
// another published table gives less.
std::string codec_caveat(const Codec& codec, Raster raster);

// The note every front end shows beside such a video rate, a sentence: "Video rate is an estimate: " and
// the basis; "Video rate is " and a maker's rate's basis; for an exact entry "Video rate: " and the
// caveat, or empty where there is none.
std::string codec_note(const Codec& codec, Raster raster, float frame_rate);

// Whether the figure itself needs a note, whatever the raster: an estimate, or a maker's rate.
bool codec_figure_has_note(const Codec& codec);

// The audio rate's text where the codec's rate covers the sound.
inline constexpr const char* sound_in_video_text = "in the video rate";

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
    bool ntsc_rates = false;        // a formats entry (where the raster is right, there) or a camera mode refused
                                    // its rate that defines an NTSC rate
};
// Nothing set where the codec is defined.
CodecRefusal codec_refusal(const Codec& codec, Raster raster, float frame_rate);

}  // namespace calc
