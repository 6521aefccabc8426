// The codec catalogue against figures taken by hand from the codec facts, the DNxHR rule written another way,
// the video rate's product and rounding, names, and where each codec is defined.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc/codecs.h"
#include "calc/reading/codecs.h"
#include "calc/reading/reading.h"
#include "calc/reading/request.h"
#include "exact_decimal.h"
#include "prores_targets_tsv.h"

namespace {

using calc::Raster;

// Walks the catalogue and compares the whole name, case included, so the tables below must spell
// each codec as the catalogue does. read_codec, with its looser matching, is not used here, which
// keeps the figure tests independent of name reading.
const calc::Codec& named(std::string_view name) {  // by value: a reference into the catalogue, never the argument
    for (std::size_t c = 0; c < calc::codec_count(); ++c)
        if (name == calc::codec_at(c).name) return calc::codec_at(c);
    // A miss has no codec to refer to, so it throws. GoogleTest reports the exception as a failure
    // of the running test, with the misspelled name in its text.
    throw std::runtime_error("no codec " + std::string(name));
}

// One expected result: the codec by its catalogue name, the raster and rate to ask for, and the
// bytes of a single frame. The rate is a float because codec_figure is given one, so 29.97f here
// is the same value as in the call.
struct Worked {
    const char* codec;
    Raster raster;
    float frame_rate;
    std::uint64_t frame_bytes;
};

// Worked figures, read from the facts' README and tables by hand (the ProRes and odd-raster DNxHR
// rows worked out with pencil-and-paper arithmetic of the stated rules), never from the catalogue.
const Worked worked[] = {
    // The packings added from uncompressed_packing.tsv: AVrp as r210 (its 1920x1080 and 720x576 examples),
    // DPX 16-bit RGB at 6 bytes a pixel (its examples), DPX 8-bit RGB at 3, each line to a multiple of 4:
    // 1664 + 1080 x 5760, and at 1921 wide 1664 + 1080 x 5764.
    {"AVrp", {1920, 1080}, 25, 8294400},
    {"AVrp", {720, 576}, 25, 1769472},
    {"DPX 16-bit", {1920, 1080}, 25, 12443264},
    {"DPX 16-bit", {3840, 2160}, 25, 49768064},
    {"DPX 8-bit", {1920, 1080}, 25, 6222464},
    {"DPX 8-bit", {1921, 1080}, 25, 6226784},
    // DNxHR at 1920x1080 (the DNxHD sizes) and 3840x2160.
    {"DNxHR 444", {1920, 1080}, 25, 1835008},
    {"DNxHR HQX", {1920, 1080}, 25, 917504},
    {"DNxHR HQ", {1920, 1080}, 25, 917504},
    {"DNxHR SQ", {1920, 1080}, 25, 606208},
    {"DNxHR LB", {1920, 1080}, 25, 188416},
    {"DNxHR 444", {3840, 2160}, 25, 7286784},
    {"DNxHR HQX", {3840, 2160}, 25, 3641344},
    {"DNxHR HQ", {3840, 2160}, 25, 3641344},
    {"DNxHR SQ", {3840, 2160}, 25, 2408448},
    {"DNxHR LB", {3840, 2160}, 25, 749568},
    // 2048x1080: 1080 is no multiple of 16, 68 macroblock rows; the smallest raster meets the floor of 8192.
    {"DNxHR HQX", {2048, 1080}, 24, 978944},
    {"DNxHR LB", {256, 120}, 24, 8192},
    {"DNxHR 444", {256, 120}, 24, 28672},
    // AVC-Intra by frame-rate family: 29.97 and 59.94 share a size, 25 and 50 another, 23.976 its own.
    {"AVC-Intra 100", {1920, 1080}, 29.97f, 472576},
    {"AVC-Intra 100", {1920, 1080}, 59.94f, 472576},
    {"AVC-Intra 100", {1920, 1080}, 25, 568832},
    {"AVC-Intra 100", {2048, 1080}, 50, 568832},
    {"AVC-Intra 100", {1920, 1080}, 23.976f, 472576},
    {"AVC-Intra 100", {1280, 720}, 50, 284672},
    {"AVC-Intra 50", {1440, 1080}, 25, 281088},
    {"AVC-Intra 50", {1440, 1080}, 29.97f, 232960},
    {"AVC-Intra 50", {960, 720}, 59.94f, 116736},
    {"AVC-Intra 200", {1920, 1080}, 25, 1144320},
    {"AVC-Intra 200", {1920, 1080}, 23.976f, 952832},
    {"AVC-Intra 200", {1280, 720}, 25, 572416},
    {"XAVC Intra class 300", {3840, 2160}, 59.94f, 1260032},
    {"XAVC Intra class 480", {4096, 2160}, 23.976f, 2009600},
    {"D10 50", {720, 576}, 25, 250000},
    {"D10 30", {720, 486}, 29.97f, 125125},
    {"D10 40", {720, 480}, 29.97f, 166833},
    {"DNxHD HQX 1080p", {1920, 1080}, 23.976f, 917504},
    {"DNxHD SQ 720p", {1280, 720}, 59.94f, 303104},
    {"DNxHD HQ TR 1080i", {1440, 1080}, 29.97f, 606208},
    {"DNxHD SQ TR 720p", {960, 720}, 50, 212992},
    // v210's line rule, ceil(w/48) x 128 bytes, at 1920, 3840 and 720 wide; 1280 is 26.7 groups.
    {"v210", {1920, 1080}, 25, 5529600},
    {"v210", {3840, 2160}, 25, 22118400},
    {"v210", {720, 576}, 25, 1105920},
    {"v210", {1280, 720}, 25, 27 * 128 * 720},
    // The other packings' worked sizes at 1920x1080, 3840x2160 and 720x576.
    {"2vuy", {1920, 1080}, 25, 4147200},
    {"2vuy", {720, 576}, 25, 829440},
    {"10-bit packed 4:2:2", {3840, 2160}, 25, 20736000},
    {"r210", {1920, 1080}, 25, 8294400},
    {"r210", {720, 576}, 25, 1769472},
    {"DPX 10-bit", {1920, 1080}, 25, 8296064},
    {"DPX 10-bit", {720, 576}, 25, 1660544},
    {"DPX 12-bit", {3840, 2160}, 25, 49768064},
    {"DPX 12-bit", {720, 576}, 25, 2489984},
    {"b48r", {3840, 2160}, 25, 49766400},
    {"b64a", {720, 576}, 25, 3317760},
    {"v216", {1920, 1080}, 25, 8294400},
    {"v216", {720, 576}, 25, 1658880},
    // ProRes at Apple's targets: M Mbit/s at a listed size and rate is M x 125000 / fps bytes a frame.
    {"ProRes 422 HQ", {1920, 1080}, 25, 920000},
    {"ProRes 422 HQ", {3840, 2160}, 25, 3685000},
    {"ProRes 422 Proxy", {1280, 720}, 25, 95000},
    {"ProRes 4444 XQ", {3840, 2160}, 25, 8295000},
    {"ProRes 422", {1920, 1080}, 25, 610000},
    // The NTSC rates take their whole rate's bits per frame: 220 at 30, 176 at 24, 440 at 60 are all
    // 916666.67 bytes; 707 Mbit/s at 24 is 3682291.67; 63 at 30 is 262500.
    {"ProRes 422 HQ", {1920, 1080}, 29.97f, 916667},
    {"ProRes 422 HQ", {1920, 1080}, 23.976f, 916667},
    {"ProRes 422 HQ", {1920, 1080}, 59.94f, 916667},
    {"ProRes 422 HQ", {3840, 2160}, 23.976f, 3682292},
    {"ProRes 422 HQ", {720, 486}, 29.97f, 262500},
    // Other rates take the nearest listed one, the higher at a tie: 720x576 lists 25 alone (12 Mbit/s),
    // 48 is nearest 50 (184), 27.5 lies midway between 25 and 30, 120 is beyond 60 (440).
    {"ProRes 422 Proxy", {720, 576}, 50, 60000},
    {"ProRes 422 HQ", {1280, 720}, 48, 460000},
    {"ProRes 422 HQ", {1920, 1080}, 27.5f, 916667},
    {"ProRes 422 HQ", {1920, 1080}, 120, 916667},
    // An unlisted size: the listed size nearest in pixels, scaled by the pixel count. 720x480 from
    // 720x486 (63 Mbit/s at 30): 262500 x 480/486 = 259259.26; 1998x1080 from 2048x1080 (201 at 24):
    // 1046875 x 1998/2048 = 1021316.5; 7680x4320 from 8192x4320 (3146 at 25): 15730000 x 0.9375.
    {"ProRes 422 HQ", {720, 480}, 29.97f, 259259},
    {"ProRes 422 HQ", {1998, 1080}, 24, 1021317},
    {"ProRes 422 HQ", {7680, 4320}, 25, 14746875},
    // ARRIRAW: 12 bits a photosite, w x h x 3 / 2 bytes, a half byte up: the ALEXA XT modes and an odd raster,
    // 3413 x 2197 = 7498361 photosites, 11247541.5 bytes.
    {"ARRIRAW 16:9 2.8K", {2880, 1620}, 24, 6998400},
    {"ARRIRAW 16:9 2.8K", {2880, 1620}, 120, 6998400},
    {"ARRIRAW 4:3 2.8K", {2880, 2160}, 25, 9331200},
    {"ARRIRAW Open Gate", {3414, 2198}, 23.976f, 11255958},
    {"ARRIRAW", {3414, 2198}, 24, 11255958},
    {"ARRIRAW", {3413, 2197}, 24, 11247542},
};

// Looks up each row's codec, asks for its figure and compares the bytes exactly. The same rows
// serve again in the video rate test, which takes only their frame bytes and rates.
TEST(CodecCatalogue, GivesTheWorkedFrameSizes) {
    for (const Worked& w : worked) {
        SCOPED_TRACE(std::string(w.codec) + " at " + std::to_string(w.raster.width) + "x" +
                     std::to_string(w.raster.height));
        // A figure is read in order: defined says whether the other members mean anything,
        // per_second says what the bytes count, and only then are the bytes compared. The
        // assertion on defined ends the test at the first codec that is missing a raster.
        const calc::CodecFigure f = calc::codec_figure(named(w.codec), w.raster, w.frame_rate);
        ASSERT_TRUE(f.defined);
        EXPECT_FALSE(f.per_second);
        EXPECT_EQ(f.bytes, w.frame_bytes);
    }
    // This codec has a constant stream rather than a frame size, so its bytes count one second:
    // 50000000 bits / 8 = 6250000 bytes, whatever the frame rate.
    const calc::CodecFigure stream = calc::codec_figure(named("XDCAM HD422 50"), {1920, 1080}, 23.976f);
    EXPECT_TRUE(stream.defined && stream.per_second);
    EXPECT_EQ(stream.bytes, 50000000u / 8);
}

// Every row of Apple's table, read from the facts: at a listed size and rate the frame is the table's
// Mbit/s x 125000 / fps bytes, to the nearest byte, so the video rate gives back the table's figure
// within half a byte a frame. An interlaced row's fps counts frames: the same rule.
TEST(CodecCatalogue, ProResGivesEveryRowOfApplesTable) {
    std::vector<std::string> lines;
    std::string text = prores_targets_tsv;
    for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
    }
    ASSERT_EQ(lines.front().rfind("flavour\tfourcc\twidth\theight\tfps\tscan\tmbit_per_s\t", 0), 0u);
    std::size_t checked = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells;
        for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
            end = lines[i].find('\t', start);
            cells.push_back(lines[i].substr(start, end == std::string::npos ? end : end - start));
        }
        ASSERT_GE(cells.size(), 7u) << lines[i];
        std::string flavour = cells[0];
        if (const std::size_t note = flavour.find(" (no alpha)"); note != std::string::npos) flavour.erase(note);
        const auto w = static_cast<std::uint32_t>(std::stoul(cells[2]));
        const auto h = static_cast<std::uint32_t>(std::stoul(cells[3]));
        const std::uint64_t fps = std::stoul(cells[4]);
        const std::uint64_t megabits = std::stoul(cells[6]);
        SCOPED_TRACE(lines[i].substr(0, 40));
        const calc::CodecFigure f = calc::codec_figure(named(flavour), {w, h}, static_cast<float>(fps));
        ASSERT_TRUE(f.defined);
        EXPECT_EQ(f.bytes, (megabits * 125000 * 2 + fps) / (2 * fps));
        const std::uint64_t bits = f.bytes * 8 * fps, table = megabits * 1000000;
        EXPECT_LE(bits > table ? bits - table : table - bits, 4 * fps);
        ++checked;
    }
    EXPECT_EQ(checked, lines.size() - 1);
    EXPECT_GT(checked, 0u);
}

// Apple's target says so, and where it was scaled, from which listed size and rate.
TEST(CodecCatalogue, ProResBasisNamesTheListedSizeAndRate) {
    const struct {
        const char* codec;
        Raster raster;
        float frame_rate;
        const char* basis;
    } cases[] = {
        {"ProRes 422 HQ", {1920, 1080}, 25, "Apple's target of 184 Mbit/s for ProRes 422 HQ at 1920x1080 and 25 fps; "
                                            "real files are usually 5 to 10 % below it"},
        {"ProRes 422 HQ", {720, 480}, 29.97f,
         "Apple's target of 63 Mbit/s for ProRes 422 HQ at 720x486 and 30 fps, the listed frame rate nearest to this "
         "one, as bits per frame, scaled by the pixel count from 720x486, the listed frame size nearest in pixels; "
         "real files are usually 5 to 10 % below it"},
        {"ProRes 422 LT", {1920, 1080}, 30,
         "Apple's target of 102 Mbit/s for ProRes 422 LT at 1920x1080 and 30 fps (the table's; Apple's SDK header "
         "says about 100 at 29.97 fps); real files are usually 5 to 10 % below it"},
        {"ProRes 4444", {4096, 2160}, 24,
         "Apple's target of 1131 Mbit/s for ProRes 4444 (without alpha) at 4096x2160 and 24 fps; real files are "
         "usually 5 to 10 % below it"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calc::codec_basis(named(c.codec), c.raster, c.frame_rate), c.basis);
        EXPECT_EQ(calc::codec_note(named(c.codec), c.raster, c.frame_rate),
                  std::string("Video rate is an estimate: ") + c.basis + ".");
    }
    EXPECT_EQ(calc::codec_note(named("ARRIRAW"), {3414, 2198}, 24), "");
}

// DNxHR's frame size the second way: the bytes of one macroblock as whole bytes and 255ths, the
// product floored part by part, the rounding to 4096 decided by the remainder; compared over many rasters.
std::uint64_t dnxhr_by_remainders(std::uint64_t per_macroblock_times_255, std::uint64_t w, std::uint64_t h) {
    // Partly filled macroblocks count whole, in both directions: a height of 1080 is 67 x 16 + 8,
    // which gives 68 rows.
    const std::uint64_t columns = w / 16 + (w % 16 != 0 ? 1 : 0);
    const std::uint64_t rows = h / 16 + (h % 16 != 0 ? 1 : 0);
    const std::uint64_t blocks = columns * rows;
    // Splitting the numerator keeps the division exact without the full product. For 28672 the
    // parts are 112 whole and 112/255, and 1920x1080 has 120 x 68 = 8160 blocks.
    const std::uint64_t whole = per_macroblock_times_255 / 255;
    const std::uint64_t part = per_macroblock_times_255 % 255;
    // Only the second term can have a fraction, so flooring it alone floors the whole sum. With
    // 8160 blocks: 913920 + 913920 / 255 = 913920 + 3584 = 917504, which is exactly 224 pages of
    // 4096.
    const std::uint64_t floored = blocks * whole + blocks * part / 255;
    std::uint64_t pages = floored / 4096;
    // A remainder of exactly half a page, 2048, rounds up.
    if (floored % 4096 >= 2048) ++pages;
    // The smallest size is two pages. For 5888 at 256x120 there are 128 blocks, 2944 + 11 = 2955
    // bytes, which round to one page and are then raised to 8192.
    return pages < 2 ? 8192 : pages * 4096;
}

TEST(CodecCatalogue, DnxhrFollowsItsRuleAtEveryRaster) {
    // Each number is the bytes of one macroblock times 255, kept as an integer so that the second
    // calculation needs no floating point. HQ and HQX share a number and therefore share every
    // size.
    const std::pair<const char*, std::uint64_t> profiles[] = {
        {"DNxHR LB", 5888}, {"DNxHR SQ", 18944}, {"DNxHR HQ", 28672}, {"DNxHR HQX", 28672}, {"DNxHR 444", 57344}};
    for (const auto& [name, numerator] : profiles) {
        const calc::Codec& codec = named(name);
        // The step of 37 has no factor in common with 16, so the widths run through every
        // remainder of a division by 16. The heights start at 120, the least one accepted, and end
        // at 65535, the greatest.
        for (std::uint32_t w = 256; w <= 8192; w += 37)
            for (const std::uint32_t h : {120u, 121u, 480u, 720u, 1080u, 1088u, 1556u, 2160u, 4320u, 65535u}) {
                const calc::CodecFigure f = calc::codec_figure(codec, {w, h}, 30);
                // Assertions rather than expectations: a wrong rule would fail at thousands of
                // rasters, and the first one, named in the message, is enough to find it.
                ASSERT_TRUE(f.defined) << name << " " << w << "x" << h;
                ASSERT_EQ(f.bytes, dnxhr_by_remainders(numerator, w, h)) << name << " " << w << "x" << h;
            }
    }
}

// bytes x the frame rate's float as one double product, rounded once, then to the nearest float.
TEST(CodecCatalogue, VideoRateIsTheProductRoundedToTheStoredFloat) {
    using reference::Precision;
    for (const Worked& w : worked) {
        // The row's own rate is followed by fixed ones, including a very small and a very large
        // rate. The codec need not be defined at them, because the figure below is built by hand
        // and never looked up in the catalogue.
        for (const float fps : {w.frame_rate, 23.976f, 29.97f, 59.94f, 14.985f, 119.88f, 1e-3f, 3e5f}) {
            const calc::CodecFigure figure{true, false, w.frame_bytes};
            // The reference follows the same two roundings in the same order: the exact product to
            // a double, then that double to a float. Rounding the exact product straight to a
            // float could give another last bit where the first rounding lands on a tie.
            const reference::Exact in_double = reference::rounded_product(
                reference::exact_of(static_cast<double>(w.frame_bytes)), reference::exact_of(fps),
                Precision::binary64);
            const float expected = reference::float_of(reference::rounded(in_double, Precision::binary32));
            // Compared for equality, not nearness, since the stored float must be this very value.
            EXPECT_EQ(calc::codec_video_rate(figure, fps), expected) << w.codec << " at " << fps;
        }
    }
    // The figures a user meets: 3641344 bytes at 25 fps exactly, and D10 50's 30000/1001 family.
    EXPECT_EQ(calc::codec_video_rate({true, false, 3641344}, 25), 91033600.0f);
    // The second member marks a figure per second, so the rate is the bytes themselves: 6250000
    // stays 6250000 at 59.94 fps.
    EXPECT_EQ(calc::codec_video_rate({true, true, 6250000}, 59.94f), 6250000.0f);
}

TEST(CodecCatalogue, RefusesRastersAndRatesItDoesNotDefine) {
    const struct {
        const char* codec;
        Raster raster;
        float frame_rate;
    } undefined[] = {
        {"AVC-Intra 100", {3840, 2160}, 29.97f}, {"AVC-Intra 100", {1920, 1080}, 24},
        {"AVC-Intra 100", {1920, 1080}, 30},     {"AVC-Intra 50", {1920, 1080}, 25},
        {"XAVC Intra class 300", {1920, 1080}, 25}, {"D10 50", {720, 576}, 29.97f},
        {"D10 50", {720, 486}, 25},              {"DNxHD HQX 1080p", {1280, 720}, 25},
        {"DNxHD HQX 720p", {1920, 1080}, 59.94f}, {"DNxHR HQX", {255, 1080}, 25},
        {"DNxHR HQX", {1920, 119}, 25},          {"v210", {1919, 1080}, 25},
        {"2vuy", {721, 576}, 25},                {"XDCAM HD422 50", {1280, 720}, 50},
        {"ProRes 422", {65536, 16}, 25},         {"b64a", {0, 1080}, 25},
        // Interlaced entries are defined in frames: their field rates are not theirs.
        {"DNxHD HQ 1080i", {1920, 1080}, 59.94f}, {"DNxHD SQ 1080i", {1920, 1080}, 50},
        {"DNxHD HQ TR 1080i", {1440, 1080}, 60},  {"D10 50", {720, 576}, 50},
        {"ARRIRAW Open Gate", {2880, 1620}, 24}, {"ARRIRAW Open Gate", {3414, 2198}, 76},
        {"ARRIRAW 4:3 2.8K", {2880, 2160}, 0.5f}, {"XAVC S 4K 100M", {1920, 1080}, 25},
        {"XAVC S 4K 60M", {3840, 2160}, 50},     {"XAVC S HD 50M", {1920, 1080}, 100},
        {"XAVC S HD 100M (high frame rate)", {1920, 1080}, 60}, {"AVCHD PS", {1280, 720}, 25},
        {"AVCHD LP", {1280, 720}, 25},           {"AVCHD FX", {1440, 1080}, 25},
    };
    for (const auto& u : undefined)
        EXPECT_FALSE(calc::codec_figure(named(u.codec), u.raster, u.frame_rate).defined)
            << u.codec << " " << u.raster.width << "x" << u.raster.height << " " << u.frame_rate;
    // Their frame rates are, and a progressive entry takes any rate.
    EXPECT_TRUE(calc::codec_figure(named("DNxHD HQ 1080i"), {1920, 1080}, 29.97f).defined);
    EXPECT_TRUE(calc::codec_figure(named("DNxHD HQ 1080i"), {1920, 1080}, 30).defined);
    EXPECT_TRUE(calc::codec_figure(named("DNxHD HQ 1080p"), {1920, 1080}, 59.94f).defined);
    // The largest raster is still defined, and its bytes are exact in a double.
    const calc::CodecFigure largest = calc::codec_figure(named("b64a"), {65535, 65535}, 60);
    ASSERT_TRUE(largest.defined);
    EXPECT_EQ(largest.bytes, 65535ull * 65535ull * 8);
}

TEST(CodecCatalogue, HoldsTheFamiliesWithSourcesAndTheirKindsOfFigure) {
    using calc::CodecFamily;
    // The makers' figures, by hand from the camera formats' facts; every other entry is exact but ProRes.
    const std::pair<const char*, const char*> kinds[] = {
        {"XAVC S 4K 100M", "approximate"}, {"XAVC S HD 60M (high frame rate)", "approximate"},
        {"AVCHD PS", "maximum"},           {"AVCHD FX", "maximum"},
        {"AVCHD FH", "average"},           {"AVCHD LP", "average"},
        {"XDCAM EX HQ", "maximum"},        {"XDCAM EX SP", "constant"},
        {"Canon XF 50", "constant"},
    };
    for (const auto& [name, kind] : kinds) EXPECT_STREQ(calc::codec_figure_word(named(name)), kind) << name;
    std::set<CodecFamily> families;
    std::set<std::string> names;
    for (std::size_t c = 0; c < calc::codec_count(); ++c) {
        const calc::Codec& codec = calc::codec_at(c);
        SCOPED_TRACE(codec.name);
        families.insert(codec.family);
        EXPECT_TRUE(names.insert(codec.name).second);
        const bool camera = codec.family >= CodecFamily::xavc_s;
        const std::string word = calc::codec_figure_word(codec);
        if (!camera) {
            EXPECT_EQ(word, codec.family == CodecFamily::prores ? "estimate" : "exact");
        }
        EXPECT_EQ(calc::codec_is_exact(codec), word == "exact" || word == "constant");
        // The sound is in the rate of XAVC S and AVCHD alone.
        EXPECT_EQ(calc::codec_covers_sound(codec),
                  codec.family == CodecFamily::xavc_s || codec.family == CodecFamily::avchd);
        // Figures read from a repository name its commit; the makers' documents have none.
        EXPECT_EQ(std::string(codec.source).find(" @") != std::string::npos,
                  codec.family <= CodecFamily::prores) << codec.source;
        EXPECT_EQ(calc::codec_figure_text(codec).empty(), word == "exact");
        EXPECT_FALSE(calc::codec_defined_at(codec).empty());
    }
    EXPECT_EQ(families.size(), static_cast<std::size_t>(CodecFamily::canon_xf) + 1);
    // Each formats row's frame rate text reads, as a user types it, as the row's float.
    for (std::size_t i = 0; i < calc::codec_format_count(); ++i) {
        const calc::CodecFormat& f = calc::codec_format_at(i);
        const calc::Reading<calc::Choice> r = calc::read_input(calc::Input::frame_rate, f.frame_rate_text);
        ASSERT_TRUE(r.value.has_value()) << f.frame_rate_text;
        EXPECT_EQ(r.value->value, f.frame_rate) << f.frame_rate_text;
    }
    EXPECT_EQ(calc::codec_defined_at(named("AVC-Intra 100")),
              "1280x720 at 23.976, 25, 29.97, 50 and 59.94 fps; 1920x1080 at 23.976, 25, 29.97, 50 and 59.94 fps; "
              "2048x1080 at 23.976, 25, 29.97, 50 and 59.94 fps");
    EXPECT_EQ(calc::codec_defined_at(named("DNxHD HQ 1080i")),
              "1920x1080, interlaced, at any frame rate in frames a second, not fields (25, 29.97 or 30 for 50, 59.94 "
              "or 60 fields)");
    EXPECT_EQ(calc::codec_defined_at(named("XAVC S 4K 60M")), "3840x2160 at 23.976, 24, 25, 29.97 and 30 fps");
    EXPECT_EQ(calc::codec_defined_at(named("AVCHD FX")), "1920x1080 and 1280x720, at any frame rate");
    EXPECT_EQ(calc::codec_defined_at(named("XDCAM EX SP")),
              "any raster up to 65535x65535, at any frame rate: the maker's rate does not depend on the raster");
    EXPECT_EQ(calc::codec_defined_at(named("ARRIRAW 16:9 2.8K")), "2880x1620, the mode's raster, at 0.75 to 120 fps");
}

// Spellings as people type them, written from the facts (dnx.tsv's profiles and trade names,
// prores.tsv's FourCCs, fixed_rate_formats.tsv's class names), each with the entry it names or every
// entry a partial name names, in the catalogue's order.
struct Spelling {
    const char* text;
    std::vector<const char*> entries;
};
const Spelling spellings[] = {
    // Separators and case.
    {"DNxHR HQX", {"DNxHR HQX"}},
    {"dnxhr-hqx", {"DNxHR HQX"}},
    {"DNxHR_HQX", {"DNxHR HQX"}},
    {"DNxHRHQX", {"DNxHR HQX"}},
    {"prores-hq", {"ProRes 422 HQ"}},
    {"ProRes_422_HQ", {"ProRes 422 HQ"}},
    {"prores422", {"ProRes 422"}},
    {"prores xq", {"ProRes 4444 XQ"}},
    {"ProRes 444", {"ProRes 4444"}},
    {"10-bit packed 4:2:2", {"10-bit packed 4:2:2"}},
    {"10 bit packed 4:2:2", {"10-bit packed 4:2:2"}},
    {"uyvy", {"2vuy"}},
    {"V210", {"v210"}},
    {"avrp", {"AVrp"}},
    {"DPX 8-bit", {"DPX 8-bit"}},
    {"dpx_16_bit", {"DPX 16-bit"}},
    // FourCCs.
    {"apco", {"ProRes 422 Proxy"}},
    {"apcs", {"ProRes 422 LT"}},
    {"apcn", {"ProRes 422"}},
    {"apch", {"ProRes 422 HQ"}},
    {"AP4H", {"ProRes 4444"}},
    {"ap4x", {"ProRes 4444 XQ"}},
    // Short forms.
    {"AVCI100", {"AVC-Intra 100"}},
    {"AVC-I 50", {"AVC-Intra 50"}},
    {"AVC Intra 200", {"AVC-Intra 200"}},
    {"avc-intra class 100", {"AVC-Intra 100"}},
    {"AVCI class 100", {"AVC-Intra 100"}},
    {"XAVC-I 300", {"XAVC Intra class 300"}},
    {"XAVC Intra 480", {"XAVC Intra class 480"}},
    {"XAVC-I class 480", {"XAVC Intra class 480"}},
    {"MPEG IMX 50", {"D10 50"}},
    {"MPEG-IMX 30", {"D10 30"}},
    {"IMX 40", {"D10 40"}},
    {"D-10 50", {"D10 50"}},
    {"D10 (IMX) 40", {"D10 40"}},
    {"xdcam hd 422", {"XDCAM HD422 50"}},
    // Trade numbers with their raster.
    {"DNxHD 220x 1080p", {"DNxHD HQX 1080p"}},
    {"DNxHD 220 1080i", {"DNxHD HQ 1080i"}},
    {"dnxhd 145 720p", {"DNxHD SQ 720p"}},
    {"DNxHD 36 1080p", {"DNxHD LB 1080p"}},
    // A part of one name only.
    {"DNxHD 444", {"DNxHD 444 1080p"}},
    {"ProRes Proxy", {"ProRes 422 Proxy"}},
    // Families, profiles and trade numbers without their raster name every entry they are part of.
    {"DNxHR", {"DNxHR LB", "DNxHR SQ", "DNxHR HQ", "DNxHR HQX", "DNxHR 444"}},
    {"ProRes",
     {"ProRes 422 Proxy", "ProRes 422 LT", "ProRes 422", "ProRes 422 HQ", "ProRes 4444", "ProRes 4444 XQ"}},
    {"AVC-Intra", {"AVC-Intra 50", "AVC-Intra 100", "AVC-Intra 200"}},
    {"AVCI", {"AVC-Intra 50", "AVC-Intra 100", "AVC-Intra 200"}},
    {"D10", {"D10 30", "D10 40", "D10 50"}},
    {"IMX", {"D10 30", "D10 40", "D10 50"}},
    {"XAVC Intra", {"XAVC Intra class 300", "XAVC Intra class 480"}},
    {"XAVC-I", {"XAVC Intra class 300", "XAVC Intra class 480"}},
    {"HQX", {"DNxHD HQX 1080p", "DNxHD HQX 1080i", "DNxHD HQX 720p", "DNxHR HQX"}},
    {"DNxHD 220x", {"DNxHD HQX 1080p", "DNxHD HQX 1080i", "DNxHD HQX 720p"}},
    {"DNxHD SQ", {"DNxHD SQ 1080p", "DNxHD SQ 1080i", "DNxHD SQ 720p", "DNxHD SQ TR 1080p", "DNxHD SQ TR 720p"}},
    {"ProRes 4444", {"ProRes 4444"}},  // a whole name before the names it is part of
    {"4444", {"ProRes 4444", "ProRes 4444 XQ"}},
    // The camera formats and ARRIRAW's modes, as the camera formats' facts name them.
    {"ARRIRAW", {"ARRIRAW"}},  // the entry at any raster, before the modes it is part of
    {"arriraw-open-gate", {"ARRIRAW Open Gate"}},
    {"ARRIRAW_16:9_2.8K", {"ARRIRAW 16:9 2.8K"}},
    {"Open Gate", {"ARRIRAW Open Gate"}},
    {"ARRIRAW 2.8K", {"ARRIRAW 16:9 2.8K", "ARRIRAW 4:3 2.8K"}},
    {"XAVC S", {"XAVC S 4K 100M", "XAVC S 4K 60M", "XAVC S HD 50M", "XAVC S HD 100M (high frame rate)",
                "XAVC S HD 60M (high frame rate)"}},
    {"xavc-s-4k-100m", {"XAVC S 4K 100M"}},
    {"XAVC_S_HD_50M", {"XAVC S HD 50M"}},
    {"XAVC S HD 100M HFR", {"XAVC S HD 100M (high frame rate)"}},
    {"XAVC S 4K", {"XAVC S 4K 100M", "XAVC S 4K 60M"}},
    {"XAVC S HD", {"XAVC S HD 50M", "XAVC S HD 100M (high frame rate)", "XAVC S HD 60M (high frame rate)"}},
    {"AVCHD", {"AVCHD PS", "AVCHD FX", "AVCHD FH", "AVCHD HQ", "AVCHD LP"}},
    {"avchd-fx", {"AVCHD FX"}},
    {"AVCHD_LP", {"AVCHD LP"}},
    {"XDCAM EX", {"XDCAM EX HQ", "XDCAM EX SP"}},
    {"xdcam-ex-sp", {"XDCAM EX SP"}},
    {"XDCAM", {"XDCAM HD422 50", "XDCAM EX HQ", "XDCAM EX SP"}},
    {"Canon XF 50 Mbit/s 4:2:2", {"Canon XF 50"}},
    {"canon_xf_50", {"Canon XF 50"}},
    {"Canon XF", {"Canon XF 50"}},
};

TEST(CodecNames, EverySpellingNamesItsEntryOrEveryEntryItNames) {
    for (const Spelling& s : spellings) {
        SCOPED_TRACE(s.text);
        const calc::Reading<std::size_t> r = calc::read_codec(s.text);
        if (s.entries.size() == 1) {
            ASSERT_TRUE(r.value.has_value()) << r.error;
            EXPECT_STREQ(calc::codec_at(*r.value).name, s.entries.front());
            continue;
        }
        ASSERT_FALSE(r.value.has_value());
        std::string listed;
        for (std::size_t i = 0; i < s.entries.size(); ++i) {
            if (i > 0) listed += i + 1 == s.entries.size() ? " and " : ", ";
            listed += std::string("\"") + s.entries[i] + "\"";
        }
        EXPECT_EQ(r.error, "codec \"" + std::string(s.text) + "\": ambiguous, it names " + listed + "; give one of them");
    }
    // Every name the catalogue lists for an entry reads back as that entry.
    for (std::size_t c = 0; c < calc::codec_count(); ++c) {
        std::vector<std::string> texts = calc::codec_other_names(c);
        texts.emplace_back(calc::codec_at(c).name);
        for (const std::string& text : texts) {
            const calc::Reading<std::size_t> r = calc::read_codec(text);
            ASSERT_TRUE(r.value.has_value()) << text << ": " << r.error;
            EXPECT_EQ(*r.value, c) << text;
        }
    }
}

TEST(CodecNames, OfferTheNearestOfTheFamilyTheTextNamesFirst) {
    const struct {
        const char* text;
        const char* family;  // of every entry offered
        const char* first;   // the nearest, where one is plainly nearest
    } cases[] = {
        {"AVCI 120", "AVC-Intra", nullptr},       {"XAVC 600", "XAVC Intra", nullptr},
        {"apcx", "ProRes", nullptr},              {"DNxHD 185x", "DNxHD", nullptr},
        {"ProRes 442 HQ", "ProRes", "ProRes 422 HQ"}, {"DNxHR HQY", "DNxHR", nullptr},
        {"D10 60", "D10", nullptr},               {"DPX 9-bit", "Uncompressed", nullptr},
        {"XAVC-I 300 AVC-Intra", "XAVC Intra", nullptr},
        {"XAVC S 4K 200M", "XAVC S", nullptr},   {"AVCHD PX", "AVCHD", nullptr},
        {"ARRIRAW 3.4K", "ARRIRAW", nullptr},     {"XDCAM EX LP", "XDCAM EX", nullptr},
        {"Canon XF 100", "Canon XF", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const calc::Reading<std::size_t> r = calc::read_codec(c.text);
        ASSERT_FALSE(r.value.has_value());
        const std::string lead = "codec \"" + std::string(c.text) + "\": no codec of that name; the nearest are ";
        ASSERT_EQ(r.error.rfind(lead, 0), 0u) << r.error;
        EXPECT_NE(r.error.find("(brimlo-rate --list codecs lists them all)"), std::string::npos);
        if (c.first != nullptr) {
            EXPECT_EQ(r.error.rfind(lead + "\"" + c.first + "\"", 0), 0u) << r.error;
        }
        // Each quoted name offered is of the family.
        const std::size_t end = r.error.find(" (brimlo-rate --list codecs");
        ASSERT_NE(end, std::string::npos);
        const std::string offers = r.error.substr(lead.size(), end - lead.size());
        std::size_t offered = 0;
        for (std::size_t at = offers.find('"'); at != std::string::npos;) {
            const std::size_t close = offers.find('"', at + 1);
            const std::string name = offers.substr(at + 1, close - at - 1);
            const calc::Reading<std::size_t> entry = calc::read_codec(name);
            ASSERT_TRUE(entry.value.has_value()) << name;
            EXPECT_STREQ(calc::family_name(calc::codec_at(*entry.value).family), c.family) << name;
            ++offered;
            at = offers.find('"', close + 1);
        }
        EXPECT_GE(offered, 1u);
    }
    // An empty name is told so; 2 5 is not 25: spaces between numbers count.
    for (const char* empty : {"", "  ", "-_-"}) {
        const calc::Reading<std::size_t> r = calc::read_codec(empty);
        ASSERT_FALSE(r.value.has_value());
        EXPECT_NE(r.error.find("\": empty: give a codec's name"), std::string::npos) << r.error;
    }
    EXPECT_FALSE(calc::read_codec("D1050").value.has_value());
    // Bytes that could pose as a number in the comparison name nothing.
    EXPECT_FALSE(calc::read_codec("D\x01" "10e0\x02 50").value.has_value());
}

TEST(CodecRasters, ComeFromTheRowOrTheFreeText) {
    // A row number of zero or more picks from the list of frame sizes, and the text is then empty.
    // With -1 the raster is read from the text.
    const std::optional<Raster> row = calc::raster_of(3, "");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->width, 1920u);
    EXPECT_EQ(row->height, 1080u);
    // The two escaped bytes are the multiplication sign in UTF-8. It is accepted in place of the
    // letter x, with spaces around the numbers and at both ends.
    const std::optional<Raster> free = calc::raster_of(-1, " 3840 \xc3\x97 2160 ");
    ASSERT_TRUE(free.has_value());
    EXPECT_EQ(free->width, 3840u);
    EXPECT_EQ(free->height, 2160u);
    // The limit of 65535 is inclusive. The last text below has a height too large for 64 bits and
    // must be refused too, not wrapped round to a small number that would pass.
    EXPECT_TRUE(calc::raster_of(-1, "65535x65535").has_value());
    EXPECT_FALSE(calc::raster_of(-1, "65536x2").has_value());
    EXPECT_FALSE(calc::raster_of(-1, "2x99999999999999999999999").has_value());
}

// Builds a request from just the fields a test cares about; the others keep what a new
// RequestTexts holds. The codecs argument sets two flags together because the codec table is asked
// for with --table --codecs.
calc::Answered<calc::Request> read(const std::vector<std::pair<calc::Field, const char*>>& fields, bool codecs = false) {
    calc::RequestTexts texts;
    for (const auto& [field, text] : fields) texts.set(field, text);
    texts.table = codecs;
    texts.codecs = codecs;
    return calc::read_request(texts);
}

TEST(CodecRequest, NamesTheCompressionAndReplacesThePresets) {
    using calc::Field;
    // The preset supplies the frame rate, while the codec and the frame size given beside it
    // replace the preset's own compression and raster.
    const calc::Answered<calc::Request> r =
        read({{Field::preset, "HDV 1080i"}, {Field::codec, "dnxhr hqx"}, {Field::frame_size, "3840x2160"}});
    ASSERT_TRUE(r.value.has_value()) << r.error.message;
    EXPECT_EQ(r.value->compression_form, calc::CompressionForm::codec);
    ASSERT_TRUE(r.value->codec.has_value());
    EXPECT_STREQ(calc::codec_at(r.value->codec->codec).name, "DNxHR HQX");
    // The figure is already worked out when the request is read: DNxHR HQX at 3840x2160 has
    // 3641344 bytes a frame, the same as in the worked table.
    EXPECT_EQ(r.value->codec->figure.bytes, 3641344u);
    // With a codec in place of its compression, the request no longer is the HDV preset, so the
    // preset falls back to row 0.
    EXPECT_EQ(r.value->preset.row, 0);  // "(Custom)"
    const calc::Answered<calc::Answer> a = calc::answer(*r.value);
    ASSERT_TRUE(a.value.has_value());
    // HDV 1080i's 29.97 fps kept: 3641344 x 29.969999313354... = 109131077.1796875, stored as the float 109131080.
    EXPECT_EQ(a.value->quantities.video_rate, 109131080.0f);
    EXPECT_EQ(a.value->texts.video_rate, "109.13 MBytes/sec");
}

TEST(CodecRequest, RefusesOtherCompressionsAndUndefinedFormats) {
    using calc::Field;
    const std::string avc_intra_100 =
        "1280x720 at 23.976, 25, 29.97, 50 and 59.94 fps; 1920x1080 at 23.976, 25, 29.97, 50 and 59.94 fps; "
        "2048x1080 at 23.976, 25, 29.97, 50 and 59.94 fps";
    const std::string ntsc = "; an NTSC rate may also be given as its ratio, such as 24000/1001, or as a longer "
                             "decimal of it, such as 23.976023976";
    const struct {
        std::vector<std::pair<Field, const char*>> fields;
        std::string message;
    } cases[] = {
        {{{Field::codec, "v210"}, {Field::compression, "DV25"}},
         "options --compression and --codec cannot be given together"},
        {{{Field::stream_rate, "1MB/s"}, {Field::codec, "v210"}},
         "options --stream-rate and --codec cannot be given together"},
        // Only what is wrong: the raster, the rate, or both; the rate worded one way, row or typed.
        {{{Field::codec, "AVC-Intra 100"}, {Field::frame_size, "3840x2160"}, {Field::frame_rate, "29.97"}},
         "codec \"AVC-Intra 100\" is not defined at 3840x2160; it is defined at " + avc_intra_100},
        {{{Field::codec, "AVC-Intra 100"}, {Field::frame_size, "1920x1080"}, {Field::frame_rate, "24.0"}},
         "codec \"AVC-Intra 100\" is not defined at 24 fps; it is defined at " + avc_intra_100 + ntsc},
        {{{Field::codec, "AVC-Intra 100"}, {Field::frame_size, "1920x1080"}, {Field::frame_rate, "23.97 fps"}},
         "codec \"AVC-Intra 100\" is not defined at 23.97 fps; it is defined at " + avc_intra_100 + ntsc},
        {{{Field::codec, "AVC-Intra 100"}, {Field::frame_size, "720x576"}, {Field::frame_rate, "24 fps"}},
         "codec \"AVC-Intra 100\" is defined neither at 720x576 nor at 24 fps; it is defined at " + avc_intra_100 +
             ntsc},
        {{{Field::codec, "D10 50"}, {Field::frame_size, "720x576"}, {Field::frame_rate, "29.97"}},
         "codec \"D10 50\" is not defined at 720x576 at 29.97 fps; at 720x576 it is defined at 25 fps"},
        {{{Field::codec, "DNxHD HQ 720p"}, {Field::frame_size, "1920x1080"}, {Field::frame_rate, "59.94001"}},
         "codec \"DNxHD HQ 720p\" is not defined at 1920x1080; it is defined at 1280x720, progressive, at any frame "
         "rate"},
        // Field rates: the frame rate to give.
        {{{Field::codec, "DNxHD HQ 1080i"}, {Field::frame_size, "1920x1080"}, {Field::frame_rate, "59.94"}},
         "codec \"DNxHD HQ 1080i\" is interlaced and defined in frames a second: it records 29.97 frames (59.94 "
         "fields) a second, and 59.94 fps is its field rate; give --frame-rate 29.97"},
        {{{Field::codec, "DNxHD SQ 1080i"}, {Field::frame_size, "1920x1080"}, {Field::frame_rate, "60000/1001"}},
         "codec \"DNxHD SQ 1080i\" is interlaced and defined in frames a second: it records 29.97 frames (59.94 "
         "fields) a second, and 60000/1001 fps is its field rate; give --frame-rate 29.97"},
        {{{Field::codec, "D10 50"}, {Field::frame_size, "720x576"}, {Field::frame_rate, "50 fps"}},
         "codec \"D10 50\" is interlaced and defined in frames a second: it records 25 frames (50 fields) a second, "
         "and 50 fps is its field rate; give --frame-rate 25"},
        // Thin rasters: the frame size to give.
        {{{Field::codec, "AVC-Intra 50"}, {Field::frame_size, "1920x1080"}, {Field::frame_rate, "25"}},
         "codec \"AVC-Intra 50\" is not defined at 1920x1080; it codes 1920x1080 pictures at 1440x1080: give "
         "--frame-size 1440x1080; it is defined at 960x720 at 23.976, 25, 29.97, 50 and 59.94 fps; 1440x1080 at "
         "23.976, 25, 29.97, 50 and 59.94 fps"},
        {{{Field::codec, "DNxHD SQ TR 720p"}, {Field::frame_size, "1280x720"}},
         "codec \"DNxHD SQ TR 720p\" is not defined at 1280x720; it codes 1280x720 pictures at 960x720: give "
         "--frame-size 960x720; it is defined at 960x720, progressive, at any frame rate"},
        {{{Field::codec, "v210"}, {Field::frame_size, "70000x2"}},
         "frame size \"70000x2\": beyond 65535x65535, the largest raster a codec of the catalogue writes"},
        // The camera formats at the rasters and rates their makers give (NTSC rates in the 60 Hz regions).
        {{{Field::codec, "XAVC S HD 50M"}, {Field::frame_size, "1920x1080"}, {Field::frame_rate, "48"}},
         "codec \"XAVC S HD 50M\" is not defined at 48 fps; it is defined at 1920x1080 at 23.976, 24, 25, 29.97, 30, "
         "50, 59.94 and 60 fps" + ntsc},
        {{{Field::codec, "AVCHD HQ"}, {Field::frame_size, "1920x1080"}},
         "codec \"AVCHD HQ\" is not defined at 1920x1080; it codes 1920x1080 pictures at 1440x1080: give "
         "--frame-size 1440x1080; it is defined at 1440x1080 and 1280x720, at any frame rate"},
        {{{Field::codec, "ARRIRAW Open Gate"}, {Field::frame_rate, "76"}},
         "codec \"ARRIRAW Open Gate\" is not defined at 76 fps; it is defined at 3414x2198, the mode's raster, at "
         "0.75 to 75 fps"},
    };
    for (const auto& c : cases) {
        const calc::Answered<calc::Request> r = read(c.fields);
        ASSERT_FALSE(r.value.has_value()) << c.message;
        EXPECT_EQ(r.error.kind, calc::RequestError::Kind::unreadable);
        EXPECT_EQ(r.error.message, c.message);
    }
}

// A codec defined per frame-rate family takes each NTSC rate as its row's decimal, its ratio and a
// longer decimal of the ratio, cut or rounded; the video rate is the bytes times the rate as stored.
TEST(CodecRequest, TakesAnNtscRateInEachSpellingPeopleUse) {
    using calc::Field;
    const struct {
        const char* codec;
        const char* frame_rate;
        std::uint64_t frame_bytes;  // 0: refused
        float video_rate;           // bytes x the float nearest the rate typed, worked with exact fractions
    } cases[] = {
        {"AVC-Intra 100", "24000/1001", 472576, 11330494.0f},
        {"AVC-Intra 100", "23.976023976", 472576, 0},
        {"AVC-Intra 100", "23.97602", 472576, 0},  // cut at five places
        {"AVC-Intra 100", "23.976024", 472576, 0},  // rounded at six
        {"AVC-Intra 100", "23.9760", 472576, 0},
        {"AVC-Intra 100", "60000/1001", 472576, 28326234.0f},
        {"AVC-Intra 100", "59.94005994", 472576, 0},
        {"AVC-Intra 100", "30000 / 1001 fps", 472576, 0},
        {"AVC-Intra 100", "29.97003", 472576, 0},
        {"AVC-Intra 100", "50/2", 568832, 568832.0f * 25},  // 25 exactly: the 25 fps row
        {"AVC-Intra 100", "23.97", 0, 0},
        {"AVC-Intra 100", "23.977", 0, 0},
        {"AVC-Intra 100", "23.97603", 0, 0},  // neither cut (23.97602) nor rounded
        {"AVC-Intra 100", "24.5", 0, 0},
        {"AVC-Intra 100", "24000/1002", 0, 0},
        {"AVC-Intra 100", "23976/1000", 472576, 0},  // 23.976 exactly, as typed
        {"D10 50", "30000/1001", 208541, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codec) + " at " + c.frame_rate);
        const char* raster = std::string_view(c.codec) == "D10 50" ? "720x486" : "1920x1080";
        const calc::Answered<calc::Request> r =
            read({{Field::codec, c.codec}, {Field::frame_size, raster}, {Field::frame_rate, c.frame_rate}});
        if (c.frame_bytes == 0) {
            ASSERT_FALSE(r.value.has_value());
            EXPECT_NE(r.error.message.find("is not defined at " + std::string(c.frame_rate) + " fps"), std::string::npos)
                << r.error.message;
            continue;
        }
        ASSERT_TRUE(r.value.has_value()) << r.error.message;
        EXPECT_EQ(r.value->codec->figure.bytes, c.frame_bytes);
        if (c.video_rate != 0) {
            EXPECT_EQ(r.value->compression.value, c.video_rate);
        }
    }
}

TEST(CodecTable, HasEveryCodecDefinedAtTheRasterAndRate) {
    using calc::Field;
    const calc::Answered<calc::Request> r =
        read({{Field::frame_size, "1920x1080"}, {Field::frame_rate, "25"}, {Field::duration, "10m"}}, true);
    ASSERT_TRUE(r.value.has_value()) << r.error.message;
    const calc::Answered<std::vector<calc::CodecRow>> rows = calc::answer_codecs(*r.value);
    ASSERT_TRUE(rows.value.has_value());
    std::vector<std::string> names;
    for (const calc::CodecRow& row : *rows.value) names.emplace_back(calc::codec_at(row.codec).name);
    // Every entry defined there, once, in catalogue order.
    std::vector<std::string> defined;
    for (std::size_t c = 0; c < calc::codec_count(); ++c)
        if (calc::codec_figure(calc::codec_at(c), {1920, 1080}, 25).defined) defined.emplace_back(calc::codec_at(c).name);
    EXPECT_EQ(names, defined);
    EXPECT_EQ(names.front(), "DNxHD HQX 1080p");
    for (const char* present : {"DNxHD HQ 1080i", "DNxHR 444", "AVC-Intra 100", "AVC-Intra 200", "XDCAM HD422 50",
                                "v216", "ProRes 4444 XQ"})
        EXPECT_EQ(std::count(names.begin(), names.end(), present), 1) << present;
    for (const char* absent : {"DNxHD HQX 720p", "AVC-Intra 50", "XAVC Intra class 300", "D10 50"})
        EXPECT_EQ(std::count(names.begin(), names.end(), absent), 0) << absent;
    const auto v210_at = std::find(names.begin(), names.end(), "v210");
    ASSERT_NE(v210_at, names.end());
    const calc::CodecRow& v210 = (*rows.value)[static_cast<std::size_t>(v210_at - names.begin())];
    EXPECT_STREQ(calc::codec_at(v210.codec).name, "v210");
    EXPECT_EQ(v210.answer.quantities.video_rate, 5529600.0f * 25);
    // A compression cannot be given: the rows are the codecs.
    const calc::Answered<calc::Request> refused = read({{Field::compression, "DV25"}}, true);
    ASSERT_FALSE(refused.value.has_value());
    EXPECT_EQ(refused.error.message, "option --compression cannot be given with --table --codecs, which has a row "
                                     "for every codec defined at the frame size and rate");
}

}  // namespace
