// The codec catalogue's rows, and the rules that give each codec's bytes at a raster and frame rate.
#include "calc/codecs.h"

#include <iterator>
#include <variant>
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
using S = CodecFormats;

// Each family's row, named by what it holds.
constexpr Codec dnxhd(const char* name, const char* alias, Raster raster, const char* scan, std::uint32_t frame_bytes) {
    return {name, {alias, nullptr}, F::dnxhd, FixedFrame{raster, scan, frame_bytes}, dnx_source};
}
constexpr Codec dnxhr(const char* name, std::uint32_t bytes_per_macroblock_x255) {
    return {name, {nullptr, nullptr}, F::dnxhr, MacroblockSize{bytes_per_macroblock_x255}, dnx_source};
}
constexpr Codec avc_intra(const char* name, const char* alias, S set) {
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
constexpr Codec prores(const char* name, const char* alias, std::uint32_t megabits_at_1080p2997) {
    return {name, {alias, nullptr}, F::prores, MacroblockEstimate{megabits_at_1080p2997}, prores_source};
}

// A packing's line: groups of pixels and their bytes, with what a format adds.
constexpr LinePacking groups(std::uint32_t pixels, std::uint32_t bytes) { return {pixels, bytes, 1, 0, false}; }
constexpr LinePacking per_pixel(std::uint32_t bytes) { return groups(1, bytes); }
constexpr LinePacking even_widths(LinePacking p) {
    p.even_width = true;
    return p;
}
constexpr LinePacking lines_to_multiple_of(std::uint32_t bytes, LinePacking p) {
    p.line_multiple = bytes;
    return p;
}
constexpr LinePacking after_header(std::uint32_t bytes, LinePacking p) {
    p.header = bytes;
    return p;
}

// DNxHD: FFmpeg's compression IDs (bmx gives the same sizes; ID 1260, where the two differ, is left
// out), named by Avid's profile, raster and scan, with the trade number as an alias: the rate in
// Mbit/s at 29.97 fps for 1080 lines, 59.94 for 720p, 23.976 for LB. DNxHR: each profile's bytes per
// macroblock times 255. ProRes: Apple's approximate Mbit/s at 1920x1080 and 29.97 fps (4444 and
// 4444 XQ without alpha).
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
    uncompressed("DPX 10-bit", nullptr, after_header(1664, per_pixel(4)), dpx_source),
    uncompressed("DPX 12-bit", nullptr, after_header(1664, lines_to_multiple_of(4, per_pixel(6))), dpx_source),
    uncompressed("b48r", nullptr, per_pixel(6), raw_source),
    uncompressed("b64a", nullptr, per_pixel(8), raw_source),
    uncompressed("v216", nullptr, even_widths(lines_to_multiple_of(8, per_pixel(4))), gstreamer_source),
    prores("ProRes 422 Proxy", "ProRes Proxy", 45),
    prores("ProRes 422 LT", "ProRes LT", 100),
    prores("ProRes 422", nullptr, 145),
    prores("ProRes 422 HQ", "ProRes HQ", 220),
    prores("ProRes 4444", nullptr, 330),
    prores("ProRes 4444 XQ", "ProRes XQ", 495),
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

bool codec_is_exact(const Codec& c) { return !std::holds_alternative<MacroblockEstimate>(c.rule); }

namespace {

// One function object of several lambdas, for std::visit.
template <typename... Ts>
struct overloaded : Ts... {
    using Ts::operator()...;
};
template <typename... Ts>
overloaded(Ts...) -> overloaded<Ts...>;

std::uint64_t ceil_div(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

std::uint64_t macroblocks(Raster r) { return ceil_div(r.width, 16) * ceil_div(r.height, 16); }

bool same(Raster a, Raster b) { return a.width == b.width && a.height == b.height; }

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

std::uint64_t line_frame_bytes(const LinePacking& p, Raster r) {
    std::uint64_t line = ceil_div(r.width, p.pixels_per_group) * p.bytes_per_group;
    line = ceil_div(line, p.line_multiple) * p.line_multiple;
    return p.header + r.height * line;
}

bool in_range(Raster r) { return r.width >= 1 && r.height >= 1 && r.width <= largest_codec_side && r.height <= largest_codec_side; }

CodecFigure per_frame(std::uint64_t bytes) { return {true, false, bytes}; }

std::string side_limit() { return raster_text({largest_codec_side, largest_codec_side}); }

}  // namespace

std::string raster_text(Raster r) { return std::to_string(r.width) + "x" + std::to_string(r.height); }

CodecFigure codec_figure(const Codec& c, Raster r, float frame_rate) {
    if (!in_range(r)) return {};
    return std::visit(
        overloaded{
            [r](const FixedFrame& f) { return same(r, f.raster) ? per_frame(f.frame_bytes) : CodecFigure{}; },
            [r](const ConstantStream& s) {
                return same(r, s.raster) ? CodecFigure{true, true, s.bytes_per_second} : CodecFigure{};
            },
            [r, frame_rate](const FormatRows& rows) {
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
                if (p.even_width && r.width % 2 != 0) return CodecFigure{};
                return per_frame(line_frame_bytes(p, r));
            },
            [r](const MacroblockEstimate& e) { return per_frame(prores_frame_bytes(e.megabits_at_1080p2997, r)); },
        },
        c.rule);
}

float codec_video_rate(const CodecFigure& figure, float frame_rate) {
    // Every count here is below 2^53, so the double holds it exactly.
    const auto bytes = static_cast<double>(figure.bytes);
    if (figure.per_second) return ieee::to_float(bytes);
    return ieee::to_float(ieee::multiply(bytes, static_cast<double>(frame_rate)));
}

std::string codec_defined_at(const Codec& c) {
    return std::visit(
        overloaded{
            [](const FixedFrame& f) { return raster_text(f.raster) + ", " + f.scan + ", at any frame rate"; },
            [](const ConstantStream& s) { return raster_text(s.raster) + ", " + s.scan + ", at any frame rate"; },
            [](const FormatRows& set) {
                // Each raster in table order, with its frame rates.
                std::vector<std::string> rasters;
                std::vector<std::vector<std::string>> rates;
                for (const CodecFormat& f : codec_format_table) {
                    if (f.set != set.set) continue;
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
            },
            [](const MacroblockSize&) {
                return "any raster from " + raster_text({dnxhr_least_width, dnxhr_least_height}) + " to " +
                       side_limit() + ", progressive, at any frame rate";
            },
            [](const LinePacking& p) {
                return std::string(p.even_width ? "any raster of an even width" : "any raster") + " up to " +
                       side_limit() + ", at any frame rate";
            },
            [](const MacroblockEstimate&) { return "any raster up to " + side_limit() + ", at any frame rate"; },
        },
        c.rule);
}

std::string codec_rule_text(const Codec& c) {
    return std::visit(
        overloaded{
            [](const FixedFrame& f) { return std::to_string(f.frame_bytes) + " bytes per frame"; },
            [](const ConstantStream& s) {
                return std::to_string(s.bytes_per_second) + " bytes per second (" +
                       std::to_string(s.bytes_per_second / 125000) + " Mbit/s), constant";
            },
            [](const FormatRows&) { return std::string("a fixed size per raster and frame rate"); },
            [](const MacroblockSize& m) {
                return "ceil(h/16) x ceil(w/16) macroblocks x " + std::to_string(m.bytes_per_macroblock_x255) +
                       "/255 bytes, floored, to the nearest multiple of 4096, at least 8192 bytes per frame";
            },
            [](const LinePacking& p) {
                const std::string bytes = std::to_string(p.bytes_per_group);
                std::string line = p.pixels_per_group == 1
                                       ? "width x " + bytes
                                       : "ceil(width/" + std::to_string(p.pixels_per_group) + ") x " + bytes;
                if (p.line_multiple > 1) line = "(" + line + ", to a multiple of " + std::to_string(p.line_multiple) + ")";
                std::string out = "height x " + line + " bytes per frame";
                if (p.header > 0)
                    out = std::to_string(p.header) + " + " + out + " (one file per frame with its header)";
                return out;
            },
            [](const MacroblockEstimate& e) {
                return "about " + std::to_string(e.megabits_at_1080p2997) +
                       " Mbit/s at 1920x1080 and 29.97 fps, scaled by 16x16 macroblocks and the frame rate";
            },
        },
        c.rule);
}

std::string codec_estimate_basis(const Codec& c) {
    const auto* estimate = std::get_if<MacroblockEstimate>(&c.rule);
    if (estimate == nullptr) return {};
    return "Apple's approximate " + std::to_string(estimate->megabits_at_1080p2997) + " Mbit/s for " + c.name +
           " at 1920x1080 and 29.97 fps" + (std::string(c.name).find("4444") != std::string::npos ? " (without alpha)" : "") +
           ", scaled by the count of 16x16 macroblocks and by the frame rate";
}

const char* codec_figure_word(const Codec& c) { return codec_is_exact(c) ? "exact" : "estimate"; }

std::string codec_basis(const Codec& c) { return codec_is_exact(c) ? codec_rule_text(c) : codec_estimate_basis(c); }

std::string codec_estimate_note(const Codec& c) {
    if (codec_is_exact(c)) return {};
    return "Video rate is an estimate: " + codec_estimate_basis(c) + ".";
}

}  // namespace calc
