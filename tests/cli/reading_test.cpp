// What a user types, read right or refused: sample rates below 1000, numbers in every spelling, spaces in labels,
// keyword case, minus zero, long values, hostile bytes in every message, the help's width and write failures.
// Every expected text is worked out by hand from the tables' values and never taken from the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_program.h"  // generated: whether arguments reach the program as bytes
#include "expected_runs.h"
#include "process.h"

namespace {

using cli_test::Result;
using cli_test::run_programs;
using cli_test::Args;
using cli_test::Run;
using cli_test::expect_runs;
using cli_test::expect_same_as_the_first;
using cli_test::shown;
using cli_test::three;
using cli_test::usage_error;
using cli_test::parser_error;

// Bytes that are no UTF-8 reach the program only where arguments are bytes. Windows hands a
// program text (Wine has already put U+FFFD for such bytes), so there these rows are left out.
Run bytes_only(Run run) {
    if (!brimlo_test::arguments_are_bytes) run.args.clear();
    return run;
}

const std::string initial = three("20.97 MBytes/sec", "192.00 KBytes/sec", "76.20 GBytes");

// The initial selection with another audio rate: 20974204 B/s of video plus the audio, for 3600 s.
std::string with_audio(const char* audio, const char* storage) { return three("20.97 MBytes/sec", audio, storage); }

// No recording samples below 1000 Hz: a bare number there that is no label meant kHz.
TEST(SampleRate, BareNumbersBelowAThousandAreLabelsOrRefused) {
    const std::string why = "no label matches and a bare number below 1000 is not read as Hz; give ";
    expect_runs({
        usage_error({"--sample-rate", "44"},
                    "sample rate \"44\": " + why +
                        "44kHz for kilohertz; the nearest labels are \"44.1 KHz\", \"48.0 KHz\" and \"32.0 KHz\""),
        usage_error({"--sample-rate", "88"},
                    "sample rate \"88\": " + why +
                        "88kHz for kilohertz; the nearest labels are \"88.2 KHz\", \"96.0 KHz\" and \"48.0 KHz\""),
        usage_error({"--sample-rate", "192"},
                    "sample rate \"192\": " + why +
                        "192kHz for kilohertz; the nearest labels are \"96.0 KHz\", \"88.2 KHz\" and \"48.0 KHz\""),
        usage_error({"--sample-rate", "1.92e2"},
                    "sample rate \"1.92e2\": " + why +
                        "192kHz for kilohertz; the nearest labels are \"96.0 KHz\", \"88.2 KHz\" and \"48.0 KHz\""),
        usage_error({"--sample-rate", "999.9"},
                    "sample rate \"999.9\": " + why +
                        "999.9kHz for kilohertz; the nearest labels are \"96.0 KHz\", \"88.2 KHz\" and \"48.0 KHz\""),
        // Rows, in any spelling: 2 channels x 2 bytes x the rate.
        {{"--sample-rate", "48"}, 0, initial, ""},
        {{"--sample-rate", "4.8e1"}, 0, initial, ""},
        {{"--sample-rate", "4.41e1"}, 0, with_audio("176.40 KBytes/sec", "76.14 GBytes"), ""},
        {{"--sample-rate", "44.10"}, 0, with_audio("176.40 KBytes/sec", "76.14 GBytes"), ""},
        // From 1000 on a bare number is Hz; "Hz" written out is read below it too.
        {{"--sample-rate", "44100"}, 0, with_audio("176.40 KBytes/sec", "76.14 GBytes"), ""},
        {{"--sample-rate", "1e3"}, 0, with_audio("4.00 KBytes/sec", "75.52 GBytes"), ""},
        {{"--sample-rate", "192kHz"}, 0, with_audio("768.00 KBytes/sec", "78.27 GBytes"), ""},
        {{"--sample-rate", "500 Hz"}, 0, with_audio("2.00 KBytes/sec", "75.51 GBytes"), ""},
    });
}

// Numbers compare as numbers in every spelling, and spaces never count but between two numbers:
// each text reads as the label beside it, with the label's totals.
TEST(Labels, EverySpellingOfTheSameLabelGivesTheSameTotals) {
    expect_same_as_the_first({  // the label first
        {"--frame-rate", {"23.98 fps", "23.980", "2.398e1", "2398E-2", ".2398e2", "23.98fps"}},
        {"--frame-rate", {"15.00 fps", "15", "1.5e1", "015.0"}},
        {"--preset", {"PAL  DV25", "PALDV25", "pal dv25", "PAL DV 25"}},
        {"--preset", {"HDV 1080i", "HDV1080i", "hdv 1.08e3i"}},
        {"--preset", {"2K (1080)", "2K(1080)", "2k ( 1080 )"}},
        {"--preset", {"1080i  8-bit", "1080i8-bit"}},
        {"--compression", {"8-bit YUV", "8-bitYUV", "8-bit yuv"}},
        {"--frame-size", {"1920x1080 (HD)", "1920x1080(HD)", "1920 x 1080", "1.92e3x1080"}},
        {"--channels", {"16", "16.0", "1.6e1"}},
        {"--sample-size", {"24", "2.4e1", "24.00"}},
        {"--time", {"15 minutes", "15minutes", "1.5e1"}},
    });
    // Spaces still keep two numbers apart, and a number that equals no row is a free value.
    expect_runs({
        {{"--frame-rate", "2.398e2"}, 0, three("167.82 MBytes/sec", "192.00 KBytes/sec", "604.85 GBytes"), ""},
        usage_error({"--time", "1e0"},
                    "time \"1e0\": ambiguous, it matches \"1 second\", \"1 minute\", \"1 hour\", \"1 day\", \"1 week\", "
                    "\"1 month\" and \"1 year\""),
        usage_error({"--frame-rate", "2 5"},
                    "frame rate \"2 5\": no label matches; the nearest are \"14.98 fps\", \"15.00 fps\" and \"23.98 "
                    "fps\"; or a number of frames per second, such as 23.976, or a ratio of whole numbers, such as 24000/1001"),
    });
}

// Keywords ignore case as labels do; a minus is refused wherever negatives are, on 0 too.
TEST(Keywords, CaseAndMinusZeroFollowOneRule) {
    const Result json = cli_test::run_program({"--format", "JSON"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out.rfind("{\n  \"inputs\": {", 0), 0u) << json.out;
    expect_runs({
        {{"--format", "Text", "--units", "BINARY"}, 0,
         three("20.00 MiBytes/sec", "187.50 KiBytes/sec", "70.97 GiBytes"), ""},
        {{"--units", "Bits", "--format=CSV"}, 0,
         "video_rate,video_rate_value,audio_rate,audio_rate_value,storage_total,storage_total_value\n"
         "167.79 Mbits/sec,167793632,1.54 Mbits/sec,1536000,609.59 Gbits,609586642944\n",
         ""},
        {{"--list", "SAMPLE-SIZE"}, 0, " 8\n16\n20\n24\n32\n", ""},
        usage_error({"--duration", "-0"}, "duration \"-0\": must not be negative"),
        usage_error({"--channels", "-0"}, "channels \"-0\": must not be negative"),
        usage_error({"--sample-size", "-0"}, "sample size \"-0\": must be more than 0, not negative"),
        usage_error({"--frame-rate", "-0"}, "frame rate \"-0\": must be more than 0, not negative"),
        usage_error({"--fit", "-0"}, "capacity \"-0\": must be more than 0, not negative"),
        {{"--channels", "0"}, 0, with_audio("0.00 Bytes/sec", "75.51 GBytes"), ""},
        {{"--duration", "0"}, 0, three("20.97 MBytes/sec", "192.00 KBytes/sec", "0.00 Bytes"), ""},
    });
}

TEST(Fit, MultiplierStoredAsZeroSaysSo) {
    expect_runs({
        {{"--fit", "64GB", "--multiplier", "1e-46"}, 1, "",
         "brimlo-rate: --fit: the multiplier \"1e-46\" is stored as 0, the float nearest to it (the smallest above "
         "0 is about 1.4e-45)\n"},
        {{"--fit", "64GB", "--multiplier", "0"}, 1, "", "brimlo-rate: --fit: the multiplier must be more than 0\n"},
        {{"--fit", "64GB", "--multiplier", "-1e-46"}, 1, "",
         "brimlo-rate: --fit: the multiplier must be more than 0\n"},
    });
}

// No real value is longer than 1024 bytes; a longer one is refused at once, whatever reads it.
TEST(LongValues, AreRefusedWithTheirLength) {
    // Longer than any real input, and within the 32767 characters of a Windows command line.
    const std::string digits(5000, '1');
    const std::string shown_digits = "\"" + std::string(64, '1') + "...\"";
    const std::string why = ": too long: 5000 bytes, and a value has at most 1024";
    expect_runs({
        usage_error({"--frame-rate", digits}, "frame rate " + shown_digits + why),
        usage_error({"--sample-rate", digits}, "sample rate " + shown_digits + why),
        usage_error({"--duration", digits}, "duration " + shown_digits + why),
        usage_error({"--fit", digits}, "capacity " + shown_digits + why),
        usage_error({"--multiplier", digits}, "multiplier " + shown_digits + why),
        usage_error({"--frame-size", digits + "x1"}, "frame size " + shown_digits + ": too long: 5002 bytes, and a value has at most 1024"),
        // 1024 bytes are still read: 1 fps, 2 x 349920 bytes per second.
        {{"--frame-rate", "1." + std::string(1022, '0'), "--format", "csv", "--channels", "0"}, 0,
         "video_rate,video_rate_value,audio_rate,audio_rate_value,storage_total,storage_total_value\n"
         "699.84 KBytes/sec,699840,0.00 Bytes/sec,0,2.52 GBytes,2519424000\n",
         ""},
    });
}

// Bytes that could act on a terminal never reach it: every message shows them as \xNN, and well-formed
// printable UTF-8 as itself.
TEST(HostileBytes, EveryMessageShowsThemEscaped) {
    const std::string tables = "preset, frame-size, frame-rate, compression, sample-rate, sample-size, channels, time, units and codecs";
    const std::string duration_form =
        "give a number with a unit s, m, h or d (a day is 86400 s), such as 90m, 1h30m, 5400s, 5400, 2d or 1.5h";
    const std::string capacity_form =
        "give a number of bytes with an optional prefix k, M, G, T, P, E (powers of 1000) or Ki, Mi, Gi, Ti, Pi, Ei "
        "(powers of 1024) and an optional B, such as 64GB, 1.5TiB, 500000000000 or \"2 TB\"";
    const std::string multiplier_form = "give one number, such as 2.5, 0.5, -1 or 1e3, with a point and no comma";
    const std::string many_escapes(70, '\x1b');
    std::string shown_escapes;
    for (int i = 0; i < 64; ++i) shown_escapes += "\\x1b";
    expect_runs({
        // The option parser.
        parser_error({"--\x1b[2Jx"}, "unknown option \"--\\x1b[2Jx\""),
        parser_error({"--\r\n=1"}, "unknown option \"--\\x0d\\x0a\""),
        parser_error({"-\x1b"}, "unknown option \"-\\x1b\""),
        bytes_only(parser_error({"\x9b" "2J"}, "unexpected argument \"\\x9b2J\"")),
        parser_error({"--", "\xc2\x9b" "2J"}, "unexpected argument \"\\xc2\\x9b2J\""),
        parser_error({"--\xe2\x80\xae" "tfel"}, "unknown option \"--\\xe2\\x80\\xaetfel\""),
        // Keyword options.
        usage_error({"--units", "\x1b[31mbits"}, "--units: \"\\x1b[31mbits\" is none of decimal, binary or bits"),
        usage_error({"--format", "json\x07"}, "--format: \"json\\x07\" is none of text, csv or json"),
        usage_error({"--list", "time\r\nbrimlo-rate: forged"},
                    "--list: no table \"time\\x0d\\x0abrimlo-rate: forged\"; the tables are " + tables),
        // Readers: invalid UTF-8, an overlong form, a cut sequence, a surrogate, C1 controls in both encodings.
        bytes_only(usage_error({"--frame-rate", "25\xff"},
                    "frame rate \"25\\xff\": no label matches; the nearest are \"25 fps\", \"24 fps\" and \"23.98 "
                    "fps\"; or a number of frames per second, such as 23.976, or a ratio of whole numbers, such as 24000/1001")),
        bytes_only(usage_error({"--stream-rate", "1\xc0\xaf" "s"},
                    "stream rate \"1\\xc0\\xafs\": not a rate with its unit, such as 150Mbit/s, 150 Mbps, 18.75MB/s "
                    "or 18750000B/s")),
        bytes_only(usage_error({"--bytes-per-pixel", "2\xe2\x82"}, "bytes per pixel \"2\\xe2\\x82\": not a number of bytes per pixel, such as 2.5")),
        bytes_only(usage_error({"--bytes-per-pixel", "2\xed\xa0\x80"},
                    "bytes per pixel \"2\\xed\\xa0\\x80\": not a number of bytes per pixel, such as 2.5")),
        usage_error({"--duration", "5\xe2\x80\xaem"}, "duration \"5\\xe2\\x80\\xaem\": not a duration; " + duration_form),
        usage_error({"--fit", "64\x1b" "GB"}, "capacity \"64\\x1bGB\": not a byte count; " + capacity_form),
        bytes_only(usage_error({"--multiplier", "2\x7f\x9b"}, "multiplier \"2\\x7f\\x9b\": not a number; " + multiplier_form)),
        usage_error({"--multiplier", "2\xc2\x85"}, "multiplier \"2\\xc2\\x85\": not a number; " + multiplier_form),
        // Printable UTF-8 as itself; quotes and backslashes escaped; 64 bytes at most.
        usage_error({"--multiplier", "2\xc3\x97\"\\"}, "multiplier \"2\xc3\x97\\x22\\x5c\": not a number; " + multiplier_form),
        usage_error({"--bytes-per-pixel", many_escapes},
                    "bytes per pixel \"" + shown_escapes + "...\": not a number of bytes per pixel, such as 2.5"),
    });
    // A capacity's white space in the table's heading is a plain space.
    const Result table = cli_test::run_program({"--table", "--fit", "\t2\r\nTB\n"});
    ASSERT_EQ(table.status, 0) << table.err;
    const std::string head = table.out.substr(0, table.out.find('\n'));
    EXPECT_EQ(head.substr(head.size() - 14), "  Fits in 2 TB") << head;
}

TEST(Information, HelpFitsEightyColumnsAndNamesEveryStatus) {
    const Result help = cli_test::run_program({"--help"});
    ASSERT_EQ(help.status, 0);
    std::size_t start = 0;
    while (start < help.out.size()) {
        const std::size_t end = help.out.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = help.out.substr(start, end - start);
        EXPECT_LE(line.size(), 80u) << line;
        for (const char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << line;
        start = end + 1;
    }
    for (const char* says : {"0 on success", "1 when the options are valid but have no answer",
                             "output cannot be written", "2 on a usage error"})
        EXPECT_NE(help.out.find(says), std::string::npos) << says;
}

// A full disk is an error with the system's reason, and no success.
TEST(Output, WriteFailureSaysWhy) {
    for (const Args& args : {Args{}, Args{"--table"}, Args{"--list"}, Args{"--help"}}) {
        SCOPED_TRACE(shown(args));
        const Result run = cli_test::run_program(args, "/dev/full");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "brimlo-rate: cannot write the output: No space left on device\n");
    }
}

}  // namespace
