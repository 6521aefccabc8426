// The codec catalogue's rows, and the rules that give each codec's bytes at a raster and frame rate.
#include "calc/codecs.h"

#include <iterator>
#include <string_view>
#include <vector>

#include "calc/exact/ieee.h"
#include "calc/listing.h"

namespace calc {
namespace {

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
    "Apple ProResEncoder.h, the ProRes encoding API (c) 2009-2016 Apple (a code index copy; repository not named)";

constexpr const char* progressive = "progressive";
constexpr const char* interlaced = "interlaced";

using F = CodecFamily;
using R = FrameRule;
using S = CodecFormats;

// A row of each rule, its unused fields 0.
constexpr Codec fixed(const char* name, const char* alias, std::uint32_t w, std::uint32_t h, const char* scan,
                      std::uint32_t bytes) {
    return {name, {alias, nullptr}, F::dnxhd, R::fixed, S::none, w, h, scan, bytes, 0, 0, 0, false, true, dnx_source};
}
constexpr Codec dnxhr(const char* name, std::uint32_t numerator) {
    return {name, {nullptr, nullptr}, F::dnxhr, R::dnxhr, S::none, 0, 0, progressive, numerator, 0, 0, 0, false, true,
            dnx_source};
}
constexpr Codec formats(const char* name, const char* alias, const char* alias2, F family, S set,
                        const char* source) {
    return {name, {alias, alias2}, family, R::formats, set, 0, 0, nullptr, 0, 0, 0, 0, false, true, source};
}
constexpr Codec lines(const char* name, const char* alias, std::uint32_t group, std::uint32_t bytes,
                      std::uint32_t align, std::uint32_t header, bool even_width, const char* source) {
    return {name, {alias, nullptr}, F::uncompressed, R::lines, S::none, 0, 0, nullptr, bytes, group, align, header,
            even_width, true, source};
}
constexpr Codec prores(const char* name, const char* alias, const char* fourcc, std::uint32_t megabits) {
    return {name,    {alias, nullptr}, F::prores, R::macroblocks, S::none, 0,     0,     nullptr, megabits, 0, 0, 0,
            false, false,            prores_source, fourcc};
}

// DNxHD: FFmpeg's compression IDs (bmx gives the same sizes; ID 1260, where the two differ, is left
// out), named by Avid's profile, raster and scan, with the trade number as an alias: the rate in
// Mbit/s at 29.97 fps for 1080 lines, 59.94 for 720p, 23.976 for LB. DNxHR: each profile's bytes per
// macroblock times 255. ProRes: Apple's approximate Mbit/s at 1920x1080 and 29.97 fps (4444 and
// 4444 XQ without alpha).
constexpr Codec codec_table[] = {
    fixed("DNxHD HQX 1080p", "DNxHD 220x 1080p", 1920, 1080, progressive, 917504),   // 1235
    fixed("DNxHD HQX 1080i", "DNxHD 220x 1080i", 1920, 1080, interlaced, 917504),    // 1241
    fixed("DNxHD HQX 720p", "DNxHD 220x 720p", 1280, 720, progressive, 458752),      // 1250
    fixed("DNxHD HQ 1080p", "DNxHD 220 1080p", 1920, 1080, progressive, 917504),     // 1238
    fixed("DNxHD HQ 1080i", "DNxHD 220 1080i", 1920, 1080, interlaced, 917504),      // 1243
    fixed("DNxHD HQ 720p", "DNxHD 220 720p", 1280, 720, progressive, 458752),        // 1251
    fixed("DNxHD HQ TR 1080i", nullptr, 1440, 1080, interlaced, 606208),             // 1244, thin raster
    fixed("DNxHD SQ 1080p", "DNxHD 145 1080p", 1920, 1080, progressive, 606208),     // 1237
    fixed("DNxHD SQ 1080i", "DNxHD 145 1080i", 1920, 1080, interlaced, 606208),      // 1242
    fixed("DNxHD SQ 720p", "DNxHD 145 720p", 1280, 720, progressive, 303104),        // 1252
    fixed("DNxHD SQ TR 1080p", nullptr, 1440, 1080, progressive, 417792),            // 1259, thin raster
    fixed("DNxHD SQ TR 720p", nullptr, 960, 720, progressive, 212992),               // 1258, thin raster
    fixed("DNxHD LB 1080p", "DNxHD 36 1080p", 1920, 1080, progressive, 188416),      // 1253
    fixed("DNxHD 444 1080p", nullptr, 1920, 1080, progressive, 1835008),             // 1256
    dnxhr("DNxHR LB", 5888),
    dnxhr("DNxHR SQ", 18944),
    dnxhr("DNxHR HQ", 28672),
    dnxhr("DNxHR HQX", 28672),
    dnxhr("DNxHR 444", 57344),
    formats("AVC-Intra 50", "AVC-Intra class 50", nullptr, F::avc_intra, S::avc_intra_50, avc_intra_source),
    formats("AVC-Intra 100", "AVC-Intra class 100", nullptr, F::avc_intra, S::avc_intra_100, avc_intra_source),
    formats("AVC-Intra 200", "AVC-Intra class 200", nullptr, F::avc_intra, S::avc_intra_200, avc_intra_source),
    formats("XAVC Intra class 300", "XAVC Intra 300", nullptr, F::xavc_intra, S::xavc_intra_300, xavc_source),
    formats("XAVC Intra class 480", "XAVC Intra 480", nullptr, F::xavc_intra, S::xavc_intra_480, xavc_source),
    formats("D10 30", "IMX 30", "D10 (IMX) 30", F::d10, S::d10_30, d10_source),
    formats("D10 40", "IMX 40", "D10 (IMX) 40", F::d10, S::d10_40, d10_source),
    formats("D10 50", "IMX 50", "D10 (IMX) 50", F::d10, S::d10_50, d10_source),
    // 50,000,000 bit/s, constant: 6,250,000 bytes per second.
    {"XDCAM HD422 50", {"XDCAM HD422", nullptr}, F::xdcam_hd422, R::stream, S::none, 1920, 1080,
     "interlaced or progressive", 6250000, 0, 0, 0, false, true,
     "bbc/bmx src/as10/as10_shims.h @278a9027580ea5f4a27d5d5040d5dc208c6ef538"},
    // Pixels per group, bytes per group, a line's alignment, the header.
    lines("v210", nullptr, 48, 128, 1, 0, true,
          "FFmpeg/FFmpeg libavcodec/v210enc.c @860750179c8cd5f74b92da5c73141bd83aff0aff"),
    lines("2vuy", "UYVY", 2, 4, 1, 0, true, raw_source),
    lines("10-bit packed 4:2:2", "Avid 10-bit uncompressed", 2, 5, 1, 0, true,
          "bbc/bmx src/mxf_helper/UncCDCIMXFDescriptorHelper.cpp @278a9027580ea5f4a27d5d5040d5dc208c6ef538"),
    // FFmpeg's writer pads a line to 64 pixels; GStreamer's does not, and agrees at multiples of 64.
    lines("r210", nullptr, 64, 256, 1, 0, false,
          "FFmpeg/FFmpeg libavcodec/r210enc.c @0971fcf0a0821388c5258f46f73bdfbdeadd1b52"),
    // Avid's 1:1 10-bit RGB: FFmpeg writes it by r210's code, little-endian.
    lines("AVrp", nullptr, 64, 256, 1, 0, false,
          "FFmpeg/FFmpeg libavcodec/r210enc.c @0971fcf0a0821388c5258f46f73bdfbdeadd1b52"),
    // RGB without alpha: 3, 4 and 6 bytes a pixel (16-bit and 12-bit samples both in 16-bit words).
    lines("DPX 8-bit", nullptr, 1, 3, 4, 1664, false, dpx_source),
    lines("DPX 10-bit", nullptr, 1, 4, 1, 1664, false, dpx_source),
    lines("DPX 12-bit", nullptr, 1, 6, 4, 1664, false, dpx_source),
    lines("DPX 16-bit", nullptr, 1, 6, 4, 1664, false, dpx_source),
    lines("b48r", nullptr, 1, 6, 1, 0, false, raw_source),
    lines("b64a", nullptr, 1, 8, 1, 0, false, raw_source),
    lines("v216", nullptr, 1, 4, 8, 0, true, gstreamer_source),
    prores("ProRes 422 Proxy", "ProRes Proxy", "apco", 45),
    prores("ProRes 422 LT", "ProRes LT", "apcs", 100),
    prores("ProRes 422", nullptr, "apcn", 145),
    prores("ProRes 422 HQ", "ProRes HQ", "apch", 220),
    prores("ProRes 4444", "ProRes 444", "ap4h", 330),
    prores("ProRes 4444 XQ", "ProRes XQ", "ap4x", 495),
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

}  // namespace

const char* family_name(CodecFamily family) {
    switch (family) {
    case F::dnxhd: return "DNxHD";
    case F::dnxhr: return "DNxHR";
    case F::avc_intra: return "AVC-Intra";
    case F::xavc_intra: return "XAVC Intra";
    case F::d10: return "D10";
    case F::xdcam_hd422: return "XDCAM HD422";
    case F::uncompressed: return "Uncompressed";
    case F::prores: break;
    }
    return "ProRes";
}

std::size_t codec_count() { return std::size(codec_table); }
const Codec& codec_at(std::size_t index) { return codec_table[index]; }
std::size_t codec_format_count() { return std::size(codec_format_table); }
const CodecFormat& codec_format_at(std::size_t index) { return codec_format_table[index]; }

namespace {

std::uint64_t ceil_div(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

std::uint64_t macroblocks(Raster r) { return ceil_div(r.width, 16) * ceil_div(r.height, 16); }

// Apple's figures are at 1920x1080, 8160 macroblocks, and 29.97 frames per second.
constexpr std::uint64_t prores_base_macroblocks = 120 * 68;

// M Mbit/s at 29.97 fps is M x 125000 / 29.97 bytes a frame at 1920x1080; scaled by the
// macroblocks, rounded to the nearest byte (halves up), in integers:
// M x 12500000 x mb / (2997 x 8160). At most 495 x 12500000 x 4096^2, well within 64 bits.
std::uint64_t prores_frame_bytes(std::uint64_t megabits, Raster r) {
    const std::uint64_t numerator = megabits * 12500000u * macroblocks(r);
    const std::uint64_t denominator = 2997u * prores_base_macroblocks;
    return (2 * numerator + denominator) / (2 * denominator);
}

std::uint64_t dnxhr_frame_bytes(std::uint64_t numerator, Raster r) {
    std::uint64_t size = macroblocks(r) * numerator / 255;
    size = (size + 2048) / 4096 * 4096;
    return size < 8192 ? 8192 : size;
}

std::uint64_t line_frame_bytes(const Codec& c, Raster r) {
    std::uint64_t line = ceil_div(r.width, c.group) * c.bytes;
    line = ceil_div(line, c.align) * c.align;
    return c.header + r.height * line;
}

bool in_range(Raster r) { return r.width >= 1 && r.height >= 1 && r.width <= largest_codec_side && r.height <= largest_codec_side; }

CodecFigure per_frame(std::uint64_t bytes) { return {true, false, bytes}; }

// An interlaced format's field rates, each twice a frame rate it records.
struct FieldRate {
    float fields;
    float frames;
    const char* fields_text;
    const char* frames_text;
};
constexpr FieldRate field_rates[] = {
    {50, 25, "50", "25"},
    {59.94f, 29.97f, "59.94", "29.97"},
    {60, 30, "60", "30"},
};

bool interlaced_fixed(const Codec& c) { return c.rule == R::fixed && std::string_view(c.scan) == interlaced; }

const FieldRate* field_rate_of(float frame_rate) {
    for (const FieldRate& f : field_rates)
        if (f.fields == frame_rate) return &f;
    return nullptr;
}

bool raster_defined(const Codec& c, Raster r) {
    if (!in_range(r)) return false;
    switch (c.rule) {
    case R::fixed:
    case R::stream: return r.width == c.width && r.height == c.height;
    case R::formats:
        for (const CodecFormat& f : codec_format_table)
            if (f.set == c.formats && f.width == r.width && f.height == r.height) return true;
        return false;
    case R::dnxhr: return r.width >= dnxhr_least_width && r.height >= dnxhr_least_height;
    case R::lines: return !c.even_width || r.width % 2 == 0;
    case R::macroblocks: break;
    }
    return true;
}

// Whether the codec records interlaced pictures at a raster and frame rate it defines.
bool interlaced_at(const Codec& c, Raster r, float frame_rate) {
    if (interlaced_fixed(c)) return true;
    if (c.rule != R::formats) return false;
    for (const CodecFormat& f : codec_format_table)
        if (f.set == c.formats && f.width == r.width && f.height == r.height && f.frame_rate == frame_rate &&
            std::string_view(f.scan).find('i') != std::string_view::npos)
            return true;
    return false;
}

bool rate_defined(const Codec& c, float frame_rate) {
    if (c.rule == R::formats) {
        for (const CodecFormat& f : codec_format_table)
            if (f.set == c.formats && f.frame_rate == frame_rate) return true;
        return false;
    }
    return !(interlaced_fixed(c) && field_rate_of(frame_rate) != nullptr);
}

std::string side_limit() { return raster_text({largest_codec_side, largest_codec_side}); }

}  // namespace

std::string raster_text(Raster r) { return std::to_string(r.width) + "x" + std::to_string(r.height); }

CodecFigure codec_figure(const Codec& c, Raster r, float frame_rate) {
    if (!in_range(r)) return {};
    switch (c.rule) {
    case R::fixed:
        if (r.width == c.width && r.height == c.height && rate_defined(c, frame_rate)) return per_frame(c.bytes);
        return {};
    case R::stream:
        if (r.width == c.width && r.height == c.height) return {true, true, c.bytes};
        return {};
    case R::formats:
        for (const CodecFormat& f : codec_format_table)
            if (f.set == c.formats && f.width == r.width && f.height == r.height && f.frame_rate == frame_rate)
                return per_frame(f.bytes);
        return {};
    case R::dnxhr:
        if (r.width < dnxhr_least_width || r.height < dnxhr_least_height) return {};
        return per_frame(dnxhr_frame_bytes(c.bytes, r));
    case R::lines:
        if (c.even_width && r.width % 2 != 0) return {};
        return per_frame(line_frame_bytes(c, r));
    case R::macroblocks: return per_frame(prores_frame_bytes(c.bytes, r));
    }
    return {};
}

float codec_video_rate(const CodecFigure& figure, float frame_rate) {
    // Every count here is below 2^53, so the double holds it exactly.
    const auto bytes = static_cast<double>(figure.bytes);
    if (figure.per_second) return ieee::to_float(bytes);
    return ieee::to_float(ieee::multiply(bytes, static_cast<double>(frame_rate)));
}

std::string codec_defined_at(const Codec& c) {
    switch (c.rule) {
    case R::fixed:
        if (interlaced_fixed(c))
            return raster_text({c.width, c.height}) +
                   ", interlaced, at any frame rate in frames a second, not fields (25, 29.97 or 30 for 50, 59.94 or "
                   "60 fields)";
        [[fallthrough]];
    case R::stream: return raster_text({c.width, c.height}) + ", " + c.scan + ", at any frame rate";
    case R::formats: {
        // Each raster in table order, with its frame rates.
        std::vector<std::string> rasters;
        std::vector<std::vector<std::string>> rates;
        for (const CodecFormat& f : codec_format_table) {
            if (f.set != c.formats) continue;
            const std::string raster = raster_text({f.width, f.height});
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
    }
    case R::dnxhr:
        return "any raster from " + raster_text({dnxhr_least_width, dnxhr_least_height}) + " to " + side_limit() +
               ", progressive, at any frame rate";
    case R::lines:
        return std::string(c.even_width ? "any raster of an even width" : "any raster") + " up to " + side_limit() +
               ", at any frame rate";
    case R::macroblocks: break;
    }
    return "any raster up to " + side_limit() + ", at any frame rate";
}

CodecLimits codec_limits(const Codec& c) {
    CodecLimits out{{1, 1}, {largest_codec_side, largest_codec_side}};
    switch (c.rule) {
    case R::fixed:
    case R::stream:
        out.least = out.largest = {c.width, c.height};
        out.scan = c.scan;
        out.field_rates_refused = interlaced_fixed(c);
        break;
    case R::formats: {
        bool first = true;
        for (const CodecFormat& f : codec_format_table) {
            if (f.set != c.formats) continue;
            if (first || f.width * std::uint64_t{f.height} < out.least.width * std::uint64_t{out.least.height})
                out.least = {f.width, f.height};
            if (first || f.width * std::uint64_t{f.height} > out.largest.width * std::uint64_t{out.largest.height})
                out.largest = {f.width, f.height};
            first = false;
        }
        out.any_frame_rate = false;
        break;
    }
    case R::dnxhr:
        out.least = {dnxhr_least_width, dnxhr_least_height};
        out.scan = progressive;
        break;
    case R::lines:
        out.least = {c.even_width ? 2u : 1u, 1};
        out.largest = {c.even_width ? largest_codec_side - 1 : largest_codec_side, largest_codec_side};
        out.even_width = c.even_width;
        break;
    case R::macroblocks: break;
    }
    return out;
}

std::string codec_rule_text(const Codec& c) {
    const std::string bytes = std::to_string(c.bytes);
    switch (c.rule) {
    case R::fixed: return bytes + " bytes per frame";
    case R::stream: return bytes + " bytes per second (" + std::to_string(c.bytes / 125000) + " Mbit/s), constant";
    case R::formats: return "a fixed size per raster and frame rate";
    case R::dnxhr:
        return "ceil(h/16) x ceil(w/16) macroblocks x " + bytes +
               "/255 bytes, floored, to the nearest multiple of 4096, at least 8192 bytes per frame";
    case R::lines: {
        std::string line = c.group == 1 ? "width x " + bytes : "ceil(width/" + std::to_string(c.group) + ") x " + bytes;
        if (c.align > 1) line = "(" + line + ", to a multiple of " + std::to_string(c.align) + ")";
        std::string out = "height x " + line + " bytes per frame";
        if (c.header > 0) out = std::to_string(c.header) + " + " + out + " (one file per frame with its header)";
        return out;
    }
    case R::macroblocks: break;
    }
    return "about " + bytes + " Mbit/s at 1920x1080 and 29.97 fps, scaled by 16x16 macroblocks and the frame rate";
}

std::string codec_estimate_basis(const Codec& c) {
    if (c.exact) return {};
    return "Apple's approximate " + std::to_string(c.bytes) + " Mbit/s for " + c.name +
           " at 1920x1080 and 29.97 fps" + (std::string(c.name).find("4444") != std::string::npos ? " (without alpha)" : "") +
           ", scaled by the count of 16x16 macroblocks and by the frame rate";
}

const char* codec_figure_word(const Codec& c) { return c.exact ? "exact" : "estimate"; }

std::string codec_basis(const Codec& c) { return c.exact ? codec_rule_text(c) : codec_estimate_basis(c); }

std::string codec_estimate_note(const Codec& c) {
    if (c.exact) return {};
    return "Video rate is an estimate: " + codec_estimate_basis(c) + ".";
}

std::string codec_caveat(const Codec& c, Raster r) {
    if (c.rule != R::dnxhr || r.height % 16 == 0) return {};
    return "at a height that is no multiple of 16 the size is FFmpeg's, and another published table gives less "
           "(970752 bytes against FFmpeg's 978944 for DNxHR HQX at 2048x1080)";
}

std::string codec_basis(const Codec& c, Raster r) {
    const std::string caveat = codec_caveat(c, r);
    return codec_basis(c) + (caveat.empty() ? "" : "; " + caveat);
}

std::string codec_note(const Codec& c, Raster r) {
    if (!c.exact) return codec_estimate_note(c);
    const std::string caveat = codec_caveat(c, r);
    if (caveat.empty()) return {};
    return "Video rate: " + caveat + ".";
}

CodecRefusal codec_refusal(const Codec& c, Raster r, float frame_rate) {
    CodecRefusal out;
    if (codec_figure(c, r, frame_rate).defined) return out;
    out.raster = !raster_defined(c, r);
    out.rate = !rate_defined(c, frame_rate);
    out.combination = !out.raster && !out.rate;
    if (const FieldRate* f = field_rate_of(frame_rate); f != nullptr && !out.raster && interlaced_at(c, r, f->frames)) {
        out.field_rate = true;
        out.rate = false;
        out.combination = false;
        out.frames_text = f->frames_text;
        out.fields_text = f->fields_text;
    }
    // Thin-raster codings of HD: a full picture written at fewer pixels across.
    static constexpr Raster thin[][2] = {{{1920, 1080}, {1440, 1080}}, {{1280, 720}, {960, 720}}};
    if (out.raster)
        for (const auto& pair : thin)
            if (r.width == pair[0].width && r.height == pair[0].height && raster_defined(c, pair[1]))
                out.thin = pair[1];
    if (c.rule == R::formats) {
        // The rows at the raster when it is right, else all: do they hold an NTSC rate?
        std::vector<std::string> rates;
        for (const CodecFormat& f : codec_format_table) {
            if (f.set != c.formats || (!out.raster && (f.width != r.width || f.height != r.height))) continue;
            if (!out.raster) rates.push_back(f.frame_rate_text);
            out.ntsc_rates = out.ntsc_rates || f.frame_rate == 23.976f || f.frame_rate == 29.97f || f.frame_rate == 59.94f;
        }
        if (!out.raster) out.rates_at_raster = listed(rates) + " fps";
    }
    return out;
}

}  // namespace calc
