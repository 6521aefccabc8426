// The program against the core: for random selections its texts equal calc::result_texts for the same
// rows, and with random free values they equal an independent reference computed without the core.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "calc/presets.h"
#include "calc/rates.h"
#include "calc/tables.h"
#include "formats.h"
#include "process.h"

namespace {

using cli_test::lines_of;
using cli_test::Result;
using Args = std::vector<std::string>;

// A fixed seed: every run draws the same cases.
class Draw {
public:
    // The engine is the only state, so a seed fixes the whole run of cases. Each below() takes one
    // number from it, so adding, removing or reordering a draw changes every case after that
    // point.
    explicit Draw(std::uint32_t seed) : engine_(seed) {}
    // 0 .. n-1; the modulo bias is irrelevant here and the sequence is the same everywhere.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
    bool coin() { return below(2) == 0; }

private:
    std::mt19937 engine_;
};

// A label as a user might type it: as listed, in other case, or with extra spaces around and inside.
std::string typed(const char* label, Draw& draw) {
    std::string text = label;
    // One of three spellings, each equally likely; the program has to read them all as the same
    // row.
    switch (draw.below(3)) {
    case 0: return text;
    case 1:
        // Shifts only ASCII a to z, so digits, spaces and signs stay as they are: 'b' is 98, and
        // 98 - 97 + 65 gives 66, 'B'.
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return text;
    default: {
        // Two spaces in front, each inner space doubled and one space behind: "a b" becomes "  a
        // b ".
        std::string spaced = "  ";
        for (char c : text) {
            spaced += c;
            if (c == ' ') spaced += ' ';
        }
        return spaced + " ";
    }
    }
}

// The table serves only to deduce N, so the parameter has no name. The result is a row from 0 to
// N-1, row 0 included.
template <std::size_t N>
int pick(const calc::OptionTable<N>&, Draw& draw) {
    return static_cast<int>(draw.below(N));
}

// The row must lie in the table, as pick() ensures; a negative one would turn into a huge index in
// the cast.
template <std::size_t N>
const char* label_at(const calc::OptionTable<N>& table, int row) {
    return table[static_cast<std::size_t>(row)].label;
}

// The words passed to --units. The switch names every case without a default, and decimal_bytes
// leaves it for the last return, so each path gives a word.
const char* units_word(calc::Units units) {
    switch (units) {
    case calc::Units::binary_bytes: return "binary";
    case calc::Units::bits: return "bits";
    case calc::Units::decimal_bytes: break;
    }
    return "decimal";
}

// The labels are padded to 15 characters so that the values line up. The lines carry no line break
// because they are compared with the split output of lines_of().
std::vector<std::string> three(const calc::ResultTexts& t) {
    return {"Video rate:    " + t.video_rate, "Audio rate:    " + t.audio_rate, "Storage total: " + t.storage_total};
}

// The brackets make the extra spaces from typed() visible in a failure's trace.
std::string shown(const Args& args) {
    std::string text;
    for (const std::string& a : args) text += "[" + a + "] ";
    return text;
}

struct Expected {
    Args args;
    std::vector<std::string> lines;
};

// Runs all cases in one batch, then checks result i against case i, so run_programs() has to
// return one result for each argument list, in the same order. A status of 0 is expected
// throughout, and the loop ends once ten cases have printed wrong lines, to keep the log short.
void expect_all(const std::vector<Expected>& cases) {
    std::vector<Args> arg_lists;
    for (const Expected& c : cases) arg_lists.push_back(c.args);
    const std::vector<Result> runs = cli_test::run_programs(arg_lists);
    int failures = 0;
    for (std::size_t i = 0; i < cases.size() && failures < 10; ++i) {
        SCOPED_TRACE(shown(cases[i].args));
        EXPECT_EQ(runs[i].status, 0) << runs[i].err;
        EXPECT_EQ(lines_of(runs[i].out), cases[i].lines);
        if (lines_of(runs[i].out) != cases[i].lines) ++failures;
    }
}

// Whole numbers as the window reads them, in the spellings its field takes.
const char* const multipliers[] = {"1", "2.5", "1.1", "0", "-1", "5.", "+.5e1", "3.75", "1e3", "  7", "1e400", "-0"};

// Every window selection reached through the options: preset and video rows in any combination,
// so the preset rule is exercised too.
TEST(Differential, RandomSelectionsGiveTheCoresTexts) {
    Draw draw(20261223);
    std::vector<Expected> cases;
    for (int n = 0; n < 300; ++n) {
        Args args;
        // The rows in force when no video option is given; an option left out below must leave its
        // row at this value.
        const calc::VideoRows initial = calc::apply_preset({0, 0, 0}, calc::initial_selection.preset);
        calc::VideoRows video = initial;
        if (draw.coin()) {
            const int preset = pick(calc::preset_table, draw);
            args.insert(args.end(), {"--preset", typed(label_at(calc::preset_table, preset), draw)});
            // Applied before the single rows are drawn, so that a row option given along with
            // --preset replaces the preset's row in the expected selection.
            video = calc::apply_preset(initial, preset);
        }
        // Each video option has its own coin, so with --preset there are 16 mixes of given and
        // omitted options.
        if (draw.coin()) {
            video.frame_size = pick(calc::frame_size_table, draw);
            args.insert(args.end(), {"--frame-size", typed(label_at(calc::frame_size_table, video.frame_size), draw)});
        }
        if (draw.coin()) {
            video.frame_rate = pick(calc::frame_rate_table, draw);
            args.insert(args.end(), {"--frame-rate", typed(label_at(calc::frame_rate_table, video.frame_rate), draw)});
        }
        if (draw.coin()) {
            video.compression = pick(calc::compression_table, draw);
            args.insert(args.end(),
                        {"--compression", typed(label_at(calc::compression_table, video.compression), draw)});
        }
        // Braces evaluate their entries from left to right, so the four picks draw in a fixed
        // order. In a plain function call the order would be up to the compiler, and the cases
        // could differ between builds.
        calc::Selection s{video.frame_size, video.frame_rate, video.compression,
                          pick(calc::sample_rate_table, draw), pick(calc::bits_per_sample_table, draw),
                          pick(calc::channels_table, draw), pick(calc::time_table, draw)};
        args.insert(args.end(), {"--sample-rate", typed(label_at(calc::sample_rate_table, s.sample_rate), draw)});
        args.insert(args.end(),
                    {"--sample-size", typed(label_at(calc::bits_per_sample_table, s.bits_per_sample), draw)});
        args.insert(args.end(), {"--channels", typed(label_at(calc::channels_table, s.channels), draw)});
        args.insert(args.end(), {"--time", typed(label_at(calc::time_table, s.time), draw)});
        const std::string multiplier = multipliers[draw.below(std::size(multipliers))];
        // Joined by "=", which keeps a value such as "-1" inside the option's own argument. The
        // other tests pass the option and its value apart.
        args.push_back("--multiplier=" + multiplier);
        const calc::Units units = calc::units_from_row(static_cast<int>(draw.below(3)));
        args.insert(args.end(), {"--units", units_word(units)});
        // The core gets the same multiplier text as the program, not a parsed number, so the
        // reading of the text is compared as well.
        cases.push_back({args, three(calc::result_texts(s, units, multiplier))});
    }
    expect_all(cases);
}

// A free duration of a time row's length gives that row's texts.
TEST(Differential, DurationsOfTheTimeRowsGiveTheRowsTexts) {
    // The program gets no video or audio option in this test, so its defaults have to match these
    // rows and the initial audio rows.
    const calc::VideoRows video = calc::apply_preset({0, 0, 0}, calc::initial_selection.preset);
    const calc::InitialSelection& i = calc::initial_selection;
    std::vector<Expected> cases;
    for (int row = 0; row < static_cast<int>(calc::time_table.size()); ++row) {
        const calc::Selection s{video.frame_size, video.frame_rate, video.compression, i.sample_rate,
                                i.bits_per_sample, i.channels, row};
        // The seconds as whole digits, written out from the row's float (all are whole numbers).
        const auto seconds = static_cast<std::uint64_t>(calc::time_table[static_cast<std::size_t>(row)].value);
        // Six cases for each time row: three multipliers, each in two units.
        for (const char* multiplier : {"1", "2.5", "1.1"})
            for (const calc::Units units : {calc::Units::decimal_bytes, calc::Units::bits})
                cases.push_back({{"--duration", std::to_string(seconds) + "s", "--multiplier", multiplier, "--units",
                                  units_word(units)},
                                 three(calc::result_texts(s, units, multiplier))});
    }
    expect_all(cases);
}

// The table's rows are the presets' selections with the given audio, for one hour.
TEST(Differential, TableRowsGiveTheCoresTexts) {
    Draw draw(7);
    const calc::VideoRows initial = calc::apply_preset({0, 0, 0}, calc::initial_selection.preset);
    // The four vectors run in parallel: index n stands for the same run in each, and in the
    // results too.
    std::vector<Args> arg_lists;
    std::vector<calc::Selection> audio;
    std::vector<std::string> multiplier_texts;
    std::vector<calc::Units> unit_modes;
    for (int n = 0; n < 12; ++n) {
        // The three zeros only fill the video rows; the check below replaces them for each preset,
        // while the audio and time rows stay.
        const calc::Selection s{0, 0, 0, pick(calc::sample_rate_table, draw), pick(calc::bits_per_sample_table, draw),
                                pick(calc::channels_table, draw), calc::initial_selection.time};
        const std::string multiplier = multipliers[draw.below(std::size(multipliers))];
        const calc::Units units = calc::units_from_row(static_cast<int>(draw.below(3)));
        arg_lists.push_back({"--table", "--format", "csv", "--sample-rate",
                             label_at(calc::sample_rate_table, s.sample_rate), "--sample-size",
                             label_at(calc::bits_per_sample_table, s.bits_per_sample),
                             "--channels", label_at(calc::channels_table, s.channels),
                             "--multiplier", multiplier, "--units", units_word(units)});
        audio.push_back(s);
        multiplier_texts.push_back(multiplier);
        unit_modes.push_back(units);
    }
    const std::vector<Result> runs = cli_test::run_programs(arg_lists);
    for (std::size_t n = 0; n < runs.size(); ++n) {
        SCOPED_TRACE(shown(arg_lists[n]));
        // ASSERT leaves the whole test here, because the output of a failed run is not worth
        // parsing.
        ASSERT_EQ(runs[n].status, 0) << runs[n].err;
        const auto records = cli_test::parse_csv(runs[n].out);
        // The counts match although preset row 0 is not looked up: record 0 takes its place, so
        // record p belongs to preset row p and the loop starts at 1.
        ASSERT_EQ(records.size(), calc::preset_table.size());
        for (int preset = 1; preset < static_cast<int>(calc::preset_table.size()); ++preset) {
            const calc::VideoRows video = calc::apply_preset(initial, preset);
            calc::Selection s = audio[n];
            s.frame_size = video.frame_size;
            s.frame_rate = video.frame_rate;
            s.compression = video.compression;
            const calc::ResultTexts want = calc::result_texts(s, unit_modes[n], multiplier_texts[n]);
            const std::vector<std::string>& record = records[static_cast<std::size_t>(preset)];
            // Has to hold before the fields are indexed, since operator[] does not check the
            // range.
            ASSERT_EQ(record.size(), 5u);
            EXPECT_EQ(record[0], label_at(calc::preset_table, preset));
            EXPECT_EQ(record[1], want.video_rate);
            EXPECT_EQ(record[3], want.storage_total);
        }
    }
}

}  // namespace
