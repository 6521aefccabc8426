// Free video and audio values: each form, a value equal to a row giving that row's texts, the units
// of a stream rate, and the inputs as read in the JSON. Expected texts are worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats.h"
#include "process.h"

namespace {

using cli_test::lines_of;
using cli_test::Result;
using Args = std::vector<std::string>;

// Feeds free values to the program and compares its whole text output, or its JSON, with figures
// worked out beforehand. This helper builds the three result lines that a run prints without
// --fit, and the shorthands initial and audio build on it for cases that leave all inputs, or all
// video inputs, at their starting values. The tests list cases of arguments and lines, and
// expect_outputs runs a list as one batch. The padding after the labels is part of what is
// compared, so a change to the program's layout must be made here too.
std::vector<std::string> three(const char* video, const char* audio, const char* storage) {
    return {std::string("Video rate:    ") + video, std::string("Audio rate:    ") + audio,
            std::string("Storage total: ") + storage};
}

struct Case {
    Args args;
    // The complete expected output: a missing or additional line fails the case, so one with --fit
    // has to list the Fits line itself.
    std::vector<std::string> lines;
};

// Results come back in the order of the argument lists, which lets runs[i] be matched with
// cases[i]. The checks are not fatal, so one failing case does not hide the rest.
void expect_outputs(const std::vector<Case>& cases) {
    std::vector<Args> arg_lists;
    for (const Case& c : cases) arg_lists.push_back(c.args);
    const std::vector<Result> runs = cli_test::run_programs(arg_lists);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Brackets round each argument show where it begins and ends, as in [--stream-rate] [25
        // Mbps], where the space belongs to the value.
        std::string shown;
        for (const std::string& a : cases[i].args) shown += "[" + a + "] ";
        SCOPED_TRACE(shown);
        EXPECT_EQ(runs[i].status, 0) << runs[i].err;
        EXPECT_EQ(runs[i].err, "");
        EXPECT_EQ(lines_of(runs[i].out), cases[i].lines);
    }
}

const auto initial = three("20.97 MBytes/sec", "192.00 KBytes/sec", "76.20 GBytes");
// For cases that change audio only: the video line stays fixed, and the total still moves with the
// audio rate.
const auto audio = [](const char* rate, const char* total) { return three("20.97 MBytes/sec", rate, total); };

TEST(FreeValues, Video) {
    // 25000000 bits / 8 = 3125000 bytes per second; with 192000 for audio, 3317000 x 3600 s gives
    // 11.94 GBytes.
    const auto hdv_1080i = three("3.13 MBytes/sec", "192.00 KBytes/sec", "11.94 GBytes");
    expect_outputs({
        // 2 x 29.97 x 8294400 bytes per second.
        {{"--frame-size", "3840x2160"}, three("497.17 MBytes/sec", "192.00 KBytes/sec", "1.79 TBytes")},
        {{"--frame-size", "720x486"}, initial},
        {{"--frame-rate", "119.88"}, three("83.90 MBytes/sec", "192.00 KBytes/sec", "302.72 GBytes")},
        // 23.976 is the value behind "23.98 fps".
        {{"--frame-rate", "23.976"}, three("16.78 MBytes/sec", "192.00 KBytes/sec", "61.10 GBytes")},
        {{"--frame-rate", "23.98 fps"}, three("16.78 MBytes/sec", "192.00 KBytes/sec", "61.10 GBytes")},
        {{"--bytes-per-pixel", "2"}, initial},
        {{"--bytes-per-pixel", "2.5"}, three("26.22 MBytes/sec", "192.00 KBytes/sec", "95.08 GBytes")},
        // 25 Mbit/s is the 3125000 bytes per second of "HDV 1080i", in each unit.
        {{"--stream-rate", "25Mbit/s"}, hdv_1080i},
        {{"--stream-rate", "25 Mbps"}, hdv_1080i},
        {{"--stream-rate", "3.125MB/s"}, hdv_1080i},
        {{"--stream-rate=3125000B/s"}, hdv_1080i},
        // A whole stream's rate ignores frame size and rate, as the HDV rows do.
        {{"--stream-rate", "25Mbit/s", "--frame-size", "7680x4320", "--frame-rate", "120"}, hdv_1080i},
        {{"--stream-rate", "150Mbit/s"}, three("18.75 MBytes/sec", "192.00 KBytes/sec", "68.19 GBytes")},
        {{"--stream-rate", "150Mbit/s", "--duration", "90m"},
         three("18.75 MBytes/sec", "192.00 KBytes/sec", "102.29 GBytes")},
    });
}

TEST(FreeValues, Audio) {
    // The audio rate is sample rate x whole bytes x channels: 24 bits give 48000 x 3 x 2 = 288000,
    // the same as 3 channels of 16 bits, 48000 x 2 x 3.
    expect_outputs({
        {{"--sample-rate", "192kHz"}, audio("768.00 KBytes/sec", "78.27 GBytes")},
        {{"--sample-rate", "44100"}, audio("176.40 KBytes/sec", "76.14 GBytes")},
        {{"--sample-rate", "48000"}, initial},
        // Bits rounded up to whole bytes: 12 bits take 2 bytes like 16.
        {{"--sample-size", "12"}, initial},
        {{"--sample-size", "24"}, audio("288.00 KBytes/sec", "76.54 GBytes")},
        {{"--sample-size", "1"}, audio("96.00 KBytes/sec", "75.85 GBytes")},
        {{"--sample-size", "64"}, audio("768.00 KBytes/sec", "78.27 GBytes")},
        {{"--channels", "3"}, audio("288.00 KBytes/sec", "76.54 GBytes")},
        {{"--channels", "1024"}, audio("98.30 MBytes/sec", "429.40 GBytes")},
    });
}

TEST(FreeValues, FitWithFreeValues) {
    // The capacity is 1099511627776 bytes and the rates add up to about 497358000 a second, so
    // 2210.7 s fit, cut down to 2210.
    expect_outputs({
        {{"--frame-size", "3840x2160", "--fit", "1TiB"},
         {"Video rate:    497.17 MBytes/sec", "Audio rate:    192.00 KBytes/sec", "Storage total: 1.79 TBytes",
          "Fits: 36 min 50 s (2210 s)"}},
    });
}

TEST(FreeValues, JsonHoldsEachInputAsRead) {
    const Result run = cli_test::run_program({"--format", "json", "--frame-size", "3840x2160", "--frame-rate", "25",
                                           "--stream-rate", "150 Mbps", "--sample-size", "24", "--duration", "90m"});
    // Fatal and before the parsing, so that a failed run shows its own message rather than a
    // parser exception.
    ASSERT_EQ(run.status, 0) << run.err;
    const cli_test::Json json = cli_test::parse_json(run.out);
    const cli_test::Json& in = json["inputs"];
    EXPECT_EQ(in["preset"]["label"].text, "(Custom)");
    EXPECT_EQ(in["frame_size"]["free"].text, "3840x2160");
    EXPECT_EQ(in["frame_size"]["value"].text, "8294400");
    // A free value matches no row, so it has "free" in place of "label" and "row". The frame rate
    // 25 below is typed without a unit yet equals a row, and is reported as that row.
    EXPECT_FALSE(in["frame_size"].has("row"));
    EXPECT_EQ(in["frame_rate"]["label"].text, "25 fps");
    EXPECT_EQ(in["frame_rate"]["row"].text, "4");
    EXPECT_EQ(in["compression"]["free"].text, "150 Mbps");
    // 150000000 bits / 8. The video rate below is this same number, since a whole stream's rate
    // leaves frame size and frame rate out of the sum.
    EXPECT_EQ(in["compression"]["value"].text, "18750000");
    EXPECT_EQ(in["compression_form"].text, "stream-rate");
    EXPECT_EQ(in["sample_size"]["label"].text, "24");
    EXPECT_EQ(in["sample_size"]["value"].text, "3");
    EXPECT_EQ(in["time"]["free"].text, "90m");
    EXPECT_EQ(in["time"]["seconds"].text, "5400");
    EXPECT_EQ(json["video_rate"]["value"].text, "18750000");
    EXPECT_EQ(json["storage_total"]["text"].text, "102.81 GBytes");  // 19038000 B/s for 5400 s
}

}  // namespace
