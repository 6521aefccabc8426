// brimlo-rate from outside, one table of cases per behaviour; every expected text is worked out by hand
// from the tables' values (or is the window's own worked example) and never taken from the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats.h"
#include "process.h"

namespace {

using cli_test::lines_of;
using cli_test::Result;
using cli_test::run_programs;
using Args = std::vector<std::string>;

// Builds the expected stdout for a run without --fit. The labels are padded to 15 characters, so
// the values start in one column and the padding is part of what is compared. No line ends are
// included, because expect_outputs compares against split lines.
std::vector<std::string> three(const char* video, const char* audio, const char* storage) {
    return {std::string("Video rate:    ") + video, std::string("Audio rate:    ") + audio,
            std::string("Storage total: ") + storage};
}

// The same three lines plus the one --fit adds. Because the comparison is exact, a test that uses
// three() also proves that no "Fits:" line appears.
std::vector<std::string> four(const char* video, const char* audio, const char* storage, const char* fits) {
    std::vector<std::string> lines = three(video, audio, storage);
    lines.push_back(std::string("Fits: ") + fits);
    return lines;
}

// Names a case in a failure trace. The brackets make empty and blank arguments visible:
// {"--multiplier", ""} becomes "[--multiplier] [] ".
std::string joined(const Args& args) {
    std::string text;
    for (const std::string& a : args) text += "[" + a + "] ";
    return text;
}

// One successful run. Status 0 and an empty stderr are implied, since expect_outputs demands both.
struct Case {
    Args args;
    std::vector<std::string> lines;  // stdout, exactly
};

// Runs every case in one batch of processes and checks stdout, stderr and the status.
void expect_outputs(const std::vector<Case>& cases) {
    // Results are paired with cases by index alone, so this list must keep the order of the cases
    // and hold one entry for each.
    std::vector<Args> arg_lists;
    for (const Case& c : cases) arg_lists.push_back(c.args);
    const std::vector<Result> runs = run_programs(arg_lists);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The checks below are EXPECTs, so one wrong case does not hide the ones after it, and
        // this trace tells which arguments failed.
        SCOPED_TRACE(joined(cases[i].args));
        EXPECT_EQ(runs[i].status, 0) << runs[i].err;
        EXPECT_EQ(runs[i].err, "");
        EXPECT_EQ(lines_of(runs[i].out), cases[i].lines);
        // The split lines carry no line ends, so the newline that closes the output needs its own
        // check.
        EXPECT_EQ(runs[i].out.back(), '\n');
    }
}

// One refused or failed run. Status 2 stands for arguments that are not accepted, status 1 for
// valid options whose combination has no result, such as --fit with a multiplier of 0.
struct ErrorCase {
    Args args;
    int status;
    const char* says;  // a part of the message
};

// Checks that a failure leaves stdout empty, so a script reading it never gets half a result, and
// that stderr holds one prefixed message. Only a part of the wording is compared;
// expect_exact_errors is for cases where the full text matters.
void expect_errors(const std::vector<ErrorCase>& cases) {
    std::vector<Args> arg_lists;
    for (const ErrorCase& c : cases) arg_lists.push_back(c.args);
    const std::vector<Result> runs = run_programs(arg_lists);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(joined(cases[i].args));
        EXPECT_EQ(runs[i].status, cases[i].status);
        EXPECT_EQ(runs[i].out, "");
        // rfind with position 0 can match only at the very start, so this is a "starts with" test.
        EXPECT_EQ(runs[i].err.rfind("brimlo-rate: ", 0), 0u) << runs[i].err;
        EXPECT_NE(runs[i].err.find(cases[i].says), std::string::npos) << runs[i].err;
        EXPECT_EQ(runs[i].err.back(), '\n');
    }
}

// Like ErrorCase, but with the whole message. It is a std::string because the multiplier cases
// assemble theirs from pieces, while ErrorCase points at literals.
struct ExactError {
    Args args;
    int status;
    std::string message;  // the whole of stderr after "brimlo-rate: ", without the line's end
};

void expect_exact_errors(const std::vector<ExactError>& cases) {
    std::vector<Args> arg_lists;
    for (const ExactError& c : cases) arg_lists.push_back(c.args);
    const std::vector<Result> runs = run_programs(arg_lists);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(joined(cases[i].args));
        EXPECT_EQ(runs[i].status, cases[i].status);
        EXPECT_EQ(runs[i].out, "");
        // Full equality covers the prefix and the closing newline too, so neither is checked apart
        // as in expect_errors.
        EXPECT_EQ(runs[i].err, "brimlo-rate: " + cases[i].message + "\n");
    }
}

const std::vector<std::string> initial = three("20.97 MBytes/sec", "192.00 KBytes/sec", "76.20 GBytes");

// The window's worked examples, reached through the options, each in a forgiving form too.
TEST(Options, GiveTheWindowsTextsForItsSelections) {
    // A whole-stream rate of 3125000 bytes/sec takes the place of size x rate x bytes. 3.125 is an
    // exact tie and is shown as 3.13. Audio is still added on top: (3125000 + 192000) x 3600 =
    // 11941200000 bytes.
    const auto hdv_1080i = three("3.13 MBytes/sec", "192.00 KBytes/sec", "11.94 GBytes");
    // Labels match regardless of letter case and extra spaces. The 14.98 case also proves that the
    // stored 14.985 is used and not the rounded label: DV25 at 14.985 gives 111.73 MBytes for the
    // minute, while 14.98 would give 111.70.
    expect_outputs({
        {{}, initial},
        {{"--"}, initial},
        {{"--preset", "NTSC 8-bit", "--sample-rate", "48.0 KHz", "--sample-size", "16", "--channels", "2", "--time",
          "1 hour", "--multiplier", "1", "--units", "decimal"},
         initial},
        {{"--preset", "HDV 1080i"}, hdv_1080i},
        {{"--preset=  hdv   1080I "}, hdv_1080i},
        // A whole-stream compression ignores frame size and rate.
        {{"--compression", "HDV 1080i", "--frame-size", "4096x3072 (4K)", "--frame-rate", "60 fps"}, hdv_1080i},
        {{"--preset", "HDV 720p", "--units", "bits"}, three("19.00 Mbits/sec", "1.54 Mbits/sec", "73.93 Gbits")},
        {{"--preset", "2K (1556)", "--units", "binary"},
         three("291.46 MiBytes/sec", "187.50 KiBytes/sec", "1.00 TiBytes")},
        {{"--frame-rate", "14.98", "--compression", "dv25", "--sample-rate", "32", "--sample-size", "8", "--time",
          "1 minute"},
         three("1.80 MBytes/sec", "64.00 KBytes/sec", "111.73 MBytes")},
        {{"--channels", "0", "--units", "binary"}, three("20.00 MiBytes/sec", "0.00 iBytes/sec", "70.32 GiBytes")},
        {{"--time", "1 second"}, three("20.97 MBytes/sec", "192.00 KBytes/sec", "21.17 MBytes")},
        {{"--time", "1 YEAR", "--multiplier", "2.5"}, three("20.97 MBytes/sec", "192.00 KBytes/sec", "1.67 PBytes")},
        // Numbers compare as numbers and the unit word may be left off.
        {{"--frame-rate", "25"}, three("17.50 MBytes/sec", "192.00 KBytes/sec", "63.68 GBytes")},
        {{"--frame-rate=15"}, three("10.50 MBytes/sec", "192.00 KBytes/sec", "38.48 GBytes")},
        {{"--sample-rate", "48"}, initial},
        {{"--sample-size", "8"}, three("20.97 MBytes/sec", "96.00 KBytes/sec", "75.85 GBytes")},
    });
}

// One whole number, read to the window's float for that text.
TEST(Options, MultiplierIsOneNumberReadAsTheWindowReadsIt) {
    // The multiplier scales only the storage total, so both rates stay the same in all of these
    // cases.
    const auto storage = [](const char* text) { return three("20.97 MBytes/sec", "192.00 KBytes/sec", text); };
    // The extremes follow the 32-bit float. 1e400 overflows to infinity and lands in the largest
    // unit, 1e-46 is below half the smallest float and becomes 0, and -0 keeps its sign. The
    // negative total is printed in plain bytes, not scaled to GBytes.
    expect_outputs({
        {{"--multiplier", "1.1"}, storage("83.82 GBytes")},
        {{"--multiplier", "-1"}, storage("-76198330368.00 Bytes")},
        {{"--multiplier=-1"}, storage("-76198330368.00 Bytes")},
        {{"--multiplier", "-0"}, storage("-0.00 Bytes")},
        {{"--multiplier", "+2.5"}, storage("190.50 GBytes")},
        {{"--multiplier", " 2.5e0 "}, storage("190.50 GBytes")},
        {{"--multiplier", "25E-1"}, storage("190.50 GBytes")},
        {{"--multiplier", ".5"}, storage("38.10 GBytes")},
        {{"--multiplier", "2."}, storage("152.40 GBytes")},
        {{"--multiplier", "1e400"}, storage("inf EBytes")},
        {{"--multiplier", "1e-46"}, storage("0.00 Bytes")},
    });
}

// What the window's field would read as a leading number, or as 0, is a typing mistake here.
TEST(Errors, MultiplierThatIsNotOneNumber) {
    // The advice that ends the messages below, kept in one place so the cases differ only in the
    // quoted text and the reason.
    const std::string form = "give one number, such as 2.5, 0.5, -1 or 1e3, with a point and no comma";
    // The message quotes the text untrimmed, so two blanks appear as "  ", and blank text is
    // called empty rather than not a number. The hint about the next argument is expected where
    // the refused value starts with a dash; -1 starts with one too but is a number and is accepted
    // in the test above.
    expect_exact_errors({
        {{"--multiplier", "abc"}, 2, "multiplier \"abc\": not a number; " + form},
        {{"--multiplier", "2x"}, 2, "multiplier \"2x\": not a number; " + form},
        {{"--multiplier", "1,000"}, 2, "multiplier \"1,000\": not a number; " + form},
        {{"--multiplier", "1,5"}, 2, "multiplier \"1,5\": not a number; " + form},
        {{"--multiplier", "0x10"}, 2, "multiplier \"0x10\": not a number; " + form},
        {{"--multiplier", "inf"}, 2, "multiplier \"inf\": not a number; " + form},
        {{"--multiplier", "1e"}, 2, "multiplier \"1e\": not a number; " + form},
        {{"--multiplier", "2 3"}, 2, "multiplier \"2 3\": not a number; " + form},
        {{"--multiplier", ""}, 2, "multiplier \"\": empty; " + form},
        {{"--multiplier=  "}, 2, "multiplier \"  \": empty; " + form},
        // The option's value is the next argument, whatever it is.
        {{"--multiplier", "--table"},
         2,
         "multiplier \"--table\": not a number; " + form +
             " (the value of --multiplier is the next argument, even an option)"},
        {{"--multiplier", "-x"},
         2,
         "multiplier \"-x\": not a number; " + form + " (the value of --multiplier is the next argument, even an option)"},
    });
}

// One selection in three units. Binary divides by powers of 1024 (192000 / 1024 = 187.50), while
// bits multiplies by 8 and then divides by powers of 1000 (192000 x 8 = 1.54 Mbits).
TEST(Options, UnitModes) {
    const auto binary = three("20.00 MiBytes/sec", "187.50 KiBytes/sec", "70.97 GiBytes");
    const auto bits = three("167.79 Mbits/sec", "1.54 Mbits/sec", "609.59 Gbits");
    expect_outputs({
        {{"--units", "decimal"}, initial},
        {{"--units", "binary"}, binary},
        {{"--units=bits"}, bits},
        {{"--units", "Binary Bytes"}, binary},
    });
}

// The preset sets the three video rows; a video option overrides its row whatever the order.
TEST(Options, VideoOptionsOverrideThePresetInAnyOrder) {
    // "1920x1080 (HD)", "29.97 fps" from "HDV 1080i", with "8-bit YUV" in place of its whole-stream rate.
    const auto hd_yuv = three("124.29 MBytes/sec", "192.00 KBytes/sec", "448.14 GBytes");
    // "1080i 10-bit" with "720x576 (PAL)": 8/3 x 29.97 x 414720.
    const auto pal_10bit = three("33.14 MBytes/sec", "192.00 KBytes/sec", "120.01 GBytes");
    // The first four cases are two selections, each given in both orders with the same expected
    // lines. A preset applied simply where it stands on the command line would overwrite the
    // earlier video option and fail the second and fourth.
    expect_outputs({
        {{"--preset", "HDV 1080i", "--compression", "8-bit YUV"}, hd_yuv},
        {{"--compression", "8-bit YUV", "--preset", "HDV 1080i"}, hd_yuv},
        {{"--preset", "1080i 10-bit", "--frame-size", "720x576 (PAL)"}, pal_10bit},
        {{"--frame-size", "720x576 (pal)", "--preset", "1080i 10-bit"}, pal_10bit},
        // "(Custom)" changes no row.
        {{"--preset", "(Custom)"}, initial},
    });
    // The preset then reads "(Custom)".
    const Result run =
        cli_test::run_program({"--compression", "8-bit YUV", "--preset", "HDV 1080i", "--format", "json"});
    // ASSERT ends the test here, because a failed run prints nothing on stdout and there would be
    // no JSON to parse.
    ASSERT_EQ(run.status, 0) << run.err;
    const cli_test::Json json = cli_test::parse_json(run.out);
    // The selection no longer equals the preset's three rows, so the preset falls back to row 0,
    // "(Custom)". The frame size below still comes from the preset that was given; only the
    // compression was replaced.
    EXPECT_EQ(json["inputs"]["preset"]["label"].text, "(Custom)");
    EXPECT_EQ(json["inputs"]["preset"]["row"].text, "0");
    EXPECT_EQ(json["inputs"]["frame_size"]["label"].text, "1920x1080 (HD)");
    EXPECT_EQ(json["inputs"]["compression"]["label"].text, "8-bit YUV");
}

TEST(Options, DurationInPlaceOfTheTimeRow) {
    // 90 minutes are 5400 s, and 21166204 x 5400 is about 114.30 GBytes. The rates do not depend
    // on the duration.
    const auto ninety = three("20.97 MBytes/sec", "192.00 KBytes/sec", "114.30 GBytes");
    // A bare number counts seconds, units may be combined or fractional, and 0 is a valid duration
    // with a total of 0. "1h" must equal the "1 hour" row exactly.
    expect_outputs({
        {{"--duration", "90m"}, ninety},
        {{"--duration", "1h30m"}, ninety},
        {{"--duration", "5400s"}, ninety},
        {{"--duration=5400"}, ninety},
        {{"--duration", "1.5h"}, ninety},
        {{"--duration", "1h"}, initial},
        {{"--duration", "2d"}, three("20.97 MBytes/sec", "192.00 KBytes/sec", "3.66 TBytes")},
        {{"--duration", "0"}, three("20.97 MBytes/sec", "192.00 KBytes/sec", "0.00 Bytes")},
    });
}

// Totals of s seconds are the float nearest to 21166204 x s bytes: 3600 s give 76198330368 exactly,
// and 3601 s the float 76219498496.
TEST(Fit, LongestWholeTimeWithinTheCapacity) {
    // The capacity affects only the last line, so the usual three lines are fixed here. Cases that
    // change the multiplier, units or preset spell out all four.
    const auto fits = [](const char* text) {
        return four("20.97 MBytes/sec", "192.00 KBytes/sec", "76.20 GBytes", text);
    };
    // The time is judged by the rounded float total, not the exact product. 21166204 x 3600 is
    // 76198334400, but its float is 76198330368, so that capacity holds the full hour and one byte
    // less drops to 3599 s. The 1EB case depends on this too: its exact product is slightly above
    // 10^18, yet the float falls below. Years in the text have 365 days: 1498 x 31536000 s leaves
    // 4200066 s, which is 48 d 14 h 41 min 6 s.
    expect_outputs({
        {{"--fit", "76198330368"}, fits("1 h (3600 s)")},
        {{"--fit", "76198330367"}, fits("59 min 59 s (3599 s)")},
        {{"--fit", "76198334400"}, fits("1 h (3600 s)")},
        {{"--fit", "76.198330368GB"}, fits("1 h (3600 s)")},
        {{"--fit", "21166204"}, fits("1 s (1 s)")},
        {{"--fit", "21166203B"}, fits("0 s (0 s)")},
        {{"--fit", "1"}, fits("0 s (0 s)")},
        {{"--fit", "64GB"}, fits("50 min 23 s (3023 s)")},
        {{"--fit", "2 TB"}, fits("1 d 2 h 14 min 50 s (94490 s)")},
        {{"--fit", "1TiB"}, fits("14 h 25 min 46 s (51946 s)")},
        {{"--fit=1.5TiB"}, fits("21 h 38 min 39 s (77919 s)")},
        {{"--fit", "1EB"}, fits("1498 y 48 d 14 h 41 min 6 s (47245128066 s)")},
        {{"--fit", "1TiB", "--multiplier", "2.5"},
         four("20.97 MBytes/sec", "192.00 KBytes/sec", "190.50 GBytes", "5 h 46 min 18 s (20778 s)")},
        // Capacities are bytes, whatever the display units.
        {{"--fit", "64GB", "--units", "bits"},
         four("167.79 Mbits/sec", "1.54 Mbits/sec", "609.59 Gbits", "50 min 23 s (3023 s)")},
        {{"--fit", "64GB", "--preset", "HDV 1080i"},
         four("3.13 MBytes/sec", "192.00 KBytes/sec", "11.94 GBytes", "5 h 21 min 34 s (19294 s)")},
    });
}

// Separates capacities that cannot be read (status 2) from readable ones with no longest time
// (status 1).
TEST(Fit, Errors) {
    // With a multiplier of 0 or -1 the total never grows with time, so no time is the longest, and
    // with an infinite one no total above 0 s is finite. The last capacity would need about 4.7 x
    // 10^24 s, far beyond 2^53, where a double stops counting whole numbers.
    expect_errors({
        {{"--fit", "0"}, 2, R"(capacity "0")"},
        {{"--fit", "-1GB"}, 2, R"(capacity "-1GB")"},
        {{"--fit", "64XB"}, 2, R"(capacity "64XB")"},
        {{"--fit", "GB"}, 2, R"(capacity "GB")"},
        {{"--fit", ""}, 2, R"(capacity "")"},
        // Valid options without a longest time.
        {{"--fit", "64GB", "--multiplier", "0"}, 1, "--fit: "},
        {{"--fit", "64GB", "--multiplier", "-1"}, 1, "--fit: "},
        {{"--fit", "64GB", "--multiplier", "1e400"}, 1, "--fit: "},
        // More seconds than a double counts exactly.
        {{"--fit", "100000000000000000000000000000000"}, 1, "--fit: "},
    });
}

// All of these end with status 2 and no output. Option names are case-sensitive, unlike labels, so
// --Preset is unknown.
TEST(Errors, CommandLinesThatCannotBeRead) {
    // After "--" even --units is a plain argument, and the program takes none. A repeated option
    // is refused even if the two uses are spelled differently ("--preset X" and "--preset=X"), and
    // so are options that set the same quantity, rather than letting the last one win.
    expect_errors({
        {{"--frobnicate"}, 2, "unknown option \"--frobnicate\""},
        {{"--Preset", "HDV 720p"}, 2, "unknown option \"--Preset\""},
        {{"-x"}, 2, "unknown option \"-x\""},
        {{"stray"}, 2, "unexpected argument \"stray\""},
        {{"-"}, 2, "unexpected argument \"-\""},
        {{"--", "--units", "bits"}, 2, "unexpected argument \"--units\""},
        {{"--fit"}, 2, "--fit needs a value"},
        {{"--table=yes"}, 2, "--table takes no value"},
        {{"--units", "bits", "--units", "binary"}, 2, "--units is given twice"},
        {{"--preset", "HDV 720p", "--preset=HDV 1080i"}, 2, "--preset is given twice"},
        {{"--table", "--table"}, 2, "--table is given twice"},
        {{"--time", "1 hour", "--duration", "1h"}, 2, "--time and --duration"},
        {{"--compression", "DV25", "--bytes-per-pixel", "2"}, 2, "--compression and --bytes-per-pixel"},
        {{"--stream-rate", "25Mbit/s", "--bytes-per-pixel", "2"}, 2, "--bytes-per-pixel and --stream-rate"},
        {{"--table", "--preset", "HDV 720p"}, 2, "--preset cannot be given with --table"},
        {{"--table", "--duration", "1h"}, 2, "--duration cannot be given with --table"},
        {{"--list", "time", "--units", "bits"}, 2, "--list cannot be given with --units"},
        {{"--units", "octal"}, 2, "--units: "},
        {{"--format", "xml"}, 2, "--format: "},
        {{"--list", "nosuch"}, 2, "--list: "},
    });
}

// Values that are well placed on the command line but unreadable or out of range. The message
// names the quantity and quotes the text as typed.
TEST(Errors, LabelsAndNumbers) {
    // "1" begins several time labels, so it is refused as ambiguous instead of taking the first.
    // Sample size 65 and 1025 channels are refused, so the accepted ranges end below them. Rates
    // and sizes must be above 0, whereas a duration of 0 is accepted elsewhere.
    expect_errors({
        {{"--compression", "9-bit YUV"},
         2,
         R"(compression "9-bit YUV": no label matches; the nearest are "8-bit YUV")"},
        {{"--preset", "NTSC"}, 2, R"(preset "NTSC")"},
        {{"--time", "1"}, 2, R"(time "1": ambiguous, it matches "1 second", "1 minute", "1 hour")"},
        {{"--time", "90m"}, 2, R"(time "90m")"},
        {{"--frame-rate", "0"}, 2, R"(frame rate "0")"},
        {{"--frame-rate", "-25"}, 2, R"(frame rate "-25")"},
        {{"--frame-rate", "1e400"}, 2, R"(frame rate "1e400")"},
        {{"--frame-rate", "fast"}, 2, R"(frame rate "fast")"},
        {{"--frame-size", "0x1080"}, 2, R"(frame size "0x1080")"},
        // 10^39 pixels, beyond the float range.
        {{"--frame-size", "100000000000000000000x10000000000000000000"},
         2,
         R"(frame size "100000000000000000000x10000000000000000000")"},
        {{"--frame-size", "1920x"}, 2, R"(frame size "1920x")"},
        {{"--bytes-per-pixel", "0"}, 2, R"(bytes per pixel "0")"},
        {{"--bytes-per-pixel", "1e400"}, 2, R"(bytes per pixel "1e400")"},
        {{"--stream-rate", "-150Mbit/s"}, 2, R"(stream rate "-150Mbit/s")"},
        {{"--stream-rate", "150 furlongs"}, 2, R"(stream rate "150 furlongs")"},
        {{"--sample-rate", "0"}, 2, R"(sample rate "0")"},
        {{"--sample-size", "0"}, 2, R"(sample size "0")"},
        {{"--sample-size", "65"}, 2, R"(sample size "65")"},
        {{"--channels", "-1"}, 2, R"(channels "-1")"},
        {{"--channels", "1025"}, 2, R"(channels "1025")"},
        {{"--duration", "-5m"}, 2, R"(duration "-5m")"},
        {{"--duration", "5 fortnights"}, 2, R"(duration "5 fortnights")"},
        {{"--duration", ""}, 2, R"(duration "")"},
    });
}

// A result the window never shows: 0 s times an infinite multiplier has no value.
TEST(Errors, NotANumberTotalIsAnError) {
    // Both options are valid alone: 0 s gives "0.00 Bytes" and 1e400 gives "inf EBytes". Together
    // they make 0 x infinity, which is NaN in floating point, hence status 1 and not 2. The JSON
    // format must fail the same way and not print a NaN.
    expect_errors({
        {{"--duration", "0", "--multiplier", "1e400"}, 1, "has no value"},
        {{"--duration", "0s", "--multiplier", "1e400", "--format", "json"}, 1, "has no value"},
    });
}

TEST(Information, HelpVersionAndLists) {
    // The checks below pick these runs by index, so a new command line belongs at the end.
    const std::vector<Result> runs = run_programs({{"--help"}, {"-h"}, {"--version"}, {"--list", "frame-rate"},
                                                {"--list=sample-size"}, {"--list"}, {"--units", "bits", "--help"},
                                                {"--list", "codecs"}});
    for (const Result& run : runs) {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(runs[0].out.rfind("Usage: brimlo-rate ", 0), 0u);
    // An option added to the program needs its name here as well, or its absence from the help
    // goes unnoticed.
    for (const char* option : {"--preset", "--frame-size", "--frame-rate", "--compression", "--bytes-per-pixel",
                               "--stream-rate", "--codec", "--sample-rate", "--sample-size", "--channels", "--time",
                               "--duration", "--multiplier", "--units", "--fit", "--table", "--codecs", "--format",
                               "--list", "--help", "--version"})
        EXPECT_NE(runs[0].out.find(option), std::string::npos) << option;
    EXPECT_EQ(runs[1].out, runs[0].out);
    // --help wins over the other options on the line; "--units bits" changes nothing in the text.
    EXPECT_EQ(runs[6].out, runs[0].out);
    // The macro has to be a string literal, because it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(runs[2].out, "brimlo-rate " BRIMLO_TEST_VERSION "\n");
    EXPECT_EQ(lines_of(runs[3].out),
              (std::vector<std::string>{"14.98 fps", "15.00 fps", "23.98 fps", "24 fps", "25 fps", "29.97 fps",
                                        "30 fps", "50 fps", "59.94 fps", "60 fps"}));
    // The leading space of " 8" belongs to the label and must survive in the list.
    EXPECT_EQ(lines_of(runs[4].out), (std::vector<std::string>{" 8", "16", "20", "24", "32"}));
    // Every table: a name line, its labels indented, a blank line between tables.
    const std::vector<std::string> all = lines_of(runs[5].out);
    // The option names, in the order the tables are printed. The names use hyphens, and the bits
    // per sample table appears as "sample-size".
    const std::vector<std::string> names{"preset:",      "frame-size:", "frame-rate:", "compression:", "sample-rate:",
                                         "sample-size:", "channels:",   "time:",       "units:",       "codecs:"};
    std::vector<std::string> seen;
    std::size_t labels = 0;
    for (const std::string& line : all) {
        if (line.empty()) continue;
        // Two leading spaces mark a label, anything else is a table's name. Labels keep their own
        // spaces, so " 8" arrives with three and is still counted as a label.
        if (line.rfind("  ", 0) == 0) {
            ++labels;
        } else {
            seen.push_back(line);
        }
    }
    // Comparing the vectors checks the order of the tables as well as their names.
    EXPECT_EQ(seen, names);
    // The labels, then every entry of the catalogue, by its name, as --list codecs names them.
    std::size_t entries = 0;
    // In the codec list an entry's name starts in the first column, and indented lines are not
    // counted as entries. Counting here keeps the total below valid when the catalogue grows.
    for (const std::string& line : lines_of(runs[7].out)) entries += !line.empty() && line[0] != ' ' ? 1 : 0;
    // Without this, an empty catalogue would pass the count below with 0 on both sides.
    EXPECT_GT(entries, 0u);
    // The row counts of the nine option tables, in the order of the names above, 75 in all. Adding
    // a row to a table means changing its number here.
    EXPECT_EQ(labels, 21u + 7 + 10 + 9 + 5 + 5 + 6 + 9 + 3 + entries);
    // Pins the blank line between tables and the two-space indent, which the loop above does not
    // check since it skips empty lines.
    EXPECT_NE(runs[5].out.find("\n\ncodecs:\n  DNxHD HQX 1080p\n"), std::string::npos);
    // The double space inside "PAL  DV25" is part of the label and must not be collapsed when
    // printed.
    EXPECT_NE(runs[5].out.find("\n  PAL  DV25\n"), std::string::npos);
}

}  // namespace
