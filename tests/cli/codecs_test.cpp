// Codecs by name on the command line: one run per family, the estimate line, the refusals, the
// catalogue's list, and the codec table in its three formats read back with strict parsers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats.h"
#include "process.h"

namespace {

using cli_test::Json;
using cli_test::lines_of;
using cli_test::parse_csv;
using cli_test::parse_json;
using cli_test::Result;
using cli_test::run_programs;

// Tests the codec option and the codec table by running the program and reading its text, CSV and
// JSON. Single codecs are checked first for their rate, for the line that marks an estimate, and
// for how they combine with a preset or are refused. The catalogue's list is then counted by kind
// of line. The table tests run the same request in several formats and compare the results row by
// row, so a few values worked by hand also vouch for the other formats. Results are read by their
// position in the batch.
struct Case {
    std::vector<std::string> args;
    const char* video_rate;  // worked by hand: bytes per frame x the frame rate's float, stored as a float
};

// One codec of every family, with free values and rows, in decimal bytes and in bits.
const Case family_cases[] = {
    {{"--codec", "DNxHD 220x 1080p", "--frame-size", "1920x1080", "--frame-rate", "29.97"}, "27.50 MBytes/sec"},
    {{"--codec", "dnxhd hqx 1080p", "--frame-size", "1920x1080 (HD)", "--frame-rate", "29.97", "--units", "bits"},
     "219.98 Mbits/sec"},
    {{"--codec", "DNxHR HQX", "--frame-size", "3840x2160", "--frame-rate", "25"}, "91.03 MBytes/sec"},
    {{"--codec", "DNxHR 444", "--frame-size", "4096x2160", "--frame-rate", "23.976"}, "186.30 MBytes/sec"},
    {{"--codec", "AVC-Intra 50", "--frame-size", "960x720", "--frame-rate", "59.94 fps"}, "7.00 MBytes/sec"},
    {{"--codec", "AVC-Intra 100", "--frame-size", "1920x1080", "--frame-rate", "25"}, "14.22 MBytes/sec"},
    {{"--codec", "XAVC Intra class 300", "--frame-size", "3840x2160", "--frame-rate", "25"}, "31.50 MBytes/sec"},
    {{"--codec", "D10 50", "--frame-size", "720x576", "--frame-rate", "25"}, "6.25 MBytes/sec"},
    {{"--codec", "IMX 30", "--units", "bits"}, "30.00 Mbits/sec"},  // the initial 720x486 at 29.97 fps
    {{"--codec", "XDCAM HD422 50", "--frame-size", "1920x1080", "--frame-rate", "59.94"}, "6.25 MBytes/sec"},
    {{"--codec", "v210", "--frame-size", "1920x1080", "--frame-rate", "25"}, "138.24 MBytes/sec"},
    {{"--codec", "DPX 10-bit", "--frame-size", "720x576", "--frame-rate", "25"}, "41.51 MBytes/sec"},
};

// The names are typed in several ways on purpose: in lower case, under an alias such as "DNxHD
// 220x 1080p", and with sizes and rates given both as labels and as free values. D10 50 shows the
// arithmetic at its simplest: 50 Mbit/s over 8 is 6.25 MBytes a second.
TEST(Codecs, EveryFamilyGivesItsRate) {
    std::vector<std::vector<std::string>> args;
    for (const Case& c : family_cases) args.push_back(c.args);
    const std::vector<Result> runs = run_programs(args);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Position 1 holds the codec's name, because each row of family_cases starts with --codec.
        SCOPED_TRACE(family_cases[i].args[1]);
        // Stops at the first failed run, since reading lines[0] of an empty output would be out of
        // range.
        ASSERT_EQ(runs[i].status, 0) << runs[i].err;
        const std::vector<std::string> lines = lines_of(runs[i].out);
        ASSERT_EQ(lines.size(), 3u) << runs[i].out;  // exact figures add no line
        EXPECT_EQ(lines[0], std::string("Video rate:    ") + family_cases[i].video_rate);
    }
}

TEST(Codecs, AnEstimateSaysSoAndOnWhatItRests) {
    const std::vector<Result> runs = run_programs(
        {{"--codec", "ProRes 422 HQ", "--frame-size", "1920x1080", "--frame-rate", "29.97", "--fit", "1TB"},
         {"--codec", "ProRes 4444", "--frame-size", "3840x2160", "--frame-rate", "25", "--format", "csv"},
         {"--codec", "prores 422 hq", "--frame-size", "1920x1080", "--frame-rate", "29.97", "--format", "json"}});
    ASSERT_EQ(runs[0].status, 0) << runs[0].err;
    const std::vector<std::string> text = lines_of(runs[0].out);
    ASSERT_EQ(text.size(), 5u);
    // 916667 bytes a frame (220 Mbit/s at 30 fps over 8 bits, per frame), at 29.97 fps.
    EXPECT_EQ(text[0], "Video rate:    27.47 MBytes/sec");
    EXPECT_EQ(text[3].rfind("Fits: ", 0), 0u);
    EXPECT_EQ(text[4], "Video rate is an estimate: Apple's target of 220 Mbit/s for ProRes 422 HQ at 1920x1080 and 30 "
                       "fps, the listed frame rate nearest to this one, as bits per frame; real files are usually 5 "
                       "to 10 % below it.");

    ASSERT_EQ(runs[1].status, 0) << runs[1].err;
    const auto csv = parse_csv(runs[1].out);
    ASSERT_EQ(csv.size(), 2u);
    const std::vector<std::string> head{"video_rate",    "video_rate_value",    "audio_rate", "audio_rate_value",
                                        "storage_total", "storage_total_value", "codec",      "family",
                                        "frame_bytes",   "figure",              "basis",      "source"};
    EXPECT_EQ(csv[0], head);
    ASSERT_EQ(csv[1].size(), head.size());
    EXPECT_EQ(csv[1][0], "138.25 MBytes/sec");
    EXPECT_EQ(csv[1][1], "138250000");  // 1106 Mbit/s at 25 fps: 5530000 bytes x 25
    EXPECT_EQ(csv[1][6], "ProRes 4444");
    EXPECT_EQ(csv[1][7], "ProRes");
    EXPECT_EQ(csv[1][8], "5530000");
    EXPECT_EQ(csv[1][9], "estimate");
    EXPECT_NE(csv[1][10].find("(without alpha)"), std::string::npos);
    EXPECT_EQ(csv[1][11].rfind("nschlia/ffmpegfs ", 0), 0u);

    ASSERT_EQ(runs[2].status, 0) << runs[2].err;
    const Json json = parse_json(runs[2].out);
    const Json& compression = json["inputs"]["compression"];
    EXPECT_EQ(json["inputs"]["compression_form"].text, "codec");
    EXPECT_EQ(compression["free"].text, "prores 422 hq");
    EXPECT_EQ(compression["codec"].text, "ProRes 422 HQ");
    EXPECT_EQ(compression["family"].text, "ProRes");
    EXPECT_EQ(compression["frame_bytes"].text, "916667");
    EXPECT_EQ(compression["figure"].text, "estimate");
    EXPECT_EQ(compression["raster"].text, "1920x1080");
    EXPECT_EQ(compression["value"].text, "27472510");
    EXPECT_EQ(json["video_rate"]["value"].text, "27472510");
}

// The cameras' formats at their makers' rates, for one hour, without and with an audio option. Worked by
// hand: M Mbit/s is M x 125000 bytes a second; the initial audio is 48 kHz, 16 bits, 2 channels, 192000
// bytes a second, 384000 with --channels 4. Where the figure covers picture and sound nothing is added,
// and an audio option is refused; where it is the picture's, the audio adds.
TEST(Codecs, CameraFormatsCountTheSoundOnce) {
    const struct {
        std::vector<std::string> args;
        const char* video_rate;
        const char* total;             // one hour, the initial audio
        const char* total_four;        // with --channels 4; nullptr where the option is refused
    } cases[] = {
        {{"--codec", "XAVC S 4K 100M", "--frame-size", "3840x2160", "--frame-rate", "25"}, "12.50 MBytes/sec",
         "45.00 GBytes", nullptr},
        {{"--codec", "XAVC S 4K 60M", "--frame-size", "3840x2160", "--frame-rate", "23.976"}, "7.50 MBytes/sec",
         "27.00 GBytes", nullptr},
        {{"--codec", "XAVC S HD 50M", "--frame-size", "1920x1080", "--frame-rate", "59.94"}, "6.25 MBytes/sec",
         "22.50 GBytes", nullptr},
        {{"--codec", "XAVC S HD 100M", "--frame-size", "1920x1080", "--frame-rate", "119.88"}, "12.50 MBytes/sec",
         "45.00 GBytes", nullptr},
        {{"--codec", "XAVC S HD 60M HFR", "--frame-size", "1920x1080", "--frame-rate", "100"}, "7.50 MBytes/sec",
         "27.00 GBytes", nullptr},
        {{"--codec", "AVCHD PS", "--frame-size", "1920x1080", "--frame-rate", "59.94"}, "3.50 MBytes/sec",
         "12.60 GBytes", nullptr},
        {{"--codec", "AVCHD FX", "--frame-size", "1280x720"}, "3.00 MBytes/sec", "10.80 GBytes", nullptr},
        {{"--codec", "AVCHD FH", "--frame-size", "1920x1080", "--frame-rate", "25"}, "2.13 MBytes/sec", "7.65 GBytes",
         nullptr},
        {{"--codec", "AVCHD HQ", "--frame-size", "1440x1080", "--frame-rate", "25"}, "1.13 MBytes/sec", "4.05 GBytes",
         nullptr},
        {{"--codec", "AVCHD LP", "--frame-size", "1440x1080", "--frame-rate", "25"}, "625.00 KBytes/sec",
         "2.25 GBytes", nullptr},
        // (4375000 + 192000) x 3600 = 16441200000; with four channels 17132400000.
        {{"--codec", "XDCAM EX HQ", "--frame-size", "1920x1080"}, "4.38 MBytes/sec", "16.44 GBytes", "17.13 GBytes"},
        {{"--codec", "XDCAM EX SP", "--frame-size", "1440x1080"}, "3.13 MBytes/sec", "11.94 GBytes", "12.63 GBytes"},
        {{"--codec", "Canon XF 50", "--frame-size", "1920x1080", "--frame-rate", "25"}, "6.25 MBytes/sec",
         "23.19 GBytes", "23.88 GBytes"},
    };
    std::vector<std::vector<std::string>> args;
    for (const auto& c : cases) {
        args.push_back(c.args);
        args.back().insert(args.back().end(), {"--duration", "1h"});
        args.push_back(args.back());
        args.back().insert(args.back().end(), {"--channels", "4"});
        args.push_back(args[args.size() - 2]);
        args.back().insert(args.back().end(), {"--format", "json"});
    }
    const std::vector<Result> runs = run_programs(args);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.args[1]);
        const Result& plain = runs[3 * i];
        const Result& four = runs[3 * i + 1];
        const Result& json_run = runs[3 * i + 2];
        ASSERT_EQ(plain.status, 0) << plain.err;
        const std::vector<std::string> lines = lines_of(plain.out);
        ASSERT_EQ(lines.size(), 4u) << plain.out;
        EXPECT_EQ(lines[0], std::string("Video rate:    ") + c.video_rate);
        EXPECT_EQ(lines[2], std::string("Storage total: ") + c.total);
        EXPECT_EQ(lines[3].rfind("Video rate is the maker's ", 0), 0u) << lines[3];
        ASSERT_EQ(json_run.status, 0) << json_run.err;
        const Json json = parse_json(json_run.out);
        if (c.total_four == nullptr) {
            EXPECT_EQ(lines[1], "Audio rate:    in the video rate");
            EXPECT_NE(lines[3].find("picture and sound together, so the sound is in the video rate"),
                      std::string::npos);
            EXPECT_EQ(four.status, 2);
            EXPECT_EQ(four.err, "brimlo-rate: --channels cannot be given with codec \"" +
                                    std::string(json["inputs"]["compression"]["codec"].text) +
                                    "\": its maker's rate is picture and sound together, so the sound is in the "
                                    "video rate\n");
            EXPECT_EQ(json["audio_rate"]["text"].text, "in the video rate");
            EXPECT_EQ(json["audio_rate"]["value"].text, "0");
        } else {
            EXPECT_EQ(lines[1], "Audio rate:    192.00 KBytes/sec");
            ASSERT_EQ(four.status, 0) << four.err;
            EXPECT_EQ(lines_of(four.out)[2], std::string("Storage total: ") + c.total_four);
            EXPECT_EQ(json["audio_rate"]["value"].text, "192000");
        }
    }
    // The kinds of figure say what a plan from them is.
    EXPECT_NE(lines_of(runs[3 * 5].out)[3].find("a plan from it is an upper bound"), std::string::npos);
    EXPECT_NE(lines_of(runs[3 * 7].out)[3].find("a plan from it is no upper bound"), std::string::npos);
}

// ARRIRAW at any raster, and a mode's name that sets its raster as a preset does.
TEST(Codecs, ArrirawModesSetTheirRaster) {
    const std::vector<Result> runs = run_programs(
        {{"--codec", "ARRIRAW Open Gate", "--frame-rate", "24", "--format", "json"},
         {"--codec", "ARRIRAW", "--frame-size", "3413x2197", "--frame-rate", "24", "--format", "csv"},
         {"--codec", "ARRIRAW 4:3 2.8K", "--frame-size", "2880x1620"},
         {"--codec", "ARRIRAW Open Gate", "--frame-rate", "100"},
         {"--preset", "HDV 1080i", "--codec", "ARRIRAW 16:9 2.8K", "--frame-size", "2880x1620"}});
    ASSERT_EQ(runs[0].status, 0) << runs[0].err;
    const Json json = parse_json(runs[0].out);
    EXPECT_EQ(json["inputs"]["compression"]["raster"].text, "3414x2198");
    EXPECT_EQ(json["inputs"]["compression"]["frame_bytes"].text, "11255958");
    EXPECT_EQ(json["inputs"]["compression"]["figure"].text, "exact");
    // 11255958 x 24 = 270142992, midway between the floats 270142976 and 270143008: to the even one.
    EXPECT_EQ(json["video_rate"]["value"].text, "270142976");
    ASSERT_EQ(runs[1].status, 0) << runs[1].err;
    const auto csv = parse_csv(runs[1].out);
    EXPECT_EQ(csv[1][7], "ARRIRAW");
    EXPECT_EQ(csv[1][8], "11247542");  // 3413 x 2197 x 12 / 8 = 11247541.5, the half byte up
    EXPECT_EQ(runs[2].status, 2);
    EXPECT_EQ(runs[2].err, "brimlo-rate: codec \"ARRIRAW 4:3 2.8K\" records 2880x2160, not 2880x1620: give that frame "
                           "size or none, or name a codec that takes any raster\n");
    EXPECT_EQ(runs[3].status, 2);
    EXPECT_NE(runs[3].err.find("it is defined at 3414x2198, the mode's raster, at 0.75 to 75 fps"), std::string::npos);
    ASSERT_EQ(runs[4].status, 0) << runs[4].err;
    // 6998400 bytes x 29.969999313354... fps.
    EXPECT_EQ(lines_of(runs[4].out)[0], "Video rate:    209.74 MBytes/sec");
}

// With a preset the codec replaces its compression and keeps its frame size and rate.
TEST(Codecs, ReplaceThePresetsCompression) {
    // The second run swaps the two options and adds JSON, so it tests the order of options and the
    // reported inputs together. The typed compression has to win in both runs, and the frame rate
    // row must still be the preset's.
    const std::vector<Result> runs = run_programs({{"--preset", "HDV 1080i", "--codec", "DNxHD HQ 1080i"},
                                                   {"--codec", "DNxHD HQ 1080i", "--preset", "HDV 1080i", "--format",
                                                    "json"}});
    ASSERT_EQ(runs[0].status, 0) << runs[0].err;
    EXPECT_EQ(lines_of(runs[0].out)[0], "Video rate:    27.50 MBytes/sec");
    ASSERT_EQ(runs[1].status, 0) << runs[1].err;
    const Json json = parse_json(runs[1].out);
    // With the codec in place of its compression the selection is no longer that preset.
    EXPECT_EQ(json["inputs"]["preset"]["label"].text, "(Custom)");
    EXPECT_EQ(json["inputs"]["frame_rate"]["label"].text, "29.97 fps");
    EXPECT_EQ(json["inputs"]["compression"]["codec"].text, "DNxHD HQ 1080i");
}

TEST(Codecs, RefusalsNameWhatIsWrong) {
    const std::string avc_100 = "it is defined at 1280x720 at 23.976, 25, 29.97, 50 and 59.94 fps; 1920x1080 at "
                                "23.976, 25, 29.97, 50 and 59.94 fps; 2048x1080 at 23.976, 25, 29.97, 50 and 59.94 fps";
    const std::string ntsc = "; an NTSC rate may also be given as its ratio, such as 24000/1001, or as a longer "
                             "decimal of it, such as 23.976023976";
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--codec", "v210", "--compression", "DV25"}, "options --compression and --codec cannot be given together"},
        {{"--bytes-per-pixel", "2", "--codec", "v210"},
         "options --bytes-per-pixel and --codec cannot be given together"},
        {{"--codec=v210", "--stream-rate=1MB/s"}, "options --stream-rate and --codec cannot be given together"},
        {{"--codec", "AVC-Intra 100", "--frame-size", "3840x2160", "--frame-rate", "29.97"},
         "codec \"AVC-Intra 100\" is not defined at 3840x2160; " + avc_100},
        {{"--codec", "AVC-Intra 100", "--frame-size", "1920x1080", "--frame-rate", "24"},
         "codec \"AVC-Intra 100\" is not defined at 24 fps; " + avc_100 + ntsc},
        {{"--codec", "AVCI 100", "--frame-size", "1920x1080", "--frame-rate", "23.97"},
         "codec \"AVC-Intra 100\" is not defined at 23.97 fps; " + avc_100 + ntsc},
        {{"--codec", "DNxHD 220x 1080p", "--frame-size", "1280x720"},
         "codec \"DNxHD HQX 1080p\" is not defined at 1280x720; it is defined at 1920x1080, progressive, at any "
         "frame rate"},
        {{"--codec", "DNxHR LB", "--frame-size", "200x100"},
         "codec \"DNxHR LB\" is not defined at 200x100; it is defined at any raster from 256x120 to 65535x65535, "
         "progressive, at any frame rate"},
        {{"--codec", "v210", "--frame-size", "1919x1080"},
         "codec \"v210\" is not defined at 1919x1080; it is defined at any raster of an even width up to "
         "65535x65535, at any frame rate"},
        {{"--codec", "XAVC Intra class 480", "--frame-size", "3840x2160", "--frame-rate", "24.5"},
         "codec \"XAVC Intra class 480\" is not defined at 24.5 fps; it is defined at 3840x2160 at 23.976, 25, "
         "29.97, 50 and 59.94 fps; 4096x2160 at 23.976, 25, 29.97, 50 and 59.94 fps" + ntsc},
        {{"--codec", "DNxHD HQ 1080i", "--frame-size", "1920x1080", "--frame-rate", "59.94"},
         "codec \"DNxHD HQ 1080i\" is interlaced and defined in frames a second: it records 29.97 frames (59.94 "
         "fields) a second, and 59.94 fps is its field rate; give --frame-rate 29.97"},
        {{"--codec", "DNxHD SQ TR 1080p", "--frame-size", "1920x1080 (HD)"},
         "codec \"DNxHD SQ TR 1080p\" is not defined at 1920x1080; it codes 1920x1080 pictures at 1440x1080: give "
         "--frame-size 1440x1080; it is defined at 1440x1080, progressive, at any frame rate"},
        {{"--codec", "DNxHR"}, "codec \"DNxHR\": ambiguous, it names \"DNxHR LB\", \"DNxHR SQ\", \"DNxHR HQ\", "
                               "\"DNxHR HQX\" and \"DNxHR 444\"; give one of them"},
        {{"--codec", ""}, "codec \"\": empty: give a codec's name, such as \"DNxHR HQX\" (brimlo-rate --list "
                          "codecs lists them all)"},
        {{"--codec", "H.264"}, "codec \"H.264\": no codec of that name; the nearest are "},
        {{"--codecs"}, "option --codecs is given only with --table"},
        {{"--table", "--codec", "v210"},
         "option --codec cannot be given with --table, which has a row for every preset and one hour"},
        {{"--table", "--codecs", "--codec", "v210"},
         "option --codec cannot be given with --table --codecs, which has a row for every codec defined at the "
         "frame size and rate"},
        {{"--table", "--codecs", "--frame-size", "70000x2"},
         "frame size \"70000x2\": beyond 65535x65535, the largest raster a codec of the catalogue writes"},
    };
    std::vector<std::vector<std::string>> args;
    for (const auto& c : cases) args.push_back(c.args);
    const std::vector<Result> runs = run_programs(args);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].message);
        EXPECT_EQ(runs[i].status, 2);
        EXPECT_EQ(runs[i].out, "");
        EXPECT_EQ(runs[i].err.rfind("brimlo-rate: " + cases[i].message, 0), 0u) << runs[i].err;
    }
}

TEST(Codecs, ListNamesEveryEntryWithWhereItIsDefinedAndItsSource) {
    const std::vector<Result> runs = run_programs({{"--list", "CODECS"}});
    ASSERT_EQ(runs[0].status, 0) << runs[0].err;
    std::vector<std::string> names;
    std::size_t sources = 0, figures = 0, estimates = 0;
    for (const std::string& line : lines_of(runs[0].out)) {
        if (line.empty()) continue;
        if (line[0] != ' ') {
            names.push_back(line);
            continue;
        }
        if (line.rfind("  source:     ", 0) == 0) ++sources;
        if (line.rfind("  figure:     ", 0) == 0) ++figures;
        if (line.rfind("  figure:     estimate: Apple's target rates", 0) == 0) ++estimates;
    }
    EXPECT_EQ(sources, names.size());
    EXPECT_EQ(figures, names.size());
    EXPECT_GT(estimates, 0u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const char* name : {"DNxHR HQX", "AVC-Intra 100", "XAVC Intra class 300", "D10 50", "XDCAM HD422 50",
                             "ProRes 422 HQ", "v210", "DNxHD LB 1080p"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_NE(runs[0].out.find("DNxHD HQX 1080p\n  family:     DNxHD\n  defined at: 1920x1080, progressive, at any "
                               "frame rate\n  bytes:      917504 bytes per frame\n  figure:     exact\n  source:     "
                               "FFmpeg/FFmpeg libavcodec/dnxhddata.c @860750179c8cd5f74b92da5c73141bd83aff0aff\n  also: "
                               "      \"DNxHD 220x 1080p\"\n"),
              std::string::npos);
}

// The row of the named codec among a CSV's records, 0 where none is.
std::size_t record_of(const std::vector<std::vector<std::string>>& csv, const std::string& codec) {
    for (std::size_t i = 1; i < csv.size(); ++i)
        if (!csv[i].empty() && csv[i][0] == codec) return i;
    return 0;
}

TEST(CodecTable, ThreeFormatsAgreeRowByRow) {
    const std::vector<std::string> base{"--table", "--codecs", "--frame-size", "1920x1080", "--frame-rate", "25",
                                        "--duration", "90m", "--fit", "512GB"};
    std::vector<std::vector<std::string>> args;
    for (const char* format : {"text", "csv", "json"}) {
        args.push_back(base);
        args.back().insert(args.back().end(), {"--format", format});
    }
    const std::vector<Result> runs = run_programs(args);
    for (const Result& run : runs) ASSERT_EQ(run.status, 0) << run.err;

    const auto csv = parse_csv(runs[1].out);
    ASSERT_GE(csv.size(), 2u);
    const std::size_t rows_at_1080p25 = csv.size() - 1;
    EXPECT_EQ(csv[0], (std::vector<std::string>{"codec",        "family",           "frame_bytes",
                                                "figure",       "basis",            "source",
                                                "frame_size",   "frame_rate",       "sample_rate",
                                                "sample_size",  "channels",         "duration",
                                                "video_rate",   "video_rate_value", "audio_rate",
                                                "audio_rate_value", "storage_total", "storage_total_value",
                                                "fits",         "fits_seconds"}));
    const Json json = parse_json(runs[2].out);
    EXPECT_EQ(json["inputs"]["raster"].text, "1920x1080");
    EXPECT_EQ(json["inputs"]["time"]["seconds"].text, "5400");
    const Json& rows = json["rows"];
    ASSERT_EQ(rows.items.size(), rows_at_1080p25);

    // The text says what it is for above its rows: the frame size, the rate, the audio and the duration.
    const std::vector<std::string> text = lines_of(runs[0].out);
    ASSERT_GE(text.size(), 5 + 1 + rows_at_1080p25);
    EXPECT_EQ(text[0], "Frame size:  1920x1080 (HD)");  // the row it names
    EXPECT_EQ(text[1], "Frame rate:  25 fps");
    EXPECT_EQ(text[2], "Audio:       sample rate 48.0 KHz, sample size 16, channels 2: 192.00 KBytes/sec");
    EXPECT_EQ(text[3], "Duration:    90m");
    EXPECT_EQ(text[4], "");
    const std::string& head = text[5];
    EXPECT_EQ(head.rfind("Codec", 0), 0u);
    const std::size_t video_at = head.find("Video rate");
    const std::size_t total_at = head.find("Total for 90m");
    const std::size_t figure_at = head.find("Figure");
    ASSERT_NE(head.find("Fits in 512GB"), std::string::npos);
    for (std::size_t r = 0; r < rows_at_1080p25; ++r) {
        const std::vector<std::string>& record = csv[1 + r];
        const Json& row = rows[r];
        const std::string& line = text[6 + r];
        SCOPED_TRACE(record[0]);
        ASSERT_EQ(record.size(), csv[0].size());
        EXPECT_EQ(row["codec"].text, record[0]);
        EXPECT_EQ(row["family"].text, record[1]);
        EXPECT_EQ(row["frame_bytes"].kind == Json::Kind::null ? "" : row["frame_bytes"].text, record[2]);
        EXPECT_EQ(row["figure"].text, record[3]);
        EXPECT_EQ(row["basis"].text, record[4]);
        EXPECT_EQ(row["source"].text, record[5]);
        EXPECT_EQ((std::vector<std::string>(record.begin() + 6, record.begin() + 12)),
                  (std::vector<std::string>{"1920x1080 (HD)", "25 fps", "48.0 KHz", "16", "2", "90m"}));
        EXPECT_EQ(row["video_rate"]["text"].text, record[12]);
        EXPECT_EQ(row["video_rate"]["value"].text, record[13]);
        // The sound is in the maker's rate of XAVC S and AVCHD: no audio rate is added.
        EXPECT_EQ(record[14], record[1] == "XAVC S" || record[1] == "AVCHD" ? "in the video rate" : "192.00 KBytes/sec");
        EXPECT_EQ(row["storage_total"]["value"].text, record[17]);
        EXPECT_EQ(row["fits"]["seconds"].text, record[19]);
        const std::string& family = record[1];
        if (family == "ProRes") {
            EXPECT_EQ(record[3], "estimate");
        } else if (family == "DNxHR" || family == "Uncompressed" || family == "ARRIRAW") {
            EXPECT_EQ(record[3], "exact");
        } else if (family == "XAVC S") {
            EXPECT_EQ(record[3], "approximate");
        }
        EXPECT_EQ(line.rfind(record[0] + "  ", 0), 0u);
        EXPECT_EQ(line.substr(video_at, record[12].size()), record[12]);
        EXPECT_EQ(line.substr(total_at, record[16].size()), record[16]);
        EXPECT_EQ(line.substr(figure_at), record[3]);
    }
    // Worked by hand: v210 at 1920x1080 is 5529600 bytes a frame, 138240000 bytes a second at 25 fps.
    const std::size_t v210 = record_of(csv, "v210");
    ASSERT_NE(v210, 0u);
    EXPECT_EQ(csv[v210][2], "5529600");
    EXPECT_EQ(csv[v210][13], "138240000");
    // XDCAM HD422 has no frame size: a stream of 6250000 bytes a second.
    const std::size_t xdcam = record_of(csv, "XDCAM HD422 50");
    ASSERT_NE(xdcam, 0u);
    EXPECT_EQ(csv[xdcam][2], "");
    EXPECT_EQ(rows[xdcam - 1]["stream_bytes_per_second"].text, "6250000");
    for (const char* present : {"DNxHD HQX 1080p", "DNxHR 444", "AVC-Intra 100", "AVC-Intra 200", "v216", "ProRes 4444 XQ"})
        EXPECT_NE(record_of(csv, present), 0u) << present;
    for (const char* absent : {"DNxHD HQX 720p", "AVC-Intra 50", "XAVC Intra class 300", "D10 50"})
        EXPECT_EQ(record_of(csv, absent), 0u) << absent;
    // The text table ends with what the estimates and the makers' rates rest on, one line per such row, and
    // the caveat of DNxHR's size at 1080 lines, no multiple of 16.
    const auto noted = static_cast<std::size_t>(std::count_if(
        csv.begin() + 1, csv.end(), [](const std::vector<std::string>& record) { return record[3] != "exact"; }));
    ASSERT_EQ(text.size(), 6 + rows_at_1080p25 + 2 + noted + 2 + 1);
    EXPECT_EQ(text[6 + rows_at_1080p25], "");
    EXPECT_EQ(text[7 + rows_at_1080p25], "Notes:");
    EXPECT_EQ(text[8 + rows_at_1080p25 + noted + 1], "Caveats:");
    EXPECT_EQ(text.back().rfind("DNxHR LB, DNxHR SQ, DNxHR HQ, DNxHR HQX and DNxHR 444: at a height that is no ", 0),
              0u);
    EXPECT_NE(std::find(text.begin(), text.end(),
                        "ProRes 4444 XQ: Apple's target of 413 Mbit/s for ProRes 4444 XQ (without alpha) at 1920x1080 "
                        "and 25 fps; real files are usually 5 to 10 % below it."),
              text.end());
}

// DNxHR at a height that is no multiple of 16 passes on the facts' caveat: in the basis of every
// format, in the text's note, and in the table's caveats; at 2160 lines it does not.
TEST(CodecTable, DnxhrAtAHeightNoMultipleOf16SaysItsSizeIsFfmpegs) {
    const std::string caveat = "at a height that is no multiple of 16 the size is FFmpeg's, and another published "
                               "table gives less (970752 bytes against FFmpeg's 978944 for DNxHR HQX at 2048x1080)";
    const std::vector<Result> runs = run_programs(
        {{"--codec", "dnxhr hqx", "--frame-size", "2048x1080", "--frame-rate", "24"},
         {"--codec", "dnxhr hqx", "--frame-size", "2048x1080", "--frame-rate", "24", "--format", "csv"},
         {"--codec", "dnxhr hqx", "--frame-size", "1998x1080", "--format", "json"},
         {"--table", "--codecs", "--frame-size", "2048x1080"},
         {"--codec", "dnxhr hqx", "--frame-size", "3840x2160"}});
    for (const Result& run : runs) ASSERT_EQ(run.status, 0) << run.err;
    // 978944 bytes a frame (the facts' figure) at 24 fps: 23494656 bytes a second.
    EXPECT_EQ(lines_of(runs[0].out),
              (std::vector<std::string>{"Video rate:    23.49 MBytes/sec", "Audio rate:    192.00 KBytes/sec",
                                        "Storage total: 85.27 GBytes", "Video rate: " + caveat + "."}));
    const auto csv = parse_csv(runs[1].out);
    ASSERT_EQ(csv.size(), 2u);
    EXPECT_EQ(csv[1][8], "978944");
    EXPECT_EQ(csv[1][9], "exact");
    EXPECT_EQ(csv[1][10].substr(csv[1][10].size() - caveat.size() - 2), "; " + caveat);
    EXPECT_NE(parse_json(runs[2].out)["inputs"]["compression"]["basis"].text.find(caveat), std::string::npos);
    const std::vector<std::string> table = lines_of(runs[3].out);
    ASSERT_GE(table.size(), 2u);
    EXPECT_EQ(table[table.size() - 2], "Caveats:");
    EXPECT_EQ(table.back(), "DNxHR LB, DNxHR SQ, DNxHR HQ, DNxHR HQX and DNxHR 444: " + caveat + ".");
    EXPECT_EQ(lines_of(runs[4].out).size(), 3u);
}

// The catalogue as data: every entry in CSV and JSON, read back strictly, agreeing field by field.
TEST(Codecs, TheCatalogueReadsBackAsCsvAndJson) {
    const std::vector<Result> runs =
        run_programs({{"--list", "codecs", "--format", "csv"}, {"--list=codecs", "--format=JSON"},
                      {"--list", "frame-rate", "--format", "csv"}, {"--list", "codecs"}});
    ASSERT_EQ(runs[0].status, 0) << runs[0].err;
    ASSERT_EQ(runs[1].status, 0) << runs[1].err;
    const auto csv = parse_csv(runs[0].out);
    const Json json = parse_json(runs[1].out);
    const Json& codecs = json["codecs"];
    // The entries of the text list, in its order.
    std::vector<std::string> listed;
    for (const std::string& line : lines_of(runs[3].out))
        if (!line.empty() && line[0] != ' ') listed.push_back(line);
    ASSERT_EQ(csv.size(), 1u + listed.size());
    ASSERT_EQ(codecs.items.size(), listed.size());
    EXPECT_EQ(csv[0], (std::vector<std::string>{"name", "other_names", "family", "fourcc", "defined_at", "bytes",
                                                "figure", "sound_in_video", "basis", "source"}));
    for (std::size_t i = 0; i < codecs.items.size(); ++i) {
        const std::vector<std::string>& record = csv[1 + i];
        const Json& entry = codecs[i];
        SCOPED_TRACE(record[0]);
        ASSERT_EQ(record.size(), csv[0].size());
        EXPECT_EQ(entry["name"].text, record[0]);
        EXPECT_EQ(record[0], listed[i]);
        std::string others;
        for (const Json& name : entry["other_names"].items) others += (others.empty() ? "" : "; ") + name.text;
        EXPECT_EQ(others, record[1]);
        EXPECT_EQ(entry["family"].text, record[2]);
        EXPECT_EQ(entry["fourcc"].kind == Json::Kind::null ? "" : entry["fourcc"].text, record[3]);
        EXPECT_EQ(entry["defined_at"].text, record[4]);
        EXPECT_EQ(entry["bytes"].text, record[5]);
        EXPECT_EQ(entry["figure"].text, record[6]);
        EXPECT_EQ(entry["sound_in_video"].boolean ? "yes" : "no", record[7]);
        EXPECT_EQ(entry["basis"].text, record[8]);
        EXPECT_EQ(entry["source"].text, record[9]);
        const std::string& family = record[2];
        if (family == "ProRes") {
            EXPECT_EQ(record[6], "estimate");
        } else if (family == "XAVC S") {
            EXPECT_EQ(record[6], "approximate");
        } else if (family != "AVCHD" && family != "XDCAM EX" && family != "Canon XF") {
            EXPECT_EQ(record[6], "exact");
        }
        EXPECT_EQ(record[7], family == "XAVC S" || family == "AVCHD" ? "yes" : "no");
    }
    // Entries by hand from the facts: a FourCC, a class's formats, a field-rate entry, a packing's limits.
    const auto entry = [&](const std::string& name) -> const Json& {
        for (const Json& e : codecs.items)
            if (e["name"].text == name) return e;
        throw std::runtime_error("no entry " + name);
    };
    EXPECT_EQ(entry("ProRes 422 HQ")["fourcc"].text, "apch");
    const Json& avc_50 = entry("AVC-Intra 50");
    EXPECT_EQ(avc_50["any_frame_rate"].kind, Json::Kind::boolean);
    EXPECT_FALSE(avc_50["any_frame_rate"].boolean);
    ASSERT_EQ(avc_50["formats"].items.size(), 10u);
    EXPECT_EQ(avc_50["formats"][6]["raster"].text, "1440x1080");
    EXPECT_EQ(avc_50["formats"][6]["scan"].text, "i or p");
    EXPECT_EQ(avc_50["formats"][6]["frame_rate"].text, "25");
    EXPECT_EQ(avc_50["formats"][6]["frame_bytes"].text, "281088");
    std::vector<std::string> avc_names;
    for (const Json& n : avc_50["other_names"].items) avc_names.push_back(n.text);
    EXPECT_EQ(avc_names, (std::vector<std::string>{"AVCI 50", "AVC-Intra class 50", "AVCI class 50"}));
    EXPECT_TRUE(entry("DNxHD HQ 1080i")["field_rates_refused"].boolean);
    EXPECT_EQ(entry("DNxHR LB")["least_raster"].text, "256x120");
    EXPECT_EQ(entry("v210")["largest_raster"].text, "65534x65535");
    EXPECT_TRUE(entry("v210")["even_width"].boolean);
    // The packings the facts add: AVrp by r210's rule, DPX 8-bit and 16-bit after DPX's 1664-byte header.
    EXPECT_EQ(entry("AVrp")["bytes"].text, entry("r210")["bytes"].text);
    EXPECT_EQ(entry("DPX 8-bit")["bytes"].text,
              "1664 + height x (width x 3, to a multiple of 4) bytes per frame (one file per frame with its header)");
    EXPECT_EQ(entry("DPX 16-bit")["bytes"].text,
              "1664 + height x (width x 6, to a multiple of 4) bytes per frame (one file per frame with its header)");
    // The new rules, by hand from the camera formats' facts and Apple's table.
    struct NewEntry {
        const char* name;
        const char* family;
        const char* figure;
        bool sound_in_video;
        std::vector<std::string> rasters;
        std::vector<std::string> frame_rates;
        const char* least_frame_rate;  // nullptr: none
        const char* most_frame_rate;
    };
    const NewEntry new_entries[] = {
        {"ARRIRAW", "ARRIRAW", "exact", false, {}, {}, nullptr, nullptr},
        {"ARRIRAW 16:9 2.8K", "ARRIRAW", "exact", false, {"2880x1620"}, {}, "0.75", "120"},
        {"ARRIRAW 4:3 2.8K", "ARRIRAW", "exact", false, {"2880x2160"}, {}, "0.75", "90"},
        {"ARRIRAW Open Gate", "ARRIRAW", "exact", false, {"3414x2198"}, {}, "0.75", "75"},
        {"XAVC S 4K 100M", "XAVC S", "approximate", true, {"3840x2160"},
         {"23.976", "24", "25", "29.97", "30"}, nullptr, nullptr},
        {"XAVC S HD 60M (high frame rate)", "XAVC S", "approximate", true, {"1920x1080"},
         {"100", "119.88", "120"}, nullptr, nullptr},
        {"AVCHD PS", "AVCHD", "maximum", true, {"1920x1080"}, {}, nullptr, nullptr},
        {"AVCHD FH", "AVCHD", "average", true, {"1920x1080", "1280x720"}, {}, nullptr, nullptr},
        {"AVCHD HQ", "AVCHD", "average", true, {"1440x1080", "1280x720"}, {}, nullptr, nullptr},
        {"XDCAM EX HQ", "XDCAM EX", "maximum", false, {}, {}, nullptr, nullptr},
        {"XDCAM EX SP", "XDCAM EX", "constant", false, {}, {}, nullptr, nullptr},
        {"Canon XF 50", "Canon XF", "constant", false, {}, {}, nullptr, nullptr},
    };
    for (const NewEntry& n : new_entries) {
        SCOPED_TRACE(n.name);
        const Json& e = entry(n.name);
        EXPECT_EQ(e["family"].text, n.family);
        EXPECT_EQ(e["figure"].text, n.figure);
        EXPECT_EQ(e["sound_in_video"].boolean, n.sound_in_video);
        EXPECT_EQ(e["fourcc"].kind, Json::Kind::null);
        std::vector<std::string> rasters, rates;
        for (const Json& r : e["rasters"].items) rasters.push_back(r.text);
        for (const Json& r : e["frame_rates"].items) rates.push_back(r.text);
        EXPECT_EQ(rasters, n.rasters);
        EXPECT_EQ(rates, n.frame_rates);
        EXPECT_EQ(e["any_frame_rate"].boolean, n.frame_rates.empty() && n.least_frame_rate == nullptr);
        if (n.least_frame_rate != nullptr) {
            EXPECT_EQ(e["least_frame_rate"].text, n.least_frame_rate);
            EXPECT_EQ(e["most_frame_rate"].text, n.most_frame_rate);
        } else {
            EXPECT_EQ(e["least_frame_rate"].kind, Json::Kind::null);
        }
        if (n.rasters.empty()) {
            EXPECT_EQ(e["least_raster"].text, "1x1");
            EXPECT_EQ(e["largest_raster"].text, "65535x65535");
        }
    }
    // A maker's rate and its kind, in its bytes; ARRIRAW's packing; Apple's target at 1920x1080.
    EXPECT_EQ(entry("AVCHD PS")["bytes"].text, "3500000 bytes per second (28 Mbit/s, maximum, picture and sound)");
    EXPECT_EQ(entry("Canon XF 50")["bytes"].text, "6250000 bytes per second (50 Mbit/s, constant, the picture)");
    EXPECT_NE(entry("ARRIRAW")["bytes"].text.find("width x height x 12 / 8 bytes per frame"), std::string::npos);
    EXPECT_NE(entry("ProRes 422 HQ")["bytes"].text.find("220 Mbit/s at 1920x1080 and 30 fps"), std::string::npos);
    EXPECT_NE(entry("AVCHD LP")["basis"].text.find("no upper bound"), std::string::npos);
    EXPECT_NE(entry("AVCHD FX")["basis"].text.find("upper bound"), std::string::npos);
    // The labels of the other tables are text only.
    EXPECT_EQ(runs[2].status, 2);
    EXPECT_EQ(runs[2].out, "");
}

TEST(CodecTable, AnOddSmallRasterKeepsTheCodecsThatTakeIt) {
    const std::vector<Result> runs =
        run_programs({{"--table", "--codecs", "--frame-size", "255x100", "--frame-rate", "24"},
                      {"--table", "--codecs", "--frame-size", "255x100", "--format", "json"}});
    ASSERT_EQ(runs[0].status, 0) << runs[0].err;
    // An odd width: no DNxHR (below 256x120), no 4:2:2 packing; the RGB packings and ProRes remain.
    const std::vector<std::string> lines = lines_of(runs[0].out);
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(lines[6].rfind("r210 ", 0), 0u);
    ASSERT_EQ(runs[1].status, 0);
    const Json json = parse_json(runs[1].out);
    std::vector<std::string> names;
    for (const Json& row : json["rows"].items) names.push_back(row["codec"].text);
    for (const char* present : {"r210", "AVrp", "DPX 8-bit", "DPX 12-bit", "DPX 16-bit", "b64a", "ProRes 422 Proxy",
                                "ProRes 4444 XQ"})
        EXPECT_EQ(std::count(names.begin(), names.end(), present), 1) << present;
    for (const std::string& name : names) {
        EXPECT_NE(name.rfind("DNx", 0), 0u) << name;
        for (const char* even : {"v210", "2vuy", "10-bit packed 4:2:2", "v216"}) EXPECT_NE(name, even);
    }
}

// As in the preset table: a row that fits more than 2^53 seconds says so in its own cell, in every
// format, and the faster codecs keep their times. At 720x486 and 29.97 fps with 10^23 bytes the
// boundary is about 11.1 million bytes per second: D10 30 (3.75 MB/s) is beyond it, v210 (27.97
// MB/s) within.
TEST(CodecTable, ARowWithoutAnAnswerSaysSoInItsCell) {
    const std::vector<std::string> base{"--table", "--codecs", "--fit", "100000000000000000000000B"};
    auto with = [&base](std::vector<std::string> extra) {
        std::vector<std::string> args = base;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    const std::vector<Result> runs = run_programs({base, with({"--format", "csv"}), with({"--format", "json"})});
    for (const Result& run : runs) ASSERT_EQ(run.status, 0) << run.err;
    const std::string why = "at least 9007199254740992 seconds fit, the longest duration that is counted exactly";
    const std::vector<std::string> text = lines_of(runs[0].out);
    const std::vector<std::vector<std::string>> csv = parse_csv(runs[1].out);
    const Json json = parse_json(runs[2].out);
    // Five lines of what the table is for, then its head: CSV's record i is the text's line 5 + i.
    const std::size_t fits_at = text[5].find("Fits in ");
    ASSERT_NE(fits_at, std::string::npos);
    const std::size_t figure_at = text[5].find("Figure");
    std::size_t d10 = 0, v210 = 0;
    for (std::size_t i = 1; i < csv.size(); ++i) {
        if (csv[i][0] == "D10 30") d10 = i;
        if (csv[i][0] == "v210") v210 = i;
    }
    ASSERT_NE(d10, 0u);
    ASSERT_NE(v210, 0u);
    EXPECT_EQ(csv[d10][18], "no answer: " + why);
    EXPECT_EQ(csv[d10][19], "");
    EXPECT_EQ(json["rows"][d10 - 1]["fits"]["no_answer"].text, why);
    EXPECT_EQ(json["rows"][d10 - 1]["fits"]["seconds"].kind, Json::Kind::null);
    EXPECT_EQ(text[5 + d10].substr(fits_at, figure_at - fits_at).find("no answer: " + why), 0u);
    EXPECT_NE(csv[v210][19], "");
    EXPECT_EQ(json["rows"][v210 - 1]["fits"]["seconds"].text, csv[v210][19]);
    EXPECT_FALSE(json["rows"][v210 - 1]["fits"].has("no_answer"));
}

}  // namespace
