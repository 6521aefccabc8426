// One rule each, from outside: a whole number in every spelling, messages that name the real cause, characters
// that show nothing escaped, the length limit of keywords, an empty --list table, a table's row without an answer,
// and the capacity's bytes in JSON. Every expected text is worked out by hand from the tables' values.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "formats.h"
#include "expected_runs.h"
#include "process.h"

namespace {

using cli_test::Json;
using cli_test::lines_of;
using cli_test::Result;
using cli_test::run_programs;
using cli_test::Args;
using cli_test::expect_runs;
using cli_test::expect_same_as_the_first;
using cli_test::shown;
using cli_test::three;
using cli_test::usage_error;
using cli_test::no_answer;
using cli_test::parser_error;

const std::string initial = three("20.97 MBytes/sec", "192.00 KBytes/sec", "76.20 GBytes");

// A whole number is that number in every spelling a decimal takes, a row's or not, as labels compare numbers.
TEST(WholeNumbers, EverySpellingIsTheSameNumber) {
    expect_same_as_the_first({  // the plain whole number first
        {"--channels", {"3", "3.0", "3e0", "30e-1", "0.3E+1", "3.000"}},
        {"--channels", {"2", "2.0", "2e0"}},
        {"--channels", {"0", "0.0", "0e5", "0.000e-3"}},
        {"--sample-size", {"10", "10.0", "1e1", "1.0e1 bits", "10.0-bit"}},
        {"--sample-size", {"16", "16.0", "1.6e1"}},
        {"--frame-size", {"3840x2160", "3840.0x2160", "3.84e3x2160", "3840x2.16e3", "3840.00 x 2160.0", "38400e-1X2160"}},
        {"--frame-size", {"1920x1080", "1920.0x1080", "1.92e3x1.08e3"}},
    });
    const std::string whole_pixels = "or WxH in whole pixels, such as 3840x2160";
    expect_runs({
        // 3 x 2 x 48000 bytes per second of audio; 10 bits take 2 bytes, as 16 do; 2 x 29.97 x 8294400 of video.
        {{"--channels", "3.0"}, 0, three("20.97 MBytes/sec", "288.00 KBytes/sec", "76.54 GBytes"), ""},
        {{"--sample-size", "10.0"}, 0, initial, ""},
        {{"--frame-size", "3840.0x2160"}, 0, three("497.17 MBytes/sec", "192.00 KBytes/sec", "1.79 TBytes"), ""},
        // A fraction is no whole number in any spelling.
        usage_error({"--channels", "2.5"},
                    "channels \"2.5\": no label matches; the nearest are \"2\", \"4\" and \"0\"; or a whole number "
                    "from 0 to 1024"),
        usage_error({"--sample-size", "1.25e1"},
                    "sample size \"1.25e1\": no label matches; the nearest are \"16\", \" 8\" and \"20\"; or whole "
                    "bits from 1 to 64"),
        usage_error({"--frame-size", "3840.5x2160"},
                    "frame size \"3840.5x2160\": no label matches; the nearest are \"4096x3072 (4K)\", \"2048x1080 "
                    "(2K)\" and \"2048x1556 (2K)\"; " + whole_pixels),
        // The limits hold in every spelling, and a huge exponent is only a large number.
        usage_error({"--channels", "1.025e3"}, "channels \"1.025e3\": more than 1024 channels"),
        usage_error({"--channels", "1e999999999"}, "channels \"1e999999999\": more than 1024 channels"),
        usage_error({"--sample-size", "6.5e1"}, "sample size \"6.5e1\": more than 64 bits"),
        usage_error({"--sample-size", "0.0"}, "sample size \"0.0\": less than 1 bit"),
        usage_error({"--frame-size", "0.0x1080"}, "frame size \"0.0x1080\": the width must be more than 0"),
        usage_error({"--frame-size", "1e30x1e30"},
                    "frame size \"1e30x1e30\": the pixel count is beyond the float range (at most about 3.4e38)"),
    });
}

// Each message says why the value was refused, not some other reason.
TEST(Messages, NameTheRealCause) {
    const std::string duration_form =
        "give a number with a unit s, m, h or d (a day is 86400 s), such as 90m, 1h30m, 5400s, 5400, 2d or 1.5h";
    const std::string no_value = "the storage total has no value: ";
    // A duration whose seconds are beyond the double range: 10^300 s.
    const std::string eons = "1" + std::string(300, '0') + "s";
    // A duration that is not 0 but whose product with the smallest rate is: 10^-320 s.
    const std::string instant = "0." + std::string(319, '0') + "1";
    // The smallest rate: the smallest float of bytes per pixel, one pixel, no audio.
    const auto with_tiny_rate = [](Args more) {
        Args args{"--bytes-per-pixel", "1e-45", "--frame-size", "1x1", "--channels", "0"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    expect_runs({
        // No number at all, rather than a negative one.
        usage_error({"--duration", "-"}, "duration \"-\": not a duration; " + duration_form),
        usage_error({"--duration", " - "}, "duration \" - \": not a duration; " + duration_form),
        usage_error({"--duration", "-5m"}, "duration \"-5m\": must not be negative"),
        // Negative, rather than not a whole number or no frame size.
        usage_error({"--channels", "-0.0"}, "channels \"-0.0\": must not be negative"),
        usage_error({"--channels", "-2.5e0"}, "channels \"-2.5e0\": must not be negative"),
        usage_error({"--sample-size", "-1.6e1"}, "sample size \"-1.6e1\": must be more than 0, not negative"),
        usage_error({"--frame-size", "1920x-1080"}, "frame size \"1920x-1080\": the height must be more than 0, not negative"),
        usage_error({"--frame-size", "1920 x -0"}, "frame size \"1920 x -0\": the height must be more than 0, not negative"),
        usage_error({"--frame-size", "-1920x1080"}, "frame size \"-1920x1080\": must be more than 0, not negative"),
        // An option without a name, rather than "--".
        parser_error({"--=x"}, "no option name before the \"=\" of \"--=x\""),
        parser_error({"--="}, "no option name before the \"=\" of \"--=\""),
        // Which factor is 0 and which infinite.
        no_answer({"--duration", "0", "--multiplier", "1e400"},
                  no_value + "a zero duration times an infinite multiplier is not a number"),
        no_answer(with_tiny_rate({"--frame-rate", "1e-10", "--multiplier", "1e400"}),
                  no_value + "a zero rate (video and audio together) times an infinite multiplier is not a number"),
        no_answer({"--bytes-per-pixel", "3e38", "--multiplier", "0"},
                  no_value + "an infinite rate times a zero multiplier is not a number"),
        no_answer({"--bytes-per-pixel", "3e38", "--duration", "0", "--multiplier", "1e400"},
                  no_value + "an infinite rate times a zero duration is not a number"),
        no_answer({"--stream-rate", "1e38B/s", "--duration", eons, "--multiplier", "0"},
                  no_value + "a rate times a duration beyond the double range, times a zero multiplier is not a number"),
        no_answer(with_tiny_rate({"--frame-rate", "1", "--duration", instant, "--multiplier", "-1e400"}),
                  no_value + "a rate times a duration that is 0 as a double, times an infinite multiplier is not a "
                             "number"),
    });
}

// Characters that show nothing are escaped as controls are, in every message: default-ignorable code points and
// every blank but the space.
TEST(Messages, EscapeCharactersThatShowNothing) {
    const std::string multiplier_form = "give one number, such as 2.5, 0.5, -1 or 1e3, with a point and no comma";
    const auto not_a_multiplier = [&](const std::string& text, const std::string& shown_text) {
        return usage_error({"--multiplier", text}, "multiplier \"" + shown_text + "\": not a number; " + multiplier_form);
    };
    expect_runs({
        // A musical beam (U+1D173), the Hangul fillers (U+115F, U+3164, U+FFA0), variation selectors (U+FE0F,
        // U+E0100), the combining grapheme joiner (U+034F).
        not_a_multiplier("2\xf0\x9d\x85\xb3", "2\\xf0\\x9d\\x85\\xb3"),
        not_a_multiplier("\xe1\x85\x9f" "2\xe3\x85\xa4\xef\xbe\xa0", "\\xe1\\x85\\x9f2\\xe3\\x85\\xa4\\xef\\xbe\\xa0"),
        not_a_multiplier("2\xef\xb8\x8f", "2\\xef\\xb8\\x8f"),
        not_a_multiplier("2\xf3\xa0\x84\x80", "2\\xf3\\xa0\\x84\\x80"),
        not_a_multiplier("2\xcd\x8f", "2\\xcd\\x8f"),
        // The no-break space, the ideographic space (U+3000), the narrow no-break space; the space is itself.
        not_a_multiplier("2\xc2\xa0" "5", "2\\xc2\\xa05"),
        not_a_multiplier("2\xe3\x80\x80" "5", "2\\xe3\\x80\\x805"),
        not_a_multiplier("2\xe2\x80\xaf" "5", "2\\xe2\\x80\\xaf5"),
        not_a_multiplier("2 5", "2 5"),
        // Through the other readers and the option parser.
        usage_error({"--fit", "64\xc2\xa0GB"},
                    "capacity \"64\\xc2\\xa0GB\": not a byte count; give a number of bytes with an optional prefix k, "
                    "M, G, T, P, E (powers of 1000) or Ki, Mi, Gi, Ti, Pi, Ei (powers of 1024) and an optional B, "
                    "such as 64GB, 1.5TiB, 500000000000 or \"2 TB\""),
        usage_error({"--units", "bits\xe3\x85\xa4"}, "--units: \"bits\\xe3\\x85\\xa4\" is none of decimal, binary or bits"),
        parser_error({"--pre\xe3\x80\x80set"}, "unknown option \"--pre\\xe3\\x80\\x80set\""),
    });
}

// Every value's length is bounded, the keywords' too, with the same words.
TEST(Keywords, LongValuesNameTheLengthLimit) {
    const std::string long_text(5000, 'b');
    const std::string why = "\"" + std::string(64, 'b') + "...\": too long: 5000 bytes, and a value has at most 1024";
    // White space around a keyword does not count, but within 1024 bytes.
    const std::string padded_1024 = std::string(1020, ' ') + "bits";
    const std::string padded_1025 = std::string(1021, ' ') + "bits";
    expect_runs({
        usage_error({"--units", long_text}, "--units: " + why),
        usage_error({"--format", long_text}, "--format: " + why),
        usage_error({"--list", long_text}, "--list: " + why),
        {{"--units", padded_1024}, 0, three("167.79 Mbits/sec", "1.54 Mbits/sec", "609.59 Gbits"), ""},
        usage_error({"--units", padded_1025},
                    "--units: \"" + std::string(64, ' ') + "...\": too long: 1025 bytes, and a value has at most 1024"),
        {{"--list", std::string(1016, ' ') + "channels"}, 0, "0\n2\n4\n6\n8\n16\n", ""},
    });
}

// No table, an empty one and white space alone all list every table.
TEST(Keywords, AnEmptyListTableIsEveryTable) {
    const std::vector<Result> runs = run_programs({{"--list"}, {"--list="}, {"--list", ""}, {"--list", " "}, {"--list=\t"}});
    ASSERT_EQ(runs[0].status, 0) << runs[0].err;
    EXPECT_EQ(runs[0].out.rfind("preset:\n  (Custom)\n", 0), 0u);
    for (std::size_t i = 1; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].status, 0) << runs[i].err;
        EXPECT_EQ(runs[i].err, "");
        EXPECT_EQ(runs[i].out, runs[0].out);
    }
}

// 10^23 bytes hold more than 2^53 seconds of the slowest rows: total rates (the video's and 192000 of audio) up
// to 10^23 / 2^53, about 11.1 million bytes per second. Every other row has its time, the one a single
// calculation of that preset prints.
TEST(Table, ARowWithoutAnAnswerSaysSoInItsCell) {
    const std::string capacity = "100000000000000000000000B";
    const std::vector<std::string> slowest{"NTSC DV25", "PAL  DV25", "NTSC DV50", "PAL  DV50", "HDV 720p", "HDV 1080i"};
    const std::string why = "at least 9007199254740992 seconds fit, the longest duration that is counted exactly";
    const std::vector<std::string> presets{
        "NTSC DV25",    "PAL  DV25",    "NTSC DV50",        "PAL  DV50",        "NTSC 8-bit",      "NTSC 10-bit",
        "PAL  8-bit",   "PAL  10-bit",  "720p 8-bit",       "720p 10-bit",      "DVCProHD 720p60", "HDV 720p",
        "1080i  8-bit", "1080i 10-bit", "DVCProHD 1080i50", "DVCProHD 1080i60", "HDV 1080i",       "1080i 10-bit RGB",
        "2K (1080)",    "2K (1556)"};
    std::vector<Args> arg_lists{{"--table", "--fit", capacity},
                                {"--table", "--fit", capacity, "--format", "csv"},
                                {"--table", "--fit", capacity, "--format", "json"}};
    for (const std::string& preset : presets) arg_lists.push_back({"--preset", preset, "--fit", capacity});
    const std::vector<Result> runs = run_programs(arg_lists);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(shown(arg_lists[i]));
        ASSERT_EQ(runs[i].status, 0) << runs[i].err;
        EXPECT_EQ(runs[i].err, "");
    }
    const std::vector<std::string> text = lines_of(runs[0].out);
    const std::vector<std::vector<std::string>> csv = cli_test::parse_csv(runs[1].out);
    const Json json = cli_test::parse_json(runs[2].out);
    ASSERT_EQ(text.size(), 1 + presets.size());
    ASSERT_EQ(csv.size(), 1 + presets.size());
    ASSERT_EQ(json["rows"].items.size(), presets.size());
    const std::size_t fits_at = text[0].find("Fits in " + capacity);
    ASSERT_NE(fits_at, std::string::npos) << text[0];
    for (std::size_t i = 0; i < presets.size(); ++i) {
        SCOPED_TRACE(presets[i]);
        const Result& single = runs[3 + i];
        const Json& fits = json["rows"][i]["fits"];
        const bool without = std::find(slowest.begin(), slowest.end(), presets[i]) != slowest.end();
        if (without) {
            // The single calculation has no answer: status 1 and the reason.
            EXPECT_EQ(single.status, 1);
            EXPECT_EQ(single.err, "brimlo-rate: --fit: " + why + "\n");
            EXPECT_EQ(text[i + 1].substr(fits_at), "no answer: " + why);
            EXPECT_EQ(csv[i + 1][5], "no answer: " + why);
            EXPECT_EQ(csv[i + 1][6], "");
            EXPECT_EQ(fits["text"].kind, Json::Kind::null);
            EXPECT_EQ(fits["seconds"].kind, Json::Kind::null);
            EXPECT_EQ(fits["no_answer"].text, why);
            continue;
        }
        ASSERT_EQ(single.status, 0) << single.err;
        const std::vector<std::string> lines = lines_of(single.out);
        ASSERT_EQ(lines.size(), 4u);
        const std::string fits_line = lines[3].substr(std::string("Fits: ").size());
        EXPECT_EQ(text[i + 1].substr(fits_at), fits_line);
        const std::string seconds = fits_line.substr(fits_line.rfind('(') + 1, fits_line.size() - fits_line.rfind('(') - 4);
        EXPECT_EQ(csv[i + 1][6], seconds);
        EXPECT_EQ(fits["seconds"].text, seconds);
        EXPECT_FALSE(fits.has("no_answer"));
    }
    // A multiplier that allows no time leaves no row one: the table's error, as for one calculation.
    expect_runs({
        no_answer({"--table", "--fit", capacity, "--multiplier", "0"}, "--fit: the multiplier must be more than 0"),
        no_answer({"--table", "--fit", "64GB", "--multiplier", "1e400"}, "--fit: the multiplier must be finite"),
        no_answer({"--table", "--fit", "64GB", "--multiplier", "1e-46"},
                  "--fit: the multiplier \"1e-46\" is stored as 0, the float nearest to it (the smallest above 0 is "
                  "about 1.4e-45)"),
    });
}

// The capacity as typed and the exact number of bytes behind it.
TEST(Json, TheCapacityHasItsBytes) {
    const std::vector<std::pair<std::string, std::string>> capacities{
        {"64GB", "64000000000"},    {"1.5KiB", "1536"},  {"0.5B", "0.5"},         {"2 TB", "2000000000000"},
        {"76.20 GBytes", "76200000000"}, {"1.25", "1.25"}, {"0.001kB", "1"},       {"1EiB", "1152921504606846976"}};
    std::vector<Args> arg_lists;
    for (const auto& [text, bytes] : capacities) arg_lists.push_back({"--fit", text, "--format", "json"});
    const std::vector<Result> runs = run_programs(arg_lists);
    for (std::size_t i = 0; i < capacities.size(); ++i) {
        SCOPED_TRACE(capacities[i].first);
        ASSERT_EQ(runs[i].status, 0) << runs[i].err;
        const Json json = cli_test::parse_json(runs[i].out);
        EXPECT_EQ(json["inputs"]["fit"]["text"].text, capacities[i].first);
        EXPECT_EQ(json["inputs"]["fit"]["bytes"].kind, Json::Kind::number);
        EXPECT_EQ(json["inputs"]["fit"]["bytes"].text, capacities[i].second);
    }
    // Beyond every integer type: 10^23 bytes, in the table (a single calculation has no time for it).
    const Json table = cli_test::parse_json(
        cli_test::run_program({"--table", "--fit", "100000000000000000000000B", "--format", "json"}).out);
    EXPECT_EQ(table["inputs"]["fit"]["bytes"].text, "100000000000000000000000");
}

}  // namespace
