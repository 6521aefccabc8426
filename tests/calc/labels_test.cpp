// Matching typed texts against the labels of the option tables: the forgiving forms, strictness, ambiguity, nearest labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/reading/reading.h"

namespace {

using calc::LabelMatch;
using calc::Table;

// The row indexes the table directly, so it must be at least 0 and below the table's size. The row
// of a failed match is -1 and must not be passed here.
std::string label(Table table, int row) { return calc::table_info(table).rows[row].label; }

// Order and repeats are kept, so comparing two of these lists checks the ranking of the candidates
// as well as their set.
std::vector<std::string> labels(Table table, const std::vector<int>& rows) {
    std::vector<std::string> out;
    for (const int r : rows) out.push_back(label(table, r));
    return out;
}

TEST(Tables, AllNineInOrderWithTheirNames) {
    const char* names[] = {"preset",      "frame-size", "frame-rate", "compression", "sample-rate",
                           "sample-size", "channels",   "time",       "units"};
    // The loop below reads nine entries by index, so a wrong count has to end the test here.
    ASSERT_EQ(calc::all_tables().size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        const calc::TableInfo& info = calc::all_tables()[i];
        // A table's enum value is also its position in the list, so reordering either one alone
        // breaks this.
        EXPECT_EQ(static_cast<std::size_t>(info.table), i);
        EXPECT_STREQ(info.name, names[i]);
        // Addresses are compared: both lookups must give the same object, not two equal copies.
        EXPECT_EQ(&calc::table_info(info.table), &info);
    }
    EXPECT_EQ(calc::table_info(Table::preset).size, 21);
    // The stored label keeps its leading space. Typed text need not have it, as the "8" and "08"
    // cases for this table show.
    EXPECT_STREQ(calc::table_info(Table::bits_per_sample).rows[0].label, " 8");
}

// Each label, as listed, in capitals and with spaces added, finds its own row and no other.
TEST(LabelMatch, EveryLabelFindsItsOwnRow) {
    for (const calc::TableInfo& info : calc::all_tables()) {
        for (int r = 0; r < info.size; ++r) {
            const std::string text = info.rows[r].label;
            std::string upper;
            // Only a to z are shifted, by plain arithmetic, so the result does not depend on the
            // locale. Digits, brackets and spaces pass through unchanged.
            for (const char c : text) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            // Existing spaces are widened but none is put inside a word or number: "25 fps"
            // becomes two spaces, "25", three spaces, "fps", then a tab and a space.
            std::string spaced = "  ";
            for (const char c : text) spaced += c == ' ' ? std::string("   ") : std::string(1, c);
            spaced += "\t ";
            for (const std::string& form : {text, upper, spaced}) {
                SCOPED_TRACE(std::string(info.name) + ": \"" + form + "\"");
                const LabelMatch m = calc::match_label(info.table, form);
                EXPECT_EQ(m.kind, LabelMatch::Kind::row);
                // This also proves that no two labels of a table collide, and that a full label
                // wins over a longer one that begins with it: "1080i 10-bit" is row 14, although
                // "1080i 10-bit RGB" is row 18.
                EXPECT_EQ(m.row, r);
                // A single match leaves the candidates empty; they are filled for the other two
                // kinds.
                EXPECT_TRUE(m.candidates.empty());
            }
        }
    }
}

struct RowCase {
    Table table;
    const char* text;
    int row;
};

class ForgivingForms : public testing::TestWithParam<RowCase> {};

TEST_P(ForgivingForms, FindTheRow) {
    const RowCase& c = GetParam();
    const LabelMatch m = calc::match_label(c.table, c.text);
    // Must stop the test on failure, because without a match the row is -1 and the label lookup
    // below would index with it.
    ASSERT_EQ(m.kind, LabelMatch::Kind::row) << c.text;
    // Labels are compared instead of row numbers so that a failure prints readable text. Nothing
    // is lost, as each label is tested above to find its own row.
    EXPECT_EQ(label(c.table, m.row), label(c.table, c.row)) << c.text;
}

// Exponents only move the decimal point: 2398E-2 is 23.98, and the long fraction with e64 comes
// back to 29.97. "1 week" and "1hour" need their unit, since a bare "1" fits several rows of the
// time table.
INSTANTIATE_TEST_SUITE_P(
    Labels, ForgivingForms,
    testing::Values(
        // The unit word left off, numbers compared as numbers.
        RowCase{Table::frame_rate, "25", 4}, RowCase{Table::frame_rate, "15", 1},
        RowCase{Table::frame_rate, "15.0", 1}, RowCase{Table::frame_rate, "015.000 FPS", 1},
        RowCase{Table::frame_rate, "25fps", 4}, RowCase{Table::frame_rate, "  25   Fps ", 4},
        RowCase{Table::frame_rate, "23.98", 2}, RowCase{Table::frame_rate, "29.970", 5},
        RowCase{Table::sample_rate, "48", 2}, RowCase{Table::sample_rate, "48 khz", 2},
        RowCase{Table::sample_rate, "48.0kHz", 2}, RowCase{Table::sample_rate, "44.1", 1},
        RowCase{Table::bits_per_sample, "8", 0}, RowCase{Table::bits_per_sample, "08", 0},
        RowCase{Table::bits_per_sample, "24", 3}, RowCase{Table::channels, "8", 4},
        RowCase{Table::channels, "0", 0}, RowCase{Table::channels, "16", 5},
        RowCase{Table::time, "15", 2}, RowCase{Table::time, "30 MINUTES", 3}, RowCase{Table::time, "1 week", 6},
        RowCase{Table::units, "decimal", 1}, RowCase{Table::units, "Binary", 0}, RowCase{Table::units, "bits", 2},
        // A note in brackets left off; spacing around the x does not count.
        RowCase{Table::frame_size, "1920x1080", 3}, RowCase{Table::frame_size, "720X486", 0},
        RowCase{Table::frame_size, "1920 x 1080 (hd)", 3}, RowCase{Table::frame_size, "2048x1556", 5},
        // Case and doubled spaces; the closest form wins.
        RowCase{Table::preset, "pal dv25", 2}, RowCase{Table::preset, "PAL   DV25", 2},
        RowCase{Table::preset, "1080i 8-bit", 13}, RowCase{Table::preset, "1080i 10-bit", 14},
        RowCase{Table::preset, "1080I 10-BIT RGB", 18}, RowCase{Table::preset, "(custom)", 0},
        RowCase{Table::preset, "dvcprohd 720p60", 11}, RowCase{Table::compression, "hdv 1080i", 8},
        RowCase{Table::compression, "10-bit rgb", 3}, RowCase{Table::compression, "dv25", 4},
        // Spaces do not count, but between two numbers.
        RowCase{Table::preset, "PALDV25", 2}, RowCase{Table::preset, "HDV1080i", 17},
        RowCase{Table::preset, "2K(1080)", 19}, RowCase{Table::preset, "1080i8-bit", 13},
        RowCase{Table::preset, "DVCProHD1080i50", 15}, RowCase{Table::preset, "pal dv 25", 2},
        RowCase{Table::compression, "8-bitYUV", 0}, RowCase{Table::compression, "10-bitRGB", 3},
        RowCase{Table::frame_size, "1920x1080(HD)", 3}, RowCase{Table::time, "1hour", 4},
        RowCase{Table::time, "15minutes", 2},
        // Numbers in every spelling, compared exactly as decimals.
        RowCase{Table::frame_rate, "2.398e1", 2}, RowCase{Table::frame_rate, "2398E-2", 2},
        RowCase{Table::frame_rate, ".2398e+2", 2}, RowCase{Table::frame_rate, "15.", 1}, RowCase{Table::frame_rate, "1.5e1 fps", 1},
        RowCase{Table::frame_rate, "0.000000000000000000000000000000000000000000000000000000000000002997e64", 5},
        RowCase{Table::sample_rate, "4.41e1", 1}, RowCase{Table::sample_rate, "4.8E1 kHz", 2},
        RowCase{Table::frame_size, "1.92e3x1.08e3", 3}, RowCase{Table::channels, "1.6e1", 5},
        RowCase{Table::channels, "0e5", 0}, RowCase{Table::bits_per_sample, "2.4e1", 3},
        RowCase{Table::preset, "hdv 1.08e3i", 17}));

// The expected labels are listed nearest first, and each case below names three.
struct NoneCase {
    Table table;
    const char* text;
    std::vector<std::string> nearest;
};

class NoMatch : public testing::TestWithParam<NoneCase> {};

TEST_P(NoMatch, NamesTheNearestLabels) {
    const NoneCase& c = GetParam();
    const LabelMatch m = calc::match_label(c.table, c.text);
    EXPECT_EQ(m.kind, LabelMatch::Kind::none) << c.text;
    EXPECT_EQ(m.row, -1);
    // Compared in order, so a change in ranking fails even when the same labels are offered.
    EXPECT_EQ(labels(c.table, m.candidates), c.nearest) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Labels, NoMatch,
    testing::Values(
        // Numeric closeness where the table's labels are numbers.
        NoneCase{Table::frame_rate, "26", {"25 fps", "24 fps", "23.98 fps"}},
        NoneCase{Table::frame_rate, "25.01", {"25 fps", "24 fps", "23.98 fps"}},
        NoneCase{Table::frame_rate, "120", {"60 fps", "59.94 fps", "50 fps"}},
        NoneCase{Table::sample_rate, "47.9", {"48.0 KHz", "44.1 KHz", "32.0 KHz"}},
        NoneCase{Table::frame_size, "3840x2160", {"4096x3072 (4K)", "2048x1080 (2K)", "2048x1556 (2K)"}},
        NoneCase{Table::time, "20 minutes", {"15 minutes", "30 minutes", "1 minute"}},
        NoneCase{Table::channels, "3", {"2", "4", "0"}},
        // Strict otherwise: a unit cut short or changed, a stray space inside a number.
        NoneCase{Table::frame_rate, "25 f", {"25 fps", "24 fps", "23.98 fps"}},
        NoneCase{Table::frame_rate, "2 5", {"14.98 fps", "15.00 fps", "23.98 fps"}},
        NoneCase{Table::preset, "HDV 10 80i", {"HDV 1080i", "HDV 720p", "2K (1080)"}},
        // Exactly: a number a hair from a row's is no match; far beyond or below every row, the order stays.
        NoneCase{Table::frame_rate, "23.98000000000000000000000001", {"23.98 fps", "24 fps", "25 fps"}},
        NoneCase{Table::frame_rate, "2.398e2", {"60 fps", "59.94 fps", "50 fps"}},
        NoneCase{Table::frame_rate, "1e400", {"60 fps", "59.94 fps", "50 fps"}},
        NoneCase{Table::frame_rate, "1e999999999999", {"60 fps", "59.94 fps", "50 fps"}},
        NoneCase{Table::frame_rate, "1e-400", {"14.98 fps", "15.00 fps", "23.98 fps"}},
        NoneCase{Table::channels, "1e-999999999999", {"0", "2", "4"}},
        NoneCase{Table::sample_rate, "48 Hz", {"48.0 KHz", "44.1 KHz", "32.0 KHz"}},
        // Words: labels that hold the text first, then edit distance.
        NoneCase{Table::preset, "hdv", {"HDV 720p", "HDV 1080i", "2K (1080)"}},
        NoneCase{Table::preset, "ntsc", {"NTSC DV25", "NTSC DV50", "NTSC 8-bit"}},
        NoneCase{Table::compression, "dv 50x", {"DV50", "DV25", "HDV 720p"}},
        NoneCase{Table::units, "decimals", {"Decimal Bytes", "Binary Bytes", "Bits"}},
        NoneCase{Table::compression, "", {"DV25", "DV50", "8-bit YUV"}}));

// Rows are given as indexes in ascending order, which is table order and not a ranking by
// closeness.
struct AmbiguousCase {
    Table table;
    const char* text;
    std::vector<int> rows;
};

class Ambiguous : public testing::TestWithParam<AmbiguousCase> {};

TEST_P(Ambiguous, NamesEveryMatchingRow) {
    const AmbiguousCase& c = GetParam();
    const LabelMatch m = calc::match_label(c.table, c.text);
    EXPECT_EQ(m.kind, LabelMatch::Kind::ambiguous) << c.text;
    // No first match is picked: the row stays -1 and the choice is left to the caller through the
    // candidates.
    EXPECT_EQ(m.row, -1);
    EXPECT_EQ(m.candidates, c.rows) << c.text;
}

// Numbers are compared whole, not as prefixes, so "1" in the time table skips rows 2 and 3, which
// are 15 and 30 minutes. "1e0" equals 1 and gives the same rows. "8-b it" acts as "8-bit", because
// a space counts only between two numbers.
INSTANTIATE_TEST_SUITE_P(Labels, Ambiguous,
                         testing::Values(AmbiguousCase{Table::compression, "8-bit", {0, 2}},
                                         AmbiguousCase{Table::compression, "10-bit", {1, 3}},
                                         AmbiguousCase{Table::preset, "2k", {19, 20}},
                                         AmbiguousCase{Table::time, "1", {0, 1, 4, 5, 6, 7, 8}},
                                         AmbiguousCase{Table::time, "1e0", {0, 1, 4, 5, 6, 7, 8}},
                                         AmbiguousCase{Table::compression, "8-b it", {0, 2}}));

}  // namespace
