// The codec catalogue's rows, and the rules that give each codec's bytes at a raster and frame rate.
#include "calc/codecs.h"

#include <iterator>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/exact/ieee.h"
#include "calc/listing.h"

namespace calc {
namespace {

// Each codec is a constant table row whose last step of meaning is one rule held in a variant, and
// the functions visit that rule to turn a codec, raster and frame rate into bytes, limits or a
// sentence. codec_figure gives the bytes, or an undefined figure where the rule does not cover the
// request, and codec_video_rate turns the figure into bytes per second. codec_refusal then works
// out why a figure was undefined through raster_defined and rate_defined, so their conditions must
// stay in step with those in codec_figure. All shared state is constant, so no call depends on an
// earlier one.
constexpr const char* dnx_source = "FFmpeg/FFmpeg libavcodec/dnxhddata.c @860750179c8cd5f74b92da5c73141bd83aff0aff";
constexpr const char* avc_intra_source =
    "mirror/x264 encoder/encoder.c @c24e06c2e184345ceb33eb20a15d1024d9fd3497; "
    "bbc/bmx src/mxf_helper/AVCIMXFDescriptorHelper.cpp @278a9027580ea5f4a27d5d5040d5dc208c6ef538";
constexpr const char* xavc_source = "mirror/x264 encoder/encoder.c @c24e06c2e184345ceb33eb20a15d1024d9fd3497";
constexpr const char* d10_source =
    "bbc/bmx src/mxf_helper/D10MXFDescriptorHelper.cpp @278a9027580ea5f4a27d5d5040d5dc208c6ef538";
constexpr const char* raw_source =
    "FFmpeg/FFmpeg libavcodec/raw.c @f8c62e32b2618d76f26b7536f9a177db2bda7e35; "
    "mkver/FFmpeg libavcodec/rawenc.c @234f6445633e1de4aac778c84fcf21d787b86bdd";
constexpr const char* gstreamer_source =
    "GStreamer/gstreamer subprojects/gst-plugins-base/gst-libs/gst/video/video-info.c "
    "@01e127fb98db8a0a334e2cc1461681d8af8db657";
constexpr const char* dpx_source = "mkver/FFmpeg libavcodec/dpxenc.c @ad2ef312608025d9567ce1ae52dd3da960461599";
constexpr const char* prores_source =
    "nschlia/ffmpegfs src/ffmpeg_transcoder.cc @5c8d89f1501145bbf6e9ad0d27868552a5ba6e66, table m_prores_bitrate "
    "(Apple's ProRes white paper's target rates, as RED's V-RAPTOR [X] guide prints them at 4096x2160)";
constexpr const char* arriraw_source =
    "ARRI, \"Working with ARRIRAW - XR Module\" (ALEXA XT), its table of formats, frame rates and frame sizes";
constexpr const char* xavc_s_source =
    "Sony Help Guide cam/1720, \"bit-rates and recording pixels\", "
    "https://helpguide.sony.net/cam/1720/v1/zh-tw/contents/TP0002928468.html";
constexpr const char* avchd_source =
    "Sony HXR-NX3 Operating Guide, p. 116, bit rate (movie and audio) of each recording mode";
constexpr const char* xdcam_ex_source = "Sony PMW-EX1R Operating Instructions, p. 44, \"Selecting the Video Format\"";
constexpr const char* canon_xf_source =
    "Canon Digital Learning Center, \"On Set Data Management with the EOS C300\" (2011)";

constexpr const char* progressive = "progressive";
// This word decides behaviour as well as being printed: interlaced_fixed compares a row's scan
// with it. A fixed-size row worded differently would accept 50, 59.94 and 60 as frame rates
// instead of refusing them as field rates.
constexpr const char* interlaced = "interlaced";

using F = CodecFamily;
using S = CodecFormats;

// Zero by zero is the marker for "no particular raster". It cannot collide with a request, because
// in_range demands at least one pixel on each side.
constexpr Raster any_raster{0, 0};

// Each family's row, named by what it holds.
constexpr Codec dnxhd(const char* name, const char* alias, Raster raster, const char* scan, std::uint32_t frame_bytes) {
    return {name, {alias, nullptr}, F::dnxhd, FixedFrame{raster, scan, frame_bytes}, dnx_source};
}
constexpr Codec dnxhr(const char* name, std::uint32_t bytes_per_macroblock_x255) {
    // The size per macroblock is kept multiplied by 255 because it is not whole: 28672 / 255 is
    // about 112.44. dnxhr_frame_bytes divides after multiplying by the macroblock count, so the
    // fraction is not lost early.
    return {name, {nullptr, nullptr}, F::dnxhr, MacroblockSize{bytes_per_macroblock_x255}, dnx_source};
}
constexpr Codec avc_intra(const char* name, const char* alias, S set) {
    // The row carries a set and no sizes; those are the rows of codec_format_table with the same
    // set. A new set therefore needs rows there, or the codec is defined at no raster at all.
    return {name, {alias, nullptr}, F::avc_intra, FormatRows{set}, avc_intra_source};
}
constexpr Codec xavc_intra(const char* name, const char* alias, S set) {
    return {name, {alias, nullptr}, F::xavc_intra, FormatRows{set}, xavc_source};
}
constexpr Codec d10(const char* name, const char* alias, const char* alias2, S set) {
    return {name, {alias, alias2}, F::d10, FormatRows{set}, d10_source};
}
constexpr Codec uncompressed(const char* name, const char* alias, LinePacking packing, const char* source) {
    return {name, {alias, nullptr}, F::uncompressed, packing, source};
}
constexpr Codec prores(const char* name, const char* alias, const char* fourcc, std::uint32_t flavour) {
    // The sixth initialiser, the FourCC, is filled by this helper alone; the other rows leave that
    // member at its default. The flavour is an index into the megabits column of prores_targets,
    // from 0 to 5.
    return {name, {alias, nullptr}, F::prores, AppleTarget{flavour}, prores_source, fourcc};
}
constexpr Codec arriraw(const char* name, Raster mode, float least_fps, float most_fps, const char* fps_text) {
    // The bounds are checked as floats while fps_text is what gets printed, so the two must be
    // changed together. A row with a real mode raster needs a non-null text, since
    // codec_defined_at joins it to a string; with any_raster the bounds and the text are not read.
    return {name, {nullptr, nullptr}, F::arriraw, PhotositePacking{12, mode, least_fps, most_fps, fps_text},
            arriraw_source};
}
// A camera format: its maker's Mbit/s, what kind of figure, whether it covers the sound, where it is defined.
constexpr Codec camera(const char* name, const char* alias, F family, std::uint32_t megabits, RateKind kind,
                       bool with_sound, Raster raster, Raster second_raster, CameraRates rates, const char* source) {
    // A format with a single raster passes any_raster as the second. A raster given as the second
    // while the first is any_raster would have no effect, because maker_raster looks at the first
    // one before anything else.
    return {name, {alias, nullptr}, family, MakerRate{megabits, kind, with_sound, {raster, second_raster}, rates},
            source};
}
// Named values for camera's with_sound argument. The choice reaches the user through
// codec_covers_sound and through the wording of maker_basis.
constexpr bool picture_and_sound = true;
constexpr bool picture_alone = false;

// A packing's line: groups of pixels and their bytes, with what a format adds.
constexpr LinePacking groups(std::uint32_t pixels, std::uint32_t bytes) { return {pixels, bytes, 1, 0, false}; }
// With groups of one pixel the width needs no rounding, so a line is simply width times bytes
// before any padding.
constexpr LinePacking per_pixel(std::uint32_t bytes) { return groups(1, bytes); }
// This and the next two helpers take the packing by value and return the changed copy, which lets
// them nest inside a constant table row. Each sets a different member, so the nesting order makes
// no difference.
constexpr LinePacking even_widths(LinePacking p) {
    p.even_width = true;
    return p;
}
constexpr LinePacking lines_to_multiple_of(std::uint32_t bytes, LinePacking p) {
    // Must be at least 1, because line_frame_bytes divides by it. The value 1 that groups starts
    // with means no padding.
    p.line_multiple = bytes;
    return p;
}
constexpr LinePacking after_header(std::uint32_t bytes, LinePacking p) {
    // Counted once per frame, outside the height times line product.
    p.header = bytes;
    return p;
}

// DNxHD: FFmpeg's compression IDs (bmx gives the same sizes; ID 1260, where the two differ, is left
// out), named by Avid's profile, raster and scan, with the trade number as an alias: the rate in
// Mbit/s at 29.97 fps for 1080 lines, 59.94 for 720p, 23.976 for LB. DNxHR: each profile's bytes per
// macroblock times 255. ProRes: its column of Apple's target table (4444 and 4444 XQ without alpha),
// with its FourCC.
constexpr Codec codec_table[] = {
    dnxhd("DNxHD HQX 1080p", "DNxHD 220x 1080p", {1920, 1080}, progressive, 917504),   // 1235
    dnxhd("DNxHD HQX 1080i", "DNxHD 220x 1080i", {1920, 1080}, interlaced, 917504),    // 1241
    dnxhd("DNxHD HQX 720p", "DNxHD 220x 720p", {1280, 720}, progressive, 458752),      // 1250
    dnxhd("DNxHD HQ 1080p", "DNxHD 220 1080p", {1920, 1080}, progressive, 917504),     // 1238
    dnxhd("DNxHD HQ 1080i", "DNxHD 220 1080i", {1920, 1080}, interlaced, 917504),      // 1243
    dnxhd("DNxHD HQ 720p", "DNxHD 220 720p", {1280, 720}, progressive, 458752),        // 1251
    dnxhd("DNxHD HQ TR 1080i", nullptr, {1440, 1080}, interlaced, 606208),             // 1244, thin raster
    dnxhd("DNxHD SQ 1080p", "DNxHD 145 1080p", {1920, 1080}, progressive, 606208),     // 1237
    dnxhd("DNxHD SQ 1080i", "DNxHD 145 1080i", {1920, 1080}, interlaced, 606208),      // 1242
    dnxhd("DNxHD SQ 720p", "DNxHD 145 720p", {1280, 720}, progressive, 303104),        // 1252
    dnxhd("DNxHD SQ TR 1080p", nullptr, {1440, 1080}, progressive, 417792),            // 1259, thin raster
    dnxhd("DNxHD SQ TR 720p", nullptr, {960, 720}, progressive, 212992),               // 1258, thin raster
    dnxhd("DNxHD LB 1080p", "DNxHD 36 1080p", {1920, 1080}, progressive, 188416),      // 1253
    dnxhd("DNxHD 444 1080p", nullptr, {1920, 1080}, progressive, 1835008),             // 1256
    dnxhr("DNxHR LB", 5888),
    dnxhr("DNxHR SQ", 18944),
    dnxhr("DNxHR HQ", 28672),
    dnxhr("DNxHR HQX", 28672),
    dnxhr("DNxHR 444", 57344),
    avc_intra("AVC-Intra 50", "AVC-Intra class 50", S::avc_intra_50),
    avc_intra("AVC-Intra 100", "AVC-Intra class 100", S::avc_intra_100),
    avc_intra("AVC-Intra 200", "AVC-Intra class 200", S::avc_intra_200),
    xavc_intra("XAVC Intra class 300", "XAVC Intra 300", S::xavc_intra_300),
    xavc_intra("XAVC Intra class 480", "XAVC Intra 480", S::xavc_intra_480),
    d10("D10 30", "IMX 30", "D10 (IMX) 30", S::d10_30),
    d10("D10 40", "IMX 40", "D10 (IMX) 40", S::d10_40),
    d10("D10 50", "IMX 50", "D10 (IMX) 50", S::d10_50),
    // 50,000,000 bit/s, constant: 6,250,000 bytes per second.
    {"XDCAM HD422 50", {"XDCAM HD422", nullptr}, F::xdcam_hd422,
     ConstantStream{{1920, 1080}, "interlaced or progressive", 6250000},
     "bbc/bmx src/as10/as10_shims.h @278a9027580ea5f4a27d5d5040d5dc208c6ef538"},
    uncompressed("v210", nullptr, even_widths(groups(48, 128)),
                 "FFmpeg/FFmpeg libavcodec/v210enc.c @860750179c8cd5f74b92da5c73141bd83aff0aff"),
    uncompressed("2vuy", "UYVY", even_widths(groups(2, 4)), raw_source),
    uncompressed("10-bit packed 4:2:2", "Avid 10-bit uncompressed", even_widths(groups(2, 5)),
                 "bbc/bmx src/mxf_helper/UncCDCIMXFDescriptorHelper.cpp @278a9027580ea5f4a27d5d5040d5dc208c6ef538"),
    // FFmpeg's writer pads a line to 64 pixels; GStreamer's does not, and agrees at multiples of 64.
    uncompressed("r210", nullptr, groups(64, 256),
                 "FFmpeg/FFmpeg libavcodec/r210enc.c @0971fcf0a0821388c5258f46f73bdfbdeadd1b52"),
    // Avid's 1:1 10-bit RGB: FFmpeg writes it by r210's code, little-endian.
    uncompressed("AVrp", nullptr, groups(64, 256),
                 "FFmpeg/FFmpeg libavcodec/r210enc.c @0971fcf0a0821388c5258f46f73bdfbdeadd1b52"),
    // RGB without alpha: 3, 4 and 6 bytes a pixel (16-bit and 12-bit samples both in 16-bit words).
    uncompressed("DPX 8-bit", nullptr, after_header(1664, lines_to_multiple_of(4, per_pixel(3))), dpx_source),
    uncompressed("DPX 10-bit", nullptr, after_header(1664, per_pixel(4)), dpx_source),
    uncompressed("DPX 12-bit", nullptr, after_header(1664, lines_to_multiple_of(4, per_pixel(6))), dpx_source),
    uncompressed("DPX 16-bit", nullptr, after_header(1664, lines_to_multiple_of(4, per_pixel(6))), dpx_source),
    uncompressed("b48r", nullptr, per_pixel(6), raw_source),
    uncompressed("b64a", nullptr, per_pixel(8), raw_source),
    uncompressed("v216", nullptr, even_widths(lines_to_multiple_of(8, per_pixel(4))), gstreamer_source),
    prores("ProRes 422 Proxy", "ProRes Proxy", "apco", 0),
    prores("ProRes 422 LT", "ProRes LT", "apcs", 1),
    prores("ProRes 422", nullptr, "apcn", 2),
    prores("ProRes 422 HQ", "ProRes HQ", "apch", 3),
    prores("ProRes 4444", "ProRes 444", "ap4h", 4),
    prores("ProRes 4444 XQ", "ProRes XQ", "ap4x", 5),
    // ALEXA XT: any raster, and its three modes at their rasters and frame rates (16:9 above 60 fps
    // in its high-speed mode).
    arriraw("ARRIRAW", any_raster, 0, 0, nullptr),
    arriraw("ARRIRAW 16:9 2.8K", {2880, 1620}, 0.75f, 120, "0.75 to 120"),
    arriraw("ARRIRAW 4:3 2.8K", {2880, 2160}, 0.75f, 90, "0.75 to 90"),
    arriraw("ARRIRAW Open Gate", {3414, 2198}, 0.75f, 75, "0.75 to 75"),
    camera("XAVC S 4K 100M", nullptr, F::xavc_s, 100, RateKind::approximate, picture_and_sound, {3840, 2160},
           any_raster, CameraRates::xavc_s_4k, xavc_s_source),
    camera("XAVC S 4K 60M", nullptr, F::xavc_s, 60, RateKind::approximate, picture_and_sound, {3840, 2160},
           any_raster, CameraRates::xavc_s_4k, xavc_s_source),
    camera("XAVC S HD 50M", nullptr, F::xavc_s, 50, RateKind::approximate, picture_and_sound, {1920, 1080},
           any_raster, CameraRates::xavc_s_hd, xavc_s_source),
    camera("XAVC S HD 100M (high frame rate)", "XAVC S HD 100M HFR", F::xavc_s, 100, RateKind::approximate,
           picture_and_sound, {1920, 1080}, any_raster, CameraRates::xavc_s_high, xavc_s_source),
    camera("XAVC S HD 60M (high frame rate)", "XAVC S HD 60M HFR", F::xavc_s, 60, RateKind::approximate,
           picture_and_sound, {1920, 1080}, any_raster, CameraRates::xavc_s_high, xavc_s_source),
    camera("AVCHD PS", nullptr, F::avchd, 28, RateKind::maximum, picture_and_sound, {1920, 1080}, any_raster,
           CameraRates::any, avchd_source),
    camera("AVCHD FX", nullptr, F::avchd, 24, RateKind::maximum, picture_and_sound, {1920, 1080}, {1280, 720},
           CameraRates::any, avchd_source),
    camera("AVCHD FH", nullptr, F::avchd, 17, RateKind::average, picture_and_sound, {1920, 1080}, {1280, 720},
           CameraRates::any, avchd_source),
    camera("AVCHD HQ", nullptr, F::avchd, 9, RateKind::average, picture_and_sound, {1440, 1080}, {1280, 720},
           CameraRates::any, avchd_source),
    camera("AVCHD LP", nullptr, F::avchd, 5, RateKind::average, picture_and_sound, {1440, 1080}, any_raster,
           CameraRates::any, avchd_source),
    camera("XDCAM EX HQ", nullptr, F::xdcam_ex, 35, RateKind::maximum, picture_alone, any_raster, any_raster,
           CameraRates::any, xdcam_ex_source),
    camera("XDCAM EX SP", nullptr, F::xdcam_ex, 25, RateKind::constant, picture_alone, any_raster, any_raster,
           CameraRates::any, xdcam_ex_source),
    camera("Canon XF 50", "Canon XF 50 Mbit/s 4:2:2", F::canon_xf, 50, RateKind::constant, picture_alone, any_raster,
           any_raster, CameraRates::any, canon_xf_source),
};

// Sizes by class, coded raster and frame rate. 1080 lines are 1920 or 2048 wide, 2160 lines 3840 or
// 4096, and D10's 525-line standard has 486 or 480 picture lines. The 720p rows of AVC-Intra 200 at
// 23.976, 25 and 29.97 fps are bmx's alone; x264 and bmx agree on every other AVC-Intra row.
constexpr CodecFormat codec_format_table[] = {
    {S::avc_intra_50, 960, 720, "p", 23.976f, "23.976", 116736},
    {S::avc_intra_50, 960, 720, "p", 25, "25", 140800},
    {S::avc_intra_50, 960, 720, "p", 29.97f, "29.97", 116736},
    {S::avc_intra_50, 960, 720, "p", 50, "50", 140800},
    {S::avc_intra_50, 960, 720, "p", 59.94f, "59.94", 116736},
    {S::avc_intra_50, 1440, 1080, "p", 23.976f, "23.976", 232960},
    {S::avc_intra_50, 1440, 1080, "i or p", 25, "25", 281088},
    {S::avc_intra_50, 1440, 1080, "i or p", 29.97f, "29.97", 232960},
    {S::avc_intra_50, 1440, 1080, "p", 50, "50", 281088},
    {S::avc_intra_50, 1440, 1080, "p", 59.94f, "59.94", 232960},
    {S::avc_intra_100, 1280, 720, "p", 23.976f, "23.976", 236544},
    {S::avc_intra_100, 1280, 720, "p", 25, "25", 284672},
    {S::avc_intra_100, 1280, 720, "p", 29.97f, "29.97", 236544},
    {S::avc_intra_100, 1280, 720, "p", 50, "50", 284672},
    {S::avc_intra_100, 1280, 720, "p", 59.94f, "59.94", 236544},
    {S::avc_intra_100, 1920, 1080, "p", 23.976f, "23.976", 472576},
    {S::avc_intra_100, 1920, 1080, "i or p", 25, "25", 568832},
    {S::avc_intra_100, 1920, 1080, "i or p", 29.97f, "29.97", 472576},
    {S::avc_intra_100, 1920, 1080, "p", 50, "50", 568832},
    {S::avc_intra_100, 1920, 1080, "p", 59.94f, "59.94", 472576},
    {S::avc_intra_100, 2048, 1080, "p", 23.976f, "23.976", 472576},
    {S::avc_intra_100, 2048, 1080, "i or p", 25, "25", 568832},
    {S::avc_intra_100, 2048, 1080, "i or p", 29.97f, "29.97", 472576},
    {S::avc_intra_100, 2048, 1080, "p", 50, "50", 568832},
    {S::avc_intra_100, 2048, 1080, "p", 59.94f, "59.94", 472576},
    {S::avc_intra_200, 1280, 720, "p", 23.976f, "23.976", 476672},
    {S::avc_intra_200, 1280, 720, "p", 25, "25", 572416},
    {S::avc_intra_200, 1280, 720, "p", 29.97f, "29.97", 476672},
    {S::avc_intra_200, 1280, 720, "p", 50, "50", 572416},
    {S::avc_intra_200, 1280, 720, "p", 59.94f, "59.94", 476672},
    {S::avc_intra_200, 1920, 1080, "p", 23.976f, "23.976", 952832},
    {S::avc_intra_200, 1920, 1080, "i or p", 25, "25", 1144320},
    {S::avc_intra_200, 1920, 1080, "i or p", 29.97f, "29.97", 952832},
    {S::avc_intra_200, 1920, 1080, "p", 50, "50", 1144320},
    {S::avc_intra_200, 1920, 1080, "p", 59.94f, "59.94", 952832},
    {S::avc_intra_200, 2048, 1080, "p", 23.976f, "23.976", 952832},
    {S::avc_intra_200, 2048, 1080, "i or p", 25, "25", 1144320},
    {S::avc_intra_200, 2048, 1080, "i or p", 29.97f, "29.97", 952832},
    {S::avc_intra_200, 2048, 1080, "p", 50, "50", 1144320},
    {S::avc_intra_200, 2048, 1080, "p", 59.94f, "59.94", 952832},
    {S::xavc_intra_300, 3840, 2160, "p", 23.976f, "23.976", 1260032},
    {S::xavc_intra_300, 3840, 2160, "p", 25, "25", 1260032},
    {S::xavc_intra_300, 3840, 2160, "p", 29.97f, "29.97", 1260032},
    {S::xavc_intra_300, 3840, 2160, "p", 50, "50", 1260032},
    {S::xavc_intra_300, 3840, 2160, "p", 59.94f, "59.94", 1260032},
    {S::xavc_intra_300, 4096, 2160, "p", 23.976f, "23.976", 1260032},
    {S::xavc_intra_300, 4096, 2160, "p", 25, "25", 1260032},
    {S::xavc_intra_300, 4096, 2160, "p", 29.97f, "29.97", 1260032},
    {S::xavc_intra_300, 4096, 2160, "p", 50, "50", 1260032},
    {S::xavc_intra_300, 4096, 2160, "p", 59.94f, "59.94", 1260032},
    {S::xavc_intra_480, 3840, 2160, "p", 23.976f, "23.976", 2009600},
    {S::xavc_intra_480, 3840, 2160, "p", 25, "25", 2009600},
    {S::xavc_intra_480, 3840, 2160, "p", 29.97f, "29.97", 2009600},
    {S::xavc_intra_480, 3840, 2160, "p", 50, "50", 2009600},
    {S::xavc_intra_480, 3840, 2160, "p", 59.94f, "59.94", 2009600},
    {S::xavc_intra_480, 4096, 2160, "p", 23.976f, "23.976", 2009600},
    {S::xavc_intra_480, 4096, 2160, "p", 25, "25", 2009600},
    {S::xavc_intra_480, 4096, 2160, "p", 29.97f, "29.97", 2009600},
    {S::xavc_intra_480, 4096, 2160, "p", 50, "50", 2009600},
    {S::xavc_intra_480, 4096, 2160, "p", 59.94f, "59.94", 2009600},
    {S::d10_30, 720, 480, "i", 29.97f, "29.97", 125125},
    {S::d10_30, 720, 486, "i", 29.97f, "29.97", 125125},
    {S::d10_30, 720, 576, "i", 25, "25", 150000},
    {S::d10_40, 720, 480, "i", 29.97f, "29.97", 166833},
    {S::d10_40, 720, 486, "i", 29.97f, "29.97", 166833},
    {S::d10_40, 720, 576, "i", 25, "25", 200000},
    {S::d10_50, 720, 480, "i", 29.97f, "29.97", 208541},
    {S::d10_50, 720, 486, "i", 29.97f, "29.97", 208541},
    {S::d10_50, 720, 576, "i", 25, "25", 250000},
};

// Apple's target rates in Mbit/s at each frame size and whole frame rate it lists, one column per flavour
// (Proxy, LT, 422, HQ, 4444 and 4444 XQ, the last two without alpha). The interlaced rows are the same
// frames at the same rates, and are left out.
struct ProResTarget {
    Raster raster;
    // A whole rate also serves the fractional rates near it: a request at 23.976 takes the row for
    // 24.
    std::uint32_t frame_rate;
    // Indexed by AppleTarget::flavour without a bounds check, so the column order has to match the
    // flavour numbers in the prores rows of codec_table.
    std::uint32_t megabits[6];
};
// Within one frame size the rates must ascend, because prores_target steps from each row to the
// next by comparing with their midpoint. The sizes themselves may stand in any order, as the
// nearest one is found by a full search.
constexpr ProResTarget prores_targets[] = {
{{720, 486}, 24, {10, 23, 34, 50, 75, 113}},
    {{720, 486}, 30, {12, 29, 42, 63, 94, 141}},
    {{720, 576}, 25, {12, 28, 41, 61, 92, 138}},
    {{960, 720}, 24, {15, 35, 50, 75, 113, 170}},
    {{960, 720}, 25, {16, 36, 52, 79, 118, 177}},
    {{960, 720}, 30, {19, 44, 63, 94, 141, 212}},
    {{960, 720}, 50, {32, 73, 105, 157, 236, 354}},
    {{960, 720}, 60, {38, 87, 126, 189, 283, 424}},
    {{1280, 720}, 24, {18, 41, 59, 88, 132, 198}},
    {{1280, 720}, 25, {19, 42, 61, 92, 138, 206}},
    {{1280, 720}, 30, {23, 51, 73, 110, 165, 247}},
    {{1280, 720}, 50, {38, 84, 122, 184, 275, 413}},
    {{1280, 720}, 60, {45, 101, 147, 220, 330, 495}},
    {{1280, 1080}, 24, {31, 70, 101, 151, 226, 339}},
    {{1280, 1080}, 30, {38, 87, 126, 189, 283, 424}},
    {{1440, 1080}, 24, {31, 70, 101, 151, 226, 339}},
    {{1440, 1080}, 25, {32, 73, 105, 157, 236, 354}},
    {{1440, 1080}, 30, {38, 87, 126, 189, 283, 424}},
    {{1920, 1080}, 24, {36, 82, 117, 176, 264, 396}},
    {{1920, 1080}, 25, {38, 85, 122, 184, 275, 413}},
    {{1920, 1080}, 30, {45, 102, 147, 220, 330, 495}},
    {{1920, 1080}, 50, {76, 170, 245, 367, 551, 826}},
    {{1920, 1080}, 60, {91, 204, 293, 440, 660, 990}},
    {{2048, 1080}, 24, {41, 93, 134, 201, 302, 453}},
    {{2048, 1080}, 25, {43, 97, 140, 210, 315, 472}},
    {{2048, 1080}, 30, {52, 116, 168, 251, 377, 566}},
    {{2048, 1080}, 50, {86, 194, 280, 419, 629, 944}},
    {{2048, 1080}, 60, {103, 232, 335, 503, 754, 1131}},
    {{2048, 1556}, 24, {56, 126, 181, 272, 407, 611}},
    {{2048, 1556}, 25, {58, 131, 189, 283, 425, 637}},
    {{2048, 1556}, 30, {70, 157, 226, 340, 509, 764}},
    {{2048, 1556}, 50, {117, 262, 377, 567, 850, 1275}},
    {{2048, 1556}, 60, {140, 314, 452, 679, 1019, 1528}},
    {{3840, 2160}, 24, {145, 328, 471, 707, 1061, 1591}},
    {{3840, 2160}, 25, {151, 342, 492, 737, 1106, 1659}},
    {{3840, 2160}, 30, {182, 410, 589, 884, 1326, 1989}},
    {{3840, 2160}, 50, {303, 684, 983, 1475, 2212, 3318}},
    {{3840, 2160}, 60, {363, 821, 1178, 1768, 2652, 3977}},
    {{4096, 2160}, 24, {155, 350, 503, 754, 1131, 1697}},
    {{4096, 2160}, 25, {162, 365, 524, 786, 1180, 1769}},
    {{4096, 2160}, 30, {194, 437, 629, 943, 1414, 2121}},
    {{4096, 2160}, 50, {323, 730, 1049, 1573, 2359, 3539}},
    {{4096, 2160}, 60, {388, 875, 1257, 1886, 2828, 4242}},
    {{5120, 2700}, 24, {243, 547, 786, 1178, 1768, 2652}},
    {{5120, 2700}, 25, {253, 570, 819, 1229, 1843, 2765}},
    {{5120, 2700}, 30, {304, 684, 982, 1473, 2210, 3314}},
    {{5120, 2700}, 50, {507, 1140, 1638, 2458, 3686, 5530}},
    {{5120, 2700}, 60, {608, 1367, 1964, 2946, 4419, 6629}},
    {{6144, 3240}, 24, {350, 788, 1131, 1697, 2545, 3818}},
    {{6144, 3240}, 25, {365, 821, 1180, 1769, 2654, 3981}},
    {{6144, 3240}, 30, {437, 985, 1414, 2121, 3182, 4772}},
    {{6144, 3240}, 50, {730, 1643, 2359, 3539, 5308, 7962}},
    {{6144, 3240}, 60, {875, 1969, 2828, 4242, 6364, 9545}},
    {{8192, 4320}, 24, {622, 1400, 2011, 3017, 4525, 6788}},
    {{8192, 4320}, 25, {649, 1460, 2097, 3146, 4719, 7078}},
    {{8192, 4320}, 30, {778, 1750, 2514, 3771, 5657, 8485}},
    {{8192, 4320}, 50, {1298, 2920, 4194, 6291, 9437, 14156}},
    {{8192, 4320}, 60, {1556, 3500, 5028, 7542, 11313, 16970}},
};

// The frame rates of the cameras' modes: the maker's 24p, 30p and 60p are recorded at 23.976, 29.97
// and 59.94 fps in the 60 Hz regions and at the whole rates elsewhere, so both are defined.
struct CameraRate {
    CameraRates set;
    // Matched by exact float equality: 29.97f is found, while a neighbouring value such as
    // 29.97003f is not.
    float frame_rate;
    // The printed form of the rate, kept beside the float so that listings show 23.976 rather than
    // the float's full expansion.
    const char* text;
};
// CameraRates::any has no rows here on purpose of the lookups: codec_defined_at and codec_limits
// read an empty list as "any frame rate". Adding a row for it would turn that into a restriction
// in both, while camera_rate would still accept everything.
constexpr CameraRate camera_rates[] = {
    {CameraRates::xavc_s_4k, 23.976f, "23.976"}, {CameraRates::xavc_s_4k, 24, "24"},
    {CameraRates::xavc_s_4k, 25, "25"},          {CameraRates::xavc_s_4k, 29.97f, "29.97"},
    {CameraRates::xavc_s_4k, 30, "30"},          {CameraRates::xavc_s_hd, 23.976f, "23.976"},
    {CameraRates::xavc_s_hd, 24, "24"},          {CameraRates::xavc_s_hd, 25, "25"},
    {CameraRates::xavc_s_hd, 29.97f, "29.97"},   {CameraRates::xavc_s_hd, 30, "30"},
    {CameraRates::xavc_s_hd, 50, "50"},          {CameraRates::xavc_s_hd, 59.94f, "59.94"},
    {CameraRates::xavc_s_hd, 60, "60"},          {CameraRates::xavc_s_high, 100, "100"},
    {CameraRates::xavc_s_high, 119.88f, "119.88"}, {CameraRates::xavc_s_high, 120, "120"},
};

}  // namespace

const char* family_name(CodecFamily family) {
    // There is no default case, so compilers that check switches over enums can report a family
    // added without a name.
    switch (family) {
    case F::dnxhd: return "DNxHD";
    case F::dnxhr: return "DNxHR";
    case F::avc_intra: return "AVC-Intra";
    case F::xavc_intra: return "XAVC Intra";
    case F::d10: return "D10";
    case F::xdcam_hd422: return "XDCAM HD422";
    case F::uncompressed: return "Uncompressed";
    case F::prores: return "ProRes";
    case F::arriraw: return "ARRIRAW";
    case F::xavc_s: return "XAVC S";
    case F::avchd: return "AVCHD";
    case F::xdcam_ex: return "XDCAM EX";
    // The last family leaves the switch so that the function ends in a return on every path. A
    // value without its own case would get this name too.
    case F::canon_xf: break;
    }
    return "Canon XF";
}

std::size_t codec_count() { return std::size(codec_table); }
// The index is not checked and must be below codec_count(). The reference points into a constant
// table, so it stays valid for the whole run.
const Codec& codec_at(std::size_t index) { return codec_table[index]; }
std::size_t codec_format_count() { return std::size(codec_format_table); }
// The same rule holds here: the index must be below codec_format_count().
const CodecFormat& codec_format_at(std::size_t index) { return codec_format_table[index]; }

// Exact means that the bytes follow from a fixed size, a formula or a constant rate. Apple's
// targets never count, and a maker's rate counts when its kind is constant: XDCAM EX SP is exact,
// AVCHD FH, an average, is not.
bool codec_is_exact(const Codec& c) {
    if (std::holds_alternative<AppleTarget>(c.rule)) return false;
    const auto* maker = std::get_if<MakerRate>(&c.rule);
    return maker == nullptr || maker->kind == RateKind::constant;
}

// True for the camera rows declared with picture_and_sound, such as XAVC S and AVCHD. For these
// the video rate already contains the audio, so adding an audio rate would count it twice.
bool codec_covers_sound(const Codec& c) {
    const auto* maker = std::get_if<MakerRate>(&c.rule);
    return maker != nullptr && maker->with_sound;
}

// Answers for photosite modes alone. A DNxHD row also has one raster, but gets any_raster here, as
// does ARRIRAW without a mode; codec_limits is the place that reports every rule's rasters.
Raster codec_mode_raster(const Codec& c) {
    const auto* packing = std::get_if<PhotositePacking>(&c.rule);
    return packing != nullptr ? packing->mode : any_raster;
}

namespace {

// One function object of several lambdas, for std::visit.
template <typename... Ts>
struct overloaded : Ts... {
    using Ts::operator()...;
};
// Lets the braces in overloaded{...} deduce the lambda types. C++17 does not deduce them for an
// aggregate without this guide.
template <typename... Ts>
overloaded(Ts...) -> overloaded<Ts...>;

// b must not be zero, and a + b - 1 must fit in 64 bits. For 1080 lines in blocks of 16 this is
// 1095 / 16 = 68, so the part block at the bottom counts as a whole one.
std::uint64_t ceil_div(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// a / b to the nearest whole number, halves up, without forming 2a.
std::uint64_t nearest_div(std::uint64_t a, std::uint64_t b) { return a / b + (a % b >= b - a % b ? 1 : 0); }

// Each side is rounded up on its own before multiplying: 1920x1080 gives 120 x 68 = 8160
// macroblocks.
std::uint64_t macroblocks(Raster r) { return ceil_div(r.width, 16) * ceil_div(r.height, 16); }

// Widening one side makes the product 64-bit, which the larger products built on it, such as the
// numerator in prores_frame_bytes, rely on.
std::uint64_t pixels(Raster r) { return std::uint64_t{r.width} * r.height; }

bool same(Raster a, Raster b) { return a.width == b.width && a.height == b.height; }

bool is_any(Raster r) { return r.width == 0 && r.height == 0; }

// The row of Apple's table a raster and frame rate take: the frame size itself where listed, else
// the listed size nearest in pixels (the larger at a tie); then of that size's rates the nearest to
// the frame rate (the higher at a tie), decided against the midpoints, which are exact floats.
struct TargetPick {
    // Points into the constant table and is not null after prores_target, since the chosen size
    // always comes from a row of it.
    const ProResTarget* row;
    bool size_listed;
    // True when the request equals the whole rate exactly. At 23.976 the row for 24 is used and
    // this is false, which makes plain_basis explain the substitution.
    bool rate_listed;
};
TargetPick prores_target(Raster r, float frame_rate) {
    const std::uint64_t wanted = pixels(r);
    Raster size = prores_targets[0].raster;
    bool listed = false;
    // Starting from the largest 64-bit value makes the first size win its comparison, so the
    // initial value of size never survives by accident.
    std::uint64_t best = ~std::uint64_t{0};
    for (const ProResTarget& t : prores_targets) {
        // An exact size beats whatever the search has gathered and ends it, so a different shape
        // with the same pixel count cannot take its place.
        if (same(t.raster, r)) {
            size = r;
            listed = true;
            break;
        }
        const std::uint64_t p = pixels(t.raster);
        // The values are unsigned, so the smaller is taken from the larger to avoid wrapping. For
        // 1998x1080 the distance to 1920x1080 is 84240 pixels and to 2048x1080 it is 54000, so
        // 2048x1080 is chosen.
        const std::uint64_t distance = p > wanted ? p - wanted : wanted - p;
        if (distance < best || (distance == best && p > pixels(size))) {
            best = distance;
            size = t.raster;
        }
    }
    const ProResTarget* pick = nullptr;
    for (const ProResTarget& t : prores_targets) {
        if (!same(t.raster, size)) continue;
        // Moves on to the higher rate unless the request lies below the midpoint, which sends a
        // tie upwards. At 27.5 fps with 1920x1080 the pick goes 24, then 25 (midpoint 24.5), then
        // 30 (27.5 is not below 27.5), and stays there because 27.5 is below 40.
        if (pick != nullptr && !(frame_rate < static_cast<float>(pick->frame_rate + t.frame_rate) / 2)) pick = &t;
        // Takes the size's first row without a comparison, so a request below its lowest rate
        // still gets a row.
        if (pick == nullptr) pick = &t;
    }
    return {pick, listed, frame_rate == static_cast<float>(pick->frame_rate)};
}

// M Mbit/s at f fps is M x 125000 / f bytes a frame at the listed size; scaled by the pixels, to the
// nearest byte (halves up), in integers: M x 125000 x pixels / (f x listed pixels). At most
// 16970 x 125000 x 65535^2, within 64 bits.
std::uint64_t prores_frame_bytes(const AppleTarget& a, Raster r, float frame_rate) {
    const TargetPick pick = prores_target(r, frame_rate);
    const std::uint64_t numerator = std::uint64_t{pick.row->megabits[a.flavour]} * 125000u * pixels(r);
    // Divides by the listed rate and not by the request's, which keeps the listed bits per frame.
    // ProRes 422 HQ at 1920x1080 and 23.976 fps takes the row for 24: 176 x 125000 / 24 is
    // 916666.67, so 916667 bytes, and codec_video_rate later multiplies that by 23.976.
    return nearest_div(numerator, std::uint64_t{pick.row->frame_rate} * pixels(pick.row->raster));
}

std::uint64_t dnxhr_frame_bytes(std::uint64_t numerator, Raster r) {
    // Multiplying first and dividing last means one floor for the whole frame instead of one per
    // macroblock. DNxHR HQX at 2048x1080 has 128 x 68 = 8704 macroblocks, and 8704 x 28672 / 255
    // gives 978670.
    std::uint64_t size = macroblocks(r) * numerator / 255;
    // Adding half a step before the integer division rounds to the nearest multiple of 4096,
    // halves up: 978670 becomes 239 x 4096 = 978944.
    size = (size + 2048) / 4096 * 4096;
    // The floor is applied after the rounding, which can go down to 4096 or even 0 for a small
    // picture. With 128 macroblocks DNxHR LB comes to 2955, rounds to 4096 and is raised to 8192.
    return size < 8192 ? 8192 : size;
}

std::uint64_t line_frame_bytes(const LinePacking& p, Raster r) {
    // A part group at the end of a line takes a full group's bytes. v210 at 1280 pixels needs 27
    // groups of 48, so 27 x 128 = 3456 bytes a line.
    std::uint64_t line = ceil_div(r.width, p.pixels_per_group) * p.bytes_per_group;
    // The padding works on the bytes of a finished line, so it has to follow the grouping. DPX
    // 8-bit at 1998 pixels has 5994 bytes a line, padded to 5996.
    line = ceil_div(line, p.line_multiple) * p.line_multiple;
    return p.header + r.height * line;
}

// Checked before a rule is applied, so the formulas can take both sides as non-zero and within the
// limit that their 64-bit products allow for.
bool in_range(Raster r) { return r.width >= 1 && r.height >= 1 && r.width <= largest_codec_side && r.height <= largest_codec_side; }

// The flags are defined and per_second. With the second one false, codec_video_rate multiplies the
// bytes by the frame rate.
CodecFigure per_frame(std::uint64_t bytes) { return {true, false, bytes}; }

std::string side_limit() { return raster_text({largest_codec_side, largest_codec_side}); }

bool camera_rate(CameraRates set, float frame_rate) {
    // Must come before the search, because this set has no rows and the loop would refuse every
    // rate.
    if (set == CameraRates::any) return true;
    for (const CameraRate& c : camera_rates)
        if (c.set == set && c.frame_rate == frame_rate) return true;
    return false;
}

// The marker means two things by position: as the first raster it accepts every raster, as the
// second it means that there is no second one.
bool maker_raster(const MakerRate& m, Raster r) {
    if (is_any(m.rasters[0])) return true;
    return same(r, m.rasters[0]) || (!is_any(m.rasters[1]) && same(r, m.rasters[1]));
}

// Flavours 4 and 5 are the ProRes 4444 and 4444 XQ rows, whose target columns leave alpha out.
const char* flavour_note(const AppleTarget& a) { return a.flavour >= 4 ? " (without alpha)" : ""; }

// The words are used in the middle of sentences and also returned alone by codec_figure_word, so
// they stay lower case and free of punctuation.
const char* kind_word(RateKind kind) {
    switch (kind) {
    case RateKind::approximate: return "approximate";
    case RateKind::maximum: return "maximum";
    case RateKind::average: return "average";
    case RateKind::constant: break;
    }
    return "constant";
}

// "the maker's maximum of 28 Mbit/s for AVCHD PS, picture and sound together, so the sound is in the
// video rate; a plan from it is an upper bound".
std::string maker_basis(const Codec& c, const MakerRate& m) {
    // A maximum or an average needs "of" to read well, as in "the maker's average of 17 Mbit/s",
    // while the other kinds stand directly before the number: "the maker's constant 25 Mbit/s".
    std::string out = std::string("the maker's ") + kind_word(m.kind) +
                      (m.kind == RateKind::maximum || m.kind == RateKind::average ? " of " : " ") +
                      std::to_string(m.megabits_per_second) + " Mbit/s for " + c.name;
    out += m.with_sound ? ", picture and sound together, so the sound is in the video rate"
                        : ", the picture; the maker does not say that sound is in it, and the audio is added";
    // The two kinds say opposite things to somebody planning storage: a maximum cannot be exceeded
    // by the plan's figure, an average can. Approximate and constant rates get no such sentence.
    if (m.kind == RateKind::maximum) out += "; a plan from it is an upper bound";
    if (m.kind == RateKind::average) out += "; a plan from it is no upper bound: a recording may take more";
    return out;
}

// An interlaced format's field rates, each twice a frame rate it records.
struct FieldRate {
    // Compared with a request by exact equality in field_rate_of, so it must be the same float as
    // the one a request for that rate carries.
    float fields;
    // Used to look the format up again at its true frame rate when a request named fields.
    float frames;
    const char* fields_text;
    const char* frames_text;
};
constexpr FieldRate field_rates[] = {
    {50, 25, "50", "25"},
    {59.94f, 29.97f, "59.94", "29.97"},
    {60, 30, "60", "30"},
};

// True for fixed-size rows alone. Formats kept in codec_format_table mark their scan row by row,
// and interlaced_at deals with those.
bool interlaced_fixed(const Codec& c) {
    const auto* f = std::get_if<FixedFrame>(&c.rule);
    // The string_view makes this a comparison of characters; two plain pointers would be compared
    // by address.
    return f != nullptr && std::string_view(f->scan) == interlaced;
}

// Gives null for a rate that is not a field rate: 50 finds the row with 25 frames, while 25 itself
// finds nothing. Callers must test the result.
const FieldRate* field_rate_of(float frame_rate) {
    for (const FieldRate& f : field_rates)
        if (f.fields == frame_rate) return &f;
    return nullptr;
}

// Says whether the raster could be right at some frame rate, which is the raster half of the
// conditions in codec_figure. If one of the two changes without the other, codec_refusal blames
// the wrong part of a request.
bool raster_defined(const Codec& c, Raster r) {
    if (!in_range(r)) return false;
    return std::visit(
        overloaded{
            [r](const FixedFrame& f) { return same(r, f.raster); },
            [r](const ConstantStream& s) { return same(r, s.raster); },
            [r](const FormatRows& rows) {
                // The frame rate is left out of the match on purpose of the question asked: D10 30
                // knows 720x576 even when the request is for 29.97 fps.
                for (const CodecFormat& f : codec_format_table)
                    if (f.set == rows.set && same(r, {f.width, f.height})) return true;
                return false;
            },
            [r](const MacroblockSize&) { return r.width >= dnxhr_least_width && r.height >= dnxhr_least_height; },
            [r](const LinePacking& p) { return !p.even_width || r.width % 2 == 0; },
            [](const AppleTarget&) { return true; },
            [r](const PhotositePacking& p) { return is_any(p.mode) || same(r, p.mode); },
            [r](const MakerRate& m) { return maker_raster(m, r); },
        },
        c.rule);
}

// Whether the codec records interlaced pictures at a raster and frame rate it defines.
bool interlaced_at(const Codec& c, Raster r, float frame_rate) {
    // A fixed interlaced row is accepted without looking at the raster or the rate, so the caller
    // must have established the raster first, as codec_refusal does.
    if (interlaced_fixed(c)) return true;
    const auto* rows = std::get_if<FormatRows>(&c.rule);
    if (rows == nullptr) return false;
    // The letter i is searched for in the scan, so "i" and "i or p" both count and "p" does not.
    // AVC-Intra 100 at 1920x1080 qualifies at 25 fps but not at 23.976.
    for (const CodecFormat& f : codec_format_table)
        if (f.set == rows->set && same(r, {f.width, f.height}) && f.frame_rate == frame_rate &&
            std::string_view(f.scan).find('i') != std::string_view::npos)
            return true;
    return false;
}

// Judges the rate apart from the raster: for a codec with table rows it is enough that one of its
// rasters has this rate. A raster and a rate can thus both pass here and in raster_defined without
// forming a defined pair.
bool rate_defined(const Codec& c, float frame_rate) {
    if (const auto* rows = std::get_if<FormatRows>(&c.rule)) {
        for (const CodecFormat& f : codec_format_table)
            if (f.set == rows->set && f.frame_rate == frame_rate) return true;
        return false;
    }
    // Both ends of a mode's range are included, so ARRIRAW Open Gate takes 75 fps itself. The row
    // without a mode accepts every rate, and its zero bounds are not consulted.
    if (const auto* p = std::get_if<PhotositePacking>(&c.rule))
        return is_any(p->mode) || (frame_rate >= p->least_frame_rate && frame_rate <= p->most_frame_rate);
    if (const auto* m = std::get_if<MakerRate>(&c.rule)) return camera_rate(m->rates, frame_rate);
    // The remaining rules take any rate, except that an interlaced fixed size refuses 50, 59.94
    // and 60. Those are fields a second, and multiplying the bytes of a whole frame by them would
    // double the rate.
    return !(interlaced_fixed(c) && field_rate_of(frame_rate) != nullptr);
}

}  // namespace

std::string raster_text(Raster r) { return std::to_string(r.width) + "x" + std::to_string(r.height); }

CodecFigure codec_figure(const Codec& c, Raster r, float frame_rate) {
    // The default figure stands for "undefined". Leaving here also keeps zero or oversized sides
    // out of every formula below.
    if (!in_range(r)) return {};
    return std::visit(
        overloaded{
            [&c, r, frame_rate](const FixedFrame& f) {
                // DNxHD HQ 1080i gives 917504 bytes at 25 fps but is undefined at 50, which
                // rate_defined recognises as a field rate.
                return same(r, f.raster) && rate_defined(c, frame_rate) ? per_frame(f.frame_bytes) : CodecFigure{};
            },
            [r](const ConstantStream& s) {
                // A constant stream does not depend on the frame rate, so the figure is marked as
                // per second and the rate is not examined.
                return same(r, s.raster) ? CodecFigure{true, true, s.bytes_per_second} : CodecFigure{};
            },
            [r, frame_rate](const FormatRows& rows) {
                // Raster and rate must match in the same row. D10 30 has 720x576 at 25 and 720x480
                // at 29.97, so 720x576 at 29.97 falls through to the undefined figure.
                for (const CodecFormat& f : codec_format_table)
                    if (f.set == rows.set && same(r, {f.width, f.height}) && f.frame_rate == frame_rate)
                        return per_frame(f.bytes);
                return CodecFigure{};
            },
            [r](const MacroblockSize& m) {
                if (r.width < dnxhr_least_width || r.height < dnxhr_least_height) return CodecFigure{};
                return per_frame(dnxhr_frame_bytes(m.bytes_per_macroblock_x255, r));
            },
            [r](const LinePacking& p) {
                // An odd width is refused rather than rounded, since these packings store pixels
                // in pairs.
                if (p.even_width && r.width % 2 != 0) return CodecFigure{};
                return per_frame(line_frame_bytes(p, r));
            },
            [r, frame_rate](const AppleTarget& a) { return per_frame(prores_frame_bytes(a, r, frame_rate)); },
            [r, frame_rate](const PhotositePacking& p) {
                // The range is tested by negating "inside", so a frame rate that is not a number
                // is refused as well.
                if (!is_any(p.mode) &&
                    (!same(r, p.mode) || !(frame_rate >= p.least_frame_rate && frame_rate <= p.most_frame_rate)))
                    return CodecFigure{};
                // The bits of the whole frame are added up before rounding to bytes, so at most
                // one part byte is rounded up. A 2880x1620 frame takes 4665600 x 12 / 8 = 6998400
                // bytes.
                return per_frame(ceil_div(pixels(r) * p.bits_per_photosite, 8));
            },
            [r, frame_rate](const MakerRate& m) {
                if (!maker_raster(m, r) || !camera_rate(m.rates, frame_rate)) return CodecFigure{};
                // One Mbit/s is 1,000,000 / 8 = 125000 bytes a second, so 28 Mbit/s becomes
                // 3500000. The true second flag keeps the frame rate out of the result.
                return CodecFigure{true, true, std::uint64_t{m.megabits_per_second} * 125000u};
            },
        },
        c.rule);
}

// Does not look at the figure's defined flag, so the caller has to check that first. The product
// is formed from doubles and turned into a float as the last step: 917504 bytes at 25 fps give
// 22937600 bytes per second.
float codec_video_rate(const CodecFigure& figure, float frame_rate) {
    // Every count here is below 2^53, so the double holds it exactly.
    const auto bytes = static_cast<double>(figure.bytes);
    if (figure.per_second) return ieee::to_float(bytes);
    return ieee::to_float(ieee::multiply(bytes, static_cast<double>(frame_rate)));
}

std::string codec_defined_at(const Codec& c) {
    return std::visit(
        overloaded{
            [&c](const FixedFrame& f) {
                // Interlaced sizes get their own wording because a bare "any frame rate" would
                // invite 50 or 59.94, which rate_defined refuses for them.
                if (interlaced_fixed(c))
                    return raster_text(f.raster) +
                           ", interlaced, at any frame rate in frames a second, not fields (25, 29.97 or 30 for 50, "
                           "59.94 or 60 fields)";
                return raster_text(f.raster) + ", " + f.scan + ", at any frame rate";
            },
            [](const ConstantStream& s) { return raster_text(s.raster) + ", " + s.scan + ", at any frame rate"; },
            [](const FormatRows& set) {
                // Each raster in table order, with its frame rates.
                std::vector<std::string> rasters;
                // Runs parallel to rasters: rates[i] holds the rates of rasters[i], so both
                // vectors must grow together.
                std::vector<std::vector<std::string>> rates;
                for (const CodecFormat& f : codec_format_table) {
                    if (f.set != set.set) continue;
                    const std::string raster = raster_text({f.width, f.height});
                    // A raster is compared with the last one gathered and no other, so all rows of
                    // one set and raster must stand next to each other in codec_format_table. A
                    // raster returning later would be listed twice.
                    if (rasters.empty() || rasters.back() != raster) {
                        rasters.push_back(raster);
                        rates.emplace_back();
                    }
                    rates.back().push_back(f.frame_rate_text);
                }
                std::string out;
                for (std::size_t i = 0; i < rasters.size(); ++i) {
                    if (i > 0) out += "; ";
                    out += rasters[i] + " at " + listed(rates[i]) + " fps";
                }
                return out;
            },
            [](const MacroblockSize&) {
                return "any raster from " + raster_text({dnxhr_least_width, dnxhr_least_height}) + " to " +
                       side_limit() + ", progressive, at any frame rate";
            },
            [](const LinePacking& p) {
                return std::string(p.even_width ? "any raster of an even width" : "any raster") + " up to " +
                       side_limit() + ", at any frame rate";
            },
            [](const AppleTarget&) { return "any raster up to " + side_limit() + ", at any frame rate"; },
            [](const PhotositePacking& p) {
                // Has to come before the next line, because the row without a mode has a null
                // frame_rates_text.
                if (is_any(p.mode)) return "any raster up to " + side_limit() + ", at any frame rate";
                return raster_text(p.mode) + ", the mode's raster, at " + p.frame_rates_text + " fps";
            },
            [](const MakerRate& m) {
                std::vector<std::string> rasters;
                for (const Raster r : m.rasters)
                    if (!is_any(r)) rasters.push_back(raster_text(r));
                std::vector<std::string> rates;
                // The set for any rate has no rows, so the list stays empty and the sentence below
                // falls back to "at any frame rate".
                for (const CameraRate& rate : camera_rates)
                    if (rate.set == m.rates) rates.emplace_back(rate.text);
                std::string out = rasters.empty() ? "any raster up to " + side_limit() : listed(rasters);
                out += rates.empty() ? ", at any frame rate" : " at " + listed(rates) + " fps";
                // Added where no raster is prescribed, as for XDCAM EX HQ, to explain why a raster
                // as large as the limit does not raise the rate.
                if (rasters.empty()) out += ": the maker's rate does not depend on the raster";
                return out;
            },
        },
        c.rule);
}

// The same facts as codec_defined_at, given as values instead of a sentence. It starts from the
// widest limits and lets each rule narrow them, so a rule that leaves a member alone accepts the
// starting value.
CodecLimits codec_limits(const Codec& c) {
    CodecLimits out;
    out.least = {1, 1};
    out.largest = {largest_codec_side, largest_codec_side};
    // Sets the smallest and largest raster and the list together, so a codec with a single raster
    // cannot report limits that contradict its list.
    const auto one_raster = [&out](Raster r) {
        out.least = out.largest = r;
        out.rasters = {r};
    };
    std::visit(overloaded{
                   [&](const FixedFrame& f) {
                       one_raster(f.raster);
                       out.scan = f.scan;
                       out.field_rates_refused = interlaced_fixed(c);
                   },
                   [&](const ConstantStream& s) {
                       one_raster(s.raster);
                       out.scan = s.scan;
                   },
                   [&](const FormatRows& rows) {
                       for (const CodecFormat& f : codec_format_table) {
                           if (f.set != rows.set) continue;
                           const Raster r{f.width, f.height};
                           // The emptiness test makes the first matching row replace the starting
                           // limits. Without it no raster would be smaller than 1x1 or larger than
                           // the limit, and both would keep their wide values.
                           if (out.rasters.empty() || pixels(r) < pixels(out.least)) out.least = r;
                           if (out.rasters.empty() || pixels(r) > pixels(out.largest)) out.largest = r;
                           // Relies on rows of one raster being adjacent, as codec_defined_at
                           // does. AVC-Intra 100 ends with three rasters, from 1280x720 up to
                           // 2048x1080.
                           if (out.rasters.empty() || !same(out.rasters.back(), r)) out.rasters.push_back(r);
                       }
                       out.any_frame_rate = false;
                   },
                   [&](const MacroblockSize&) {
                       out.least = {dnxhr_least_width, dnxhr_least_height};
                       out.scan = progressive;
                   },
                   [&](const LinePacking& p) {
                       out.least = {p.even_width ? 2u : 1u, 1};
                       // Taking one off gives an even width because the side limit is odd: with
                       // 65535 the widest even width is 65534. An even limit would need no
                       // subtraction.
                       out.largest = {p.even_width ? largest_codec_side - 1 : largest_codec_side, largest_codec_side};
                       out.even_width = p.even_width;
                   },
                   [](const AppleTarget&) {},
                   [&](const PhotositePacking& p) {
                       // ARRIRAW without a mode leaves here with the full range. Going on would
                       // set its limits to 0x0 and its frame rates to zero.
                       if (is_any(p.mode)) return;
                       one_raster(p.mode);
                       out.any_frame_rate = false;
                       out.least_frame_rate = p.least_frame_rate;
                       out.most_frame_rate = p.most_frame_rate;
                   },
                   [&](const MakerRate& m) {
                       if (!is_any(m.rasters[0])) {
                           for (const Raster r : m.rasters)
                               if (!is_any(r)) out.rasters.push_back(r);
                           // The list has at least one entry at this point, since the first raster
                           // was just found to be a real one and was added.
                           out.least = out.largest = out.rasters[0];
                           for (const Raster r : out.rasters) {
                               // The order of a row's rasters is free, so both ends are searched
                               // for: AVCHD HQ lists 1440x1080 before 1280x720, and the latter
                               // becomes the least.
                               if (pixels(r) < pixels(out.least)) out.least = r;
                               if (pixels(r) > pixels(out.largest)) out.largest = r;
                           }
                       }
                       for (const CameraRate& rate : camera_rates)
                           if (rate.set == m.rates) out.frame_rates.emplace_back(rate.text);
                       // Derived from the list so that the two cannot disagree: with no rates
                       // listed, any is accepted.
                       out.any_frame_rate = out.frame_rates.empty();
                   },
               },
               c.rule);
    return out;
}

std::string codec_rule_text(const Codec& c) {
    return std::visit(
        overloaded{
            [](const FixedFrame& f) { return std::to_string(f.frame_bytes) + " bytes per frame"; },
            [](const ConstantStream& s) {
                // Dividing by 125000 turns bytes per second back into Mbit/s: 6250000 gives 50.
                // The division drops a fraction, so the text is right for streams of whole
                // megabits.
                return std::to_string(s.bytes_per_second) + " bytes per second (" +
                       std::to_string(s.bytes_per_second / 125000) + " Mbit/s), constant";
            },
            [](const FormatRows&) { return std::string("a fixed size per raster and frame rate"); },
            [](const MacroblockSize& m) {
                // The constants of dnxhr_frame_bytes are written out here by hand, so a change to
                // its rounding or its minimum has to be repeated in this sentence.
                return "ceil(h/16) x ceil(w/16) macroblocks x " + std::to_string(m.bytes_per_macroblock_x255) +
                       "/255 bytes, floored, to the nearest multiple of 4096, at least 8192 bytes per frame";
            },
            [](const LinePacking& p) {
                const std::string bytes = std::to_string(p.bytes_per_group);
                // Leaves out a division by one: DPX 10-bit reads "width x 4", v210 reads
                // "ceil(width/48) x 128".
                std::string line = p.pixels_per_group == 1
                                       ? "width x " + bytes
                                       : "ceil(width/" + std::to_string(p.pixels_per_group) + ") x " + bytes;
                // Wraps the line built so far, matching the order in line_frame_bytes where
                // padding follows the grouping. DPX 8-bit becomes "(width x 3, to a multiple of
                // 4)".
                if (p.line_multiple > 1) line = "(" + line + ", to a multiple of " + std::to_string(p.line_multiple) + ")";
                std::string out = "height x " + line + " bytes per frame";
                if (p.header > 0)
                    out = std::to_string(p.header) + " + " + out + " (one file per frame with its header)";
                return out;
            },
            [](const AppleTarget& a) {
                // The sample rate in the text is looked up from the table instead of being written
                // into the sentence, so it follows an edit of the table. This size and rate are
                // listed, so the row is the exact one; for ProRes 422 HQ it gives 220.
                const ProResTarget& hd = *prores_target({1920, 1080}, 30).row;
                return "Apple's target Mbit/s x 125000 / fps at the frame size and the listed frame rate nearest "
                       "to the request's (the higher at a tie), to the nearest byte; at a frame size Apple does "
                       "not list, the listed size nearest in pixels (the larger at a tie), scaled by the pixel "
                       "count; " + std::to_string(hd.megabits[a.flavour]) + " Mbit/s at 1920x1080 and 30 fps" +
                       flavour_note(a);
            },
            [](const PhotositePacking& p) {
                return "width x height x " + std::to_string(p.bits_per_photosite) +
                       " / 8 bytes per frame (photosites of " + std::to_string(p.bits_per_photosite) +
                       " bits, packed; a part byte rounded up), the container's header not counted";
            },
            [](const MakerRate& m) {
                const std::uint64_t bytes = std::uint64_t{m.megabits_per_second} * 125000u;
                return std::to_string(bytes) + " bytes per second (" + std::to_string(m.megabits_per_second) +
                       " Mbit/s, " + kind_word(m.kind) + (m.with_sound ? ", picture and sound)" : ", the picture)");
            },
        },
        c.rule);
}

const char* codec_figure_word(const Codec& c) {
    // Makers' rates are answered before the question of exactness, so a constant one is called
    // "constant" and not "exact".
    if (const auto* maker = std::get_if<MakerRate>(&c.rule)) return kind_word(maker->kind);
    // Apple's targets are the one remaining rule that is not exact, so "estimate" is said of
    // ProRes alone.
    return codec_is_exact(c) ? "exact" : "estimate";
}

// An empty result means that the figure needs no explanation beyond its rule; codec_basis without
// a raster then falls back to codec_rule_text.
std::string codec_figure_text(const Codec& c) {
    if (std::holds_alternative<AppleTarget>(c.rule))
        return "Apple's target rates, from its table of 14 frame sizes at 24, 25, 30, 50 and 60 fps (at 1920x1080 "
               "the table's LT 102 and 422 147 Mbit/s at 30 fps, where Apple's SDK header says about 100 and 145); "
               "real files are usually 5 to 10 % below them";
    if (const auto* maker = std::get_if<MakerRate>(&c.rule)) return maker_basis(c, *maker);
    return {};
}

namespace {

// The basis at a raster and frame rate, before any caveat.
std::string plain_basis(const Codec& c, Raster r, float frame_rate) {
    // A maker's rate is worded the same at every raster and frame rate, so neither is used on this
    // path.
    if (const auto* maker = std::get_if<MakerRate>(&c.rule)) return maker_basis(c, *maker);
    const auto* target = std::get_if<AppleTarget>(&c.rule);
    if (target == nullptr) return codec_rule_text(c);
    const TargetPick pick = prores_target(r, frame_rate);
    std::string out = "Apple's target of " + std::to_string(pick.row->megabits[target->flavour]) + " Mbit/s for " +
                      c.name + flavour_note(*target) + " at " + raster_text(pick.row->raster) + " and " +
                      std::to_string(pick.row->frame_rate) + " fps";
    // This and the next addition are independent, and both appear when neither the rate nor the
    // size is listed: 1998x1080 at 23.976 fps names the row for 2048x1080 and 24.
    if (!pick.rate_listed) out += ", the listed frame rate nearest to this one, as bits per frame";
    if (!pick.size_listed)
        out += ", scaled by the pixel count from " + raster_text(pick.row->raster) +
               ", the listed frame size nearest in pixels";
    // Tests the row that was used, not the request, so a size scaled from 1920x1080 gets the
    // remark too. Flavours 1 and 2 are ProRes 422 LT and ProRes 422.
    if (same(pick.row->raster, {1920, 1080}) && (target->flavour == 1 || target->flavour == 2))
        out += target->flavour == 1 ? " (the table's; Apple's SDK header says about 100 at 29.97 fps)"
                                    : " (the table's; Apple's SDK header says about 145 at 29.97 fps)";
    return out + "; real files are usually 5 to 10 % below it";
}

}  // namespace

std::string codec_caveat(const Codec& c, Raster r) {
    // Concerns DNxHR alone, at heights that end in a part macroblock: 1080 lines are 67.5 blocks
    // and get the caveat, 2160 lines are exactly 135 and do not.
    if (!std::holds_alternative<MacroblockSize>(c.rule) || r.height % 16 == 0) return {};
    return "at a height that is no multiple of 16 the size is FFmpeg's, and another published table gives less "
           "(970752 bytes against FFmpeg's 978944 for DNxHR HQX at 2048x1080)";
}

// The form for a known request: the caveat depends on the raster's height, so the overload without
// a raster cannot include it.
std::string codec_basis(const Codec& c, Raster r, float frame_rate) {
    const std::string caveat = codec_caveat(c, r);
    return plain_basis(c, r, frame_rate) + (caveat.empty() ? "" : "; " + caveat);
}

std::string codec_basis(const Codec& c) {
    const std::string figure = codec_figure_text(c);
    return figure.empty() ? codec_rule_text(c) : figure;
}

// Tells from the codec alone whether its figure needs a note. DNxHR gives false here, yet
// codec_note can still return text for it, because that caveat needs a raster.
bool codec_figure_has_note(const Codec& c) { return std::holds_alternative<MakerRate>(c.rule) || !codec_is_exact(c); }

std::string codec_note(const Codec& c, Raster r, float frame_rate) {
    // Must be tested before exactness, since a constant maker's rate counts as exact and would
    // otherwise lose its explanation of the source and the sound.
    if (std::holds_alternative<MakerRate>(c.rule)) return "Video rate is " + codec_basis(c, r, frame_rate) + ".";
    if (!codec_is_exact(c)) return "Video rate is an estimate: " + codec_basis(c, r, frame_rate) + ".";
    const std::string caveat = codec_caveat(c, r);
    // An empty string means that there is nothing to tell, which is the usual case for an exact
    // codec.
    return caveat.empty() ? std::string() : "Video rate: " + caveat + ".";
}

CodecRefusal codec_refusal(const Codec& c, Raster r, float frame_rate) {
    CodecRefusal out;
    // A defined request returns the untouched default result, so the reasons below are worked out
    // for undefined figures alone.
    if (codec_figure(c, r, frame_rate).defined) return out;
    out.raster = !raster_defined(c, r);
    out.rate = !rate_defined(c, frame_rate);
    // Both halves are fine on their own but no row joins them, as with D10 30 at 720x576 and 29.97
    // fps. This can arise for codecs with table rows, the one rule that ties rates to rasters.
    out.combination = !out.raster && !out.rate;
    // A field rate is reported when the raster is right and the codec records interlaced pictures
    // at half that rate. DNxHD HQ 1080i at 50 leads to 25, whereas D10 30 at 720x576 and 59.94
    // does not qualify, as it has no 29.97 there.
    if (const FieldRate* f = field_rate_of(frame_rate); f != nullptr && !out.raster && interlaced_at(c, r, f->frames)) {
        out.field_rate = true;
        // The field rate replaces the general reasons, so that the caller gets one explanation,
        // with the frame rate to use instead, and not two.
        out.rate = false;
        out.combination = false;
        out.frames_text = f->frames_text;
        out.fields_text = f->fields_text;
    }
    // Thin-raster codings of HD: a full picture written at fewer pixels across.
    static constexpr Raster thin[][2] = {{{1920, 1080}, {1440, 1080}}, {{1280, 720}, {960, 720}}};
    // Looks for a codec that holds the same picture at a narrower width: DNxHD HQ TR 1080i asked
    // for 1920x1080 is pointed to 1440x1080.
    if (out.raster)
        for (const auto& pair : thin)
            if (same(r, pair[0]) && raster_defined(c, pair[1])) out.thin = pair[1];
    if (const auto* rows = std::get_if<FormatRows>(&c.rule)) {
        // The rows at the raster when it is right, else all: do they hold an NTSC rate?
        std::vector<std::string> rates;
        for (const CodecFormat& f : codec_format_table) {
            // With a wrong raster no row would match it, so the rows of the whole set are examined
            // and the NTSC question is still answered.
            if (f.set != rows->set || (!out.raster && !same(r, {f.width, f.height}))) continue;
            if (!out.raster) rates.push_back(f.frame_rate_text);
            out.ntsc_rates = out.ntsc_rates || f.frame_rate == 23.976f || f.frame_rate == 29.97f || f.frame_rate == 59.94f;
        }
        // Filled in when the raster is right, in which case at least one row matched and the list
        // is not empty.
        if (!out.raster) out.rates_at_raster = listed(rates) + " fps";
    }
    // The rate flag is read after the field-rate step above has had its chance to clear it. The
    // loop asks whether the camera's own list holds a fractional rate, as XAVC S HD's does with
    // 23.976, 29.97 and 59.94.
    if (const auto* m = std::get_if<MakerRate>(&c.rule); m != nullptr && out.rate)
        for (const CameraRate& rate : camera_rates)
            out.ntsc_rates = out.ntsc_rates || (rate.set == m->rates && (rate.frame_rate == 23.976f ||
                                                                         rate.frame_rate == 29.97f ||
                                                                         rate.frame_rate == 59.94f));
    return out;
}

}  // namespace calc
