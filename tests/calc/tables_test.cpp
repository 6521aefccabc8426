// The option tables: every label character for character, every value as its 32-bit float, row order and counts.
#include "calc/tables.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Row {
    const char* label;
    float value;
};

struct TableCase {
    const char* name;
    const calc::OptionEntry* rows;
    std::size_t size;
    std::vector<Row> expected;
};

std::ostream& operator<<(std::ostream& os, const TableCase& c) { return os << c.name; }

template <std::size_t N>
TableCase table_case(const char* name, const calc::OptionTable<N>& table, std::vector<Row> expected) {
    return {name, table.data(), N, std::move(expected)};
}

// The expected rows, written out as the window must list them. Decimal values
// are float literals: the stored value is the float nearest to the decimal.
std::vector<TableCase> all_tables() {
    return {
        table_case("preset", calc::preset_table,
                   {{"(Custom)", 1000000},
                    {"NTSC DV25", 1000504},
                    {"PAL  DV25", 1010404},
                    {"NTSC DV50", 1000505},
                    {"PAL  DV50", 1010405},
                    {"NTSC 8-bit", 1000500},
                    {"NTSC 10-bit", 1000501},
                    {"PAL  8-bit", 1010400},
                    {"PAL  10-bit", 1010401},
                    {"720p 8-bit", 1020800},
                    {"720p 10-bit", 1020801},
                    {"DVCProHD 720p60", 1020906},
                    {"HDV 720p", 1020507},
                    {"1080i  8-bit", 1030500},
                    {"1080i 10-bit", 1030501},
                    {"DVCProHD 1080i50", 1030406},
                    {"DVCProHD 1080i60", 1030606},
                    {"HDV 1080i", 1030508},
                    {"1080i 10-bit RGB", 1030503},
                    {"2K (1080)", 1040203},
                    {"2K (1556)", 1050203}}),
        table_case("frame_size", calc::frame_size_table,
                   {{"720x486 (NTSC)", 349920},
                    {"720x576 (PAL)", 414720},
                    {"1280x720 (HD)", 921600},
                    {"1920x1080 (HD)", 2073600},
                    {"2048x1080 (2K)", 2211840},
                    {"2048x1556 (2K)", 3186688},
                    {"4096x3072 (4K)", 12582912}}),
        table_case("frame_rate", calc::frame_rate_table,
                   {{"14.98 fps", 14.985f},
                    {"15.00 fps", 15},
                    {"23.98 fps", 23.976f},
                    {"24 fps", 24},
                    {"25 fps", 25},
                    {"29.97 fps", 29.97f},
                    {"30 fps", 30},
                    {"50 fps", 50},
                    {"59.94 fps", 59.94f},
                    {"60 fps", 60}}),
        table_case("compression", calc::compression_table,
                   {{"8-bit YUV", 2},
                    {"10-bit YUV", 2.6666667461395263671875f},
                    {"8-bit RGBA", 4},
                    {"10-bit RGB", 4},
                    {"DV25", 0.34294f},
                    {"DV50", 0.68587f},
                    {"DVCProHD", 0.26042f},
                    {"HDV 720p", 2375000},
                    {"HDV 1080i", 3125000}}),
        table_case("sample_rate", calc::sample_rate_table,
                   {{"32.0 KHz", 32000},
                    {"44.1 KHz", 44100},
                    {"48.0 KHz", 48000},
                    {"88.2 KHz", 88200},
                    {"96.0 KHz", 96000}}),
        table_case("bits_per_sample", calc::bits_per_sample_table,
                   {{" 8", 1}, {"16", 2}, {"20", 3}, {"24", 3}, {"32", 4}}),
        table_case("channels", calc::channels_table,
                   {{"0", 0}, {"2", 2}, {"4", 4}, {"6", 6}, {"8", 8}, {"16", 16}}),
        table_case("time", calc::time_table,
                   {{"1 second", 1},
                    {"1 minute", 60},
                    {"15 minutes", 900},
                    {"30 minutes", 1800},
                    {"1 hour", 3600},
                    {"1 day", 86400},
                    {"1 week", 604800},
                    {"1 month", 2592000},
                    {"1 year", 31536000}}),
        table_case("units", calc::units_table, {{"Binary Bytes", 0}, {"Decimal Bytes", 1}, {"Bits", 2}}),
    };
}

class OptionTableTest : public testing::TestWithParam<TableCase> {};

TEST_P(OptionTableTest, RowsMatchCharacterForCharacter) {
    const TableCase& c = GetParam();
    ASSERT_EQ(c.size, c.expected.size());
    for (std::size_t i = 0; i < c.size; ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_EQ(std::string(c.rows[i].label), c.expected[i].label);
        // Bit-for-bit: the nearest float, not a value close to it.
        EXPECT_EQ(c.rows[i].value, c.expected[i].value);
    }
}

// Characters the toolkit's menus would read as separators, escapes or
// shortcut marks would split or alter an item; duplicates would be ambiguous.
TEST_P(OptionTableTest, LabelsAreUniquePlainItems) {
    const TableCase& c = GetParam();
    std::set<std::string> seen;
    for (std::size_t i = 0; i < c.size; ++i) {
        const std::string label = c.rows[i].label;
        SCOPED_TRACE(label);
        EXPECT_TRUE(seen.insert(label).second) << "duplicate label";
        EXPECT_EQ(label.find_first_of("/\\&_"), std::string::npos);
        EXPECT_FALSE(label.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(AllTables, OptionTableTest, testing::ValuesIn(all_tables()),
                         [](const testing::TestParamInfo<TableCase>& param_info) { return std::string(param_info.param.name); });

TEST(OptionTableValues, DecimalsAreTheNearestFloats) {
    // Exact values of the nearest floats, independent of how the literals are written.
    EXPECT_EQ(static_cast<double>(calc::frame_rate_table[0].value), 14.98499965667724609375);
    EXPECT_EQ(static_cast<double>(calc::frame_rate_table[2].value), 23.9759998321533203125);
    EXPECT_EQ(static_cast<double>(calc::frame_rate_table[5].value), 29.9699993133544921875);
    EXPECT_EQ(static_cast<double>(calc::compression_table[1].value), 2.6666667461395263671875);
    EXPECT_EQ(calc::compression_table[1].value, static_cast<float>(8.0 / 3.0));
    // The labels round, the values do not.
    EXPECT_NE(calc::frame_rate_table[0].value, 14.98f);
    EXPECT_NE(calc::frame_rate_table[2].value, 23.98f);
    // DV50 is not twice DV25.
    EXPECT_NE(calc::compression_table[5].value, 2 * calc::compression_table[4].value);
}

TEST(OptionTableValues, SampleSizesAreWholeBytes) {
    EXPECT_EQ(calc::bits_per_sample_table[2].value, 3.0f);  // "20"
    EXPECT_EQ(calc::bits_per_sample_table[3].value, 3.0f);  // "24"
    EXPECT_STRNE(calc::bits_per_sample_table[0].label, calc::channels_table[4].label);  // " 8" vs "8"
}

TEST(OptionTableValues, FixedRowsKnownByIndex) {
    EXPECT_EQ(calc::compression_row_hdv_720p, 7);
    EXPECT_EQ(calc::compression_row_hdv_1080i, 8);
    EXPECT_STREQ(calc::compression_table[7].label, calc::preset_table[12].label);
    EXPECT_STREQ(calc::compression_table[8].label, calc::preset_table[17].label);
}

// A constant evaluation rejects any read outside the array, so these compile
// only if an out-of-range row never touches memory beyond the table.
static_assert(calc::row_value(calc::time_table, -1) == 0.0f);
static_assert(calc::row_value(calc::time_table, 9) == 0.0f);
static_assert(calc::row_value(calc::time_table, 8) == 31536000.0f);
static_assert(calc::row_value(calc::preset_table, 21) == 0.0f);
static_assert(calc::row_value(calc::units_table, 3) == 0.0f);

TEST(RowValue, OutsideTheTableIsZero) {
    struct Case {
        int row;
        float frame_size;
        float channels;
    };
    const Case cases[] = {
        {-1, 0, 0}, {INT_MIN, 0, 0}, {INT_MAX, 0, 0},
        {6, 12582912, 0},  // last frame size; one past the last channel row
        {7, 0, 0},         // one past the last frame size
        {5, 3186688, 16},  // both inside
        {0, 349920, 0},    // first rows; "0" channels is a real 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(calc::row_value(calc::frame_size_table, c.row), c.frame_size);
        EXPECT_EQ(calc::row_value(calc::channels_table, c.row), c.channels);
    }
}

}  // namespace
