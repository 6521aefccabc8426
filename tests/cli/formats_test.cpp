// The table of presets in its three formats, and the single calculation as CSV and JSON, read back
// with strict parsers; the expected figures are worked out by hand from the tables' values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_program.h"  // generated: whether arguments reach the program as bytes
#include "formats.h"
#include "process.h"

namespace {

using cli_test::Json;
using cli_test::lines_of;
using cli_test::parse_csv;
using cli_test::parse_json;
using cli_test::Result;
using cli_test::run_program;

// Runs the program through checked_run and reads its output back as aligned text, CSV or JSON,
// then compares it with figures fixed here. The labels below give the expected row order of the
// table, and worked_rows picks four of them by index for closer checks. The row order is thus
// shared: a label moved or inserted here also shifts the indexes in worked_rows and the literal
// record number in the CSV test. The Single tests use no table and state their figures in place.
const std::vector<std::string> preset_labels{
    "NTSC DV25",    "PAL  DV25",       "NTSC DV50",        "PAL  DV50",  "NTSC 8-bit",       "NTSC 10-bit",
    "PAL  8-bit",   "PAL  10-bit",     "720p 8-bit",       "720p 10-bit", "DVCProHD 720p60", "HDV 720p",
    "1080i  8-bit", "1080i 10-bit",    "DVCProHD 1080i50", "DVCProHD 1080i60", "HDV 1080i", "1080i 10-bit RGB",
    "2K (1080)",    "2K (1556)"};

// Rows worked out by hand: the decimal-bytes texts for one hour with the initial audio, and the longest
// time within 64 GB.
struct PresetRow {
    // Zero-based place in preset_labels. Text lines and CSV records have a heading first, so they
    // are read at index + 1, while JSON rows are read at index itself.
    std::size_t index;
    const char* video;
    // Null where the exact value is not checked. The tests must look before comparing, since
    // building a std::string comparison from a null pointer is undefined.
    const char* video_value;
    const char* total;
    const char* total_value;
    const char* fits;
    // Whole seconds, rounded down: for index 4, 64000000000 / (20974204 + 192000) is about 3023.7,
    // so 3023, which is 50 min 23 s.
    const char* fits_seconds;
};
// Totals are single-precision floats, so they differ slightly from the plain product. For index 4,
// 21166204 x 3600 = 76198334400, but floats of that size lie 8192 apart and the nearest is
// 76198330368.
const PresetRow worked_rows[] = {
    {0, "3.60 MBytes/sec", nullptr, "13.64 GBytes", nullptr, "4 h 41 min 33 s", "16893"},
    {4, "20.97 MBytes/sec", "20974204", "76.20 GBytes", "76198330368", "50 min 23 s", "3023"},
    {16, "3.13 MBytes/sec", "3125000", "11.94 GBytes", "11941199872", "5 h 21 min 34 s", "19294"},
    {19, "305.62 MBytes/sec", "305616128", "1.10 TBytes", nullptr, "3 min 29 s", "209"},
};

// The expectations are not fatal, so the caller still gets the output after a bad status or a
// stray message, and a strict parser may then throw on it as well.
Result checked_run(const std::vector<std::string>& args) {
    Result run = run_program(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run;
}

TEST(Table, TextIsAlignedWithOneRowPerPreset) {
    const Result run = checked_run({"--table", "--fit", "64GB"});
    const std::vector<std::string> lines = lines_of(run.out);
    // Fatal, because the loops below index lines by preset without a further check.
    ASSERT_EQ(lines.size(), 1 + preset_labels.size());
    const std::string& head = lines[0];
    const std::size_t video_at = head.find("Video rate");
    const std::size_t total_at = head.find("Total for 1 hour");
    const std::size_t fits_at = head.find("Fits in 64GB");
    // Searching backwards from position 0 can match only there, so this is a "starts with" test.
    // It also puts the later headings at 6 or beyond, which keeps at - 2 below from wrapping
    // round.
    ASSERT_EQ(head.rfind("Preset", 0), 0u);
    ASSERT_NE(video_at, std::string::npos);
    ASSERT_NE(total_at, std::string::npos);
    ASSERT_NE(fits_at, std::string::npos);
    for (std::size_t i = 0; i < preset_labels.size(); ++i) {
        const std::string& line = lines[i + 1];
        SCOPED_TRACE(line);
        EXPECT_EQ(line.substr(0, preset_labels[i].size()), preset_labels[i]);
        // Every column starts where its heading does, after at least two spaces.
        for (std::size_t at : {video_at, total_at, fits_at}) {
            ASSERT_GT(line.size(), at);
            EXPECT_NE(line[at], ' ');
            EXPECT_EQ(line.substr(at - 2, 2), "  ");
        }
        EXPECT_NE(line.back(), ' ');
    }
    for (const PresetRow& row : worked_rows) {
        const std::string& line = lines[row.index + 1];
        // Only the length of the expected text is compared, as padding follows it; the last column
        // is compared to the end of the line.
        EXPECT_EQ(line.substr(video_at, std::string(row.video).size()), row.video);
        EXPECT_EQ(line.substr(total_at, std::string(row.total).size()), row.total);
        EXPECT_EQ(line.substr(fits_at), std::string(row.fits) + " (" + row.fits_seconds + " s)");
    }
    // Without --fit there is no fourth column.
    const std::vector<std::string> plain = lines_of(checked_run({"--table"}).out);
    ASSERT_EQ(plain.size(), lines.size());
    EXPECT_EQ(plain[0].find("Fits"), std::string::npos);
    // Each line without --fit must be a prefix of the same line with it, so asking for the fit may
    // add a column but not move or change the others.
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(lines[i].rfind(plain[i], 0), 0u) << plain[i];
}

TEST(Table, CsvHasAHeaderAndOneRecordPerPreset) {
    const auto records = parse_csv(checked_run({"--table", "--fit", "64GB", "--format", "csv"}).out);
    ASSERT_EQ(records.size(), 1 + preset_labels.size());
    EXPECT_EQ(records[0], (std::vector<std::string>{"preset", "video_rate", "video_rate_value", "storage_total",
                                                    "storage_total_value", "fits", "fits_seconds"}));
    for (std::size_t i = 0; i < preset_labels.size(); ++i) {
        // Seven fields with --fit; fatal, since the worked rows below read up to r[6].
        ASSERT_EQ(records[i + 1].size(), 7u);
        EXPECT_EQ(records[i + 1][0], preset_labels[i]);
    }
    for (const PresetRow& row : worked_rows) {
        const std::vector<std::string>& r = records[row.index + 1];
        EXPECT_EQ(r[1], row.video);
        if (row.video_value) {
            EXPECT_EQ(r[2], row.video_value);
        }
        EXPECT_EQ(r[3], row.total);
        if (row.total_value) {
            EXPECT_EQ(r[4], row.total_value);
        }
        EXPECT_EQ(r[5], row.fits);
        EXPECT_EQ(r[6], row.fits_seconds);
    }
    const auto plain = parse_csv(checked_run({"--table", "--format=csv", "--units", "binary"}).out);
    ASSERT_EQ(plain.size(), 1 + preset_labels.size());
    // Without --fit both of its columns go, the text and the seconds, leaving five.
    EXPECT_EQ(plain[0].size(), 5u);
    // "2K (1556)" in binary bytes.
    EXPECT_EQ(plain[20][1], "291.46 MiBytes/sec");
    EXPECT_EQ(plain[20][3], "1.00 TiBytes");
}

TEST(Table, JsonHasTheInputsAndOneObjectPerPreset) {
    const Json json = parse_json(checked_run({"--table", "--fit", "64GB", "--format", "json"}).out);
    EXPECT_EQ(json["inputs"]["time"]["label"].text, "1 hour");
    EXPECT_EQ(json["inputs"]["time"]["seconds"].text, "3600");
    EXPECT_EQ(json["inputs"]["sample_rate"]["label"].text, "48.0 KHz");
    EXPECT_EQ(json["inputs"]["fit"]["text"].text, "64GB");
    EXPECT_EQ(json["inputs"]["fit"]["bytes"].text, "64000000000");
    // Json keeps a number's digits and a string's content in the same text field, so only the kind
    // tells 64000000000 from "64000000000".
    EXPECT_EQ(json["inputs"]["fit"]["bytes"].kind, Json::Kind::number);
    EXPECT_EQ(json["inputs"]["units"].text, "decimal");
    EXPECT_FALSE(json["inputs"].has("frame_size"));
    const Json& rows = json["rows"];
    ASSERT_EQ(rows.kind, Json::Kind::array);
    ASSERT_EQ(rows.items.size(), preset_labels.size());
    for (std::size_t i = 0; i < preset_labels.size(); ++i) {
        EXPECT_EQ(rows[i]["preset"]["label"].text, preset_labels[i]);
        // Rows are numbered from 1 in the output, though the array is indexed from 0.
        EXPECT_EQ(rows[i]["preset"]["row"].text, std::to_string(i + 1));
        // 48000 samples x 2 bytes x 2 channels, the same for all presets because the audio inputs
        // are left at their initial values.
        EXPECT_EQ(rows[i]["audio_rate"]["value"].text, "192000");
    }
    for (const PresetRow& row : worked_rows) {
        const Json& r = rows[row.index];
        EXPECT_EQ(r["video_rate"]["text"].text, row.video);
        if (row.video_value) {
            EXPECT_EQ(r["video_rate"]["value"].text, row.video_value);
        }
        EXPECT_EQ(r["storage_total"]["text"].text, row.total);
        if (row.total_value) {
            EXPECT_EQ(r["storage_total"]["value"].text, row.total_value);
        }
        EXPECT_EQ(r["fits"]["text"].text, row.fits);
        EXPECT_EQ(r["fits"]["seconds"].text, row.fits_seconds);
        EXPECT_EQ(r["fits"]["seconds"].kind, Json::Kind::number);
    }
}

TEST(Single, JsonHoldsTextsExactValuesAndTheInputsAsRead) {
    // The multiplier scales the storage total but not the rates: 76.20 GBytes x 1.1 gives 83.82,
    // while the video rate stays at 20.97 MBytes/sec.
    const Json json = parse_json(checked_run({"--format", "json", "--multiplier", "1.1", "--fit", "1TiB"}).out);
    EXPECT_EQ(json["video_rate"]["text"].text, "20.97 MBytes/sec");
    EXPECT_EQ(json["video_rate"]["value"].text, "20974204");
    EXPECT_EQ(json["audio_rate"]["text"].text, "192.00 KBytes/sec");
    EXPECT_EQ(json["audio_rate"]["value"].text, "192000");
    EXPECT_EQ(json["storage_total"]["text"].text, "83.82 GBytes");
    const Json& in = json["inputs"];
    EXPECT_EQ(in["preset"]["label"].text, "NTSC 8-bit");
    EXPECT_EQ(in["preset"]["row"].text, "5");
    EXPECT_EQ(in["frame_size"]["label"].text, "720x486 (NTSC)");
    EXPECT_EQ(in["frame_size"]["value"].text, "349920");
    EXPECT_EQ(in["frame_rate"]["label"].text, "29.97 fps");
    EXPECT_EQ(in["frame_rate"]["row"].text, "5");
    // The exact decimal expansion of the float nearest 29.97, so a value printed with fewer
    // digits, or held as a double, fails here.
    EXPECT_EQ(in["frame_rate"]["value"].text, "29.9699993133544921875");
    EXPECT_EQ(in["compression"]["label"].text, "8-bit YUV");
    EXPECT_EQ(in["compression_form"].text, "label");
    EXPECT_EQ(in["sample_size"]["label"].text, "16");
    EXPECT_EQ(in["sample_size"]["value"].text, "2");
    EXPECT_EQ(in["channels"]["label"].text, "2");
    EXPECT_EQ(in["time"]["label"].text, "1 hour");
    EXPECT_EQ(in["multiplier"]["text"].text, "1.1");
    EXPECT_EQ(in["multiplier"]["value"].text, "1.10000002384185791015625");
    EXPECT_EQ(in["units"].text, "decimal");
    EXPECT_EQ(in["fit"]["text"].text, "1TiB");
    // 1024 to the fourth power: the suffix TiB is binary even though the units of the results are
    // decimal.
    EXPECT_EQ(in["fit"]["bytes"].text, "1099511627776");
    EXPECT_TRUE(json.has("fits"));
}

TEST(Single, JsonStaysValidForAnyText) {
    // A free value is kept as typed: white space around it (a tab, a vertical tab) and UTF-8 (the sign ×).
    const Json json = parse_json(checked_run({"--format=json", "--frame-size", "3840\xc3\x97" "2160\t\v"}).out);
    EXPECT_EQ(json["inputs"]["frame_size"]["free"].text, "3840\xc3\x97" "2160\t\v");
    EXPECT_EQ(json["inputs"]["frame_size"]["value"].text, "8294400");
    // JSON has no infinity: the value is null beside its text.
    const Json inf = parse_json(checked_run({"--format", "json", "--multiplier", "1e400"}).out);
    EXPECT_EQ(inf["storage_total"]["text"].text, "inf EBytes");
    EXPECT_EQ(inf["storage_total"]["value"].kind, Json::Kind::null);
    EXPECT_FALSE(inf.has("fits"));
}

TEST(Single, Csv) {
    // The capacity is exactly the stored total for one hour, which tests the boundary: a total
    // equal to the capacity still fits, giving 3600 s. The unrounded product, 76198334400, would
    // be too large. The capacity stays in bytes although the results are in bits.
    const auto records = parse_csv(checked_run({"--format", "csv", "--fit", "76198330368", "--units", "bits"}).out);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (std::vector<std::string>{"video_rate", "video_rate_value", "audio_rate", "audio_rate_value",
                                                    "storage_total", "storage_total_value", "fits", "fits_seconds"}));
    // Bits mode: the stored float 20974204 times 8.
    EXPECT_EQ(records[1], (std::vector<std::string>{"167.79 Mbits/sec", "167793632", "1.54 Mbits/sec", "1536000",
                                                    "609.59 Gbits", "609586642944", "1 h", "3600"}));
}

}  // namespace
