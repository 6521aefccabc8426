// Presets: the three video rows each one selects, the rows that change nothing, and the initial selections.
#include "calc/presets.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "calc/tables.h"

namespace calc {

// Found by argument-dependent lookup from the assertions.
bool operator==(const VideoRows& a, const VideoRows& b) {
    return a.frame_size == b.frame_size && a.frame_rate == b.frame_rate && a.compression == b.compression;
}

std::ostream& operator<<(std::ostream& os, const VideoRows& v) {
    return os << "{frame size " << v.frame_size << ", frame rate " << v.frame_rate << ", compression "
              << v.compression << "}";
}

}  // namespace calc

namespace {

// Rows no preset selects ("4096x3072 (4K)", "50 fps", "8-bit RGBA"), so every
// selection a preset makes shows.
constexpr calc::VideoRows untouched{6, 7, 2};

struct PresetCase {
    int row;
    const char* frame_size;
    const char* frame_rate;
    const char* compression;
    calc::VideoRows rows;
};

std::ostream& operator<<(std::ostream& os, const PresetCase& c) { return os << "preset row " << c.row; }

const PresetCase preset_cases[] = {
    {1, "720x486 (NTSC)", "29.97 fps", "DV25", {0, 5, 4}},
    {2, "720x576 (PAL)", "25 fps", "DV25", {1, 4, 4}},
    {3, "720x486 (NTSC)", "29.97 fps", "DV50", {0, 5, 5}},
    {4, "720x576 (PAL)", "25 fps", "DV50", {1, 4, 5}},
    {5, "720x486 (NTSC)", "29.97 fps", "8-bit YUV", {0, 5, 0}},
    {6, "720x486 (NTSC)", "29.97 fps", "10-bit YUV", {0, 5, 1}},
    {7, "720x576 (PAL)", "25 fps", "8-bit YUV", {1, 4, 0}},
    {8, "720x576 (PAL)", "25 fps", "10-bit YUV", {1, 4, 1}},
    {9, "1280x720 (HD)", "59.94 fps", "8-bit YUV", {2, 8, 0}},
    {10, "1280x720 (HD)", "59.94 fps", "10-bit YUV", {2, 8, 1}},
    {11, "1280x720 (HD)", "60 fps", "DVCProHD", {2, 9, 6}},
    {12, "1280x720 (HD)", "29.97 fps", "HDV 720p", {2, 5, 7}},
    {13, "1920x1080 (HD)", "29.97 fps", "8-bit YUV", {3, 5, 0}},
    {14, "1920x1080 (HD)", "29.97 fps", "10-bit YUV", {3, 5, 1}},
    {15, "1920x1080 (HD)", "25 fps", "DVCProHD", {3, 4, 6}},
    {16, "1920x1080 (HD)", "30 fps", "DVCProHD", {3, 6, 6}},
    {17, "1920x1080 (HD)", "29.97 fps", "HDV 1080i", {3, 5, 8}},
    {18, "1920x1080 (HD)", "29.97 fps", "10-bit RGB", {3, 5, 3}},
    {19, "2048x1080 (2K)", "23.98 fps", "10-bit RGB", {4, 2, 3}},
    {20, "2048x1556 (2K)", "23.98 fps", "10-bit RGB", {5, 2, 3}},
};

class ApplyPresetTest : public testing::TestWithParam<PresetCase> {};

TEST_P(ApplyPresetTest, SelectsItsThreeRows) {
    const PresetCase& c = GetParam();
    const calc::VideoRows got = calc::apply_preset(untouched, c.row);
    EXPECT_EQ(got, c.rows);
    // The rows name what the window shows for this preset.
    EXPECT_STREQ(calc::frame_size_table.at(static_cast<std::size_t>(got.frame_size)).label, c.frame_size);
    EXPECT_STREQ(calc::frame_rate_table.at(static_cast<std::size_t>(got.frame_rate)).label, c.frame_rate);
    EXPECT_STREQ(calc::compression_table.at(static_cast<std::size_t>(got.compression)).label, c.compression);
    // The same result whatever was selected before.
    EXPECT_EQ(calc::apply_preset({0, 0, 0}, c.row), c.rows);
}

INSTANTIATE_TEST_SUITE_P(EveryPreset, ApplyPresetTest, testing::ValuesIn(preset_cases));

TEST(ApplyPreset, CustomAndRowsOutsideTheTableChangeNothing) {
    const calc::VideoRows currents[] = {untouched, {0, 5, 0}, {5, 2, 3}, {-1, -1, -1}};
    for (const int row : {0, -1, 21, 100, INT_MIN, INT_MAX}) {
        for (const calc::VideoRows& current : currents) {
            SCOPED_TRACE(testing::Message() << "row " << row << " on " << current);
            EXPECT_EQ(calc::apply_preset(current, row), current);
        }
    }
    EXPECT_EQ(calc::custom_preset_row, 0);
}

TEST(ApplyPresetCode, PairOutsideItsTableLeavesThatSelectionAlone) {
    struct Case {
        int code;
        calc::VideoRows rows;
    };
    const Case cases[] = {
        {1050203, {5, 2, 3}},  // all three pairs valid
        {1060908, {6, 9, 8}},  // the last row of each table
        {1990999, {6, 9, 2}},  // frame size 99 and compression 99 named no row
        {1070000, {6, 0, 0}},  // frame size 7 is one past its table
        {1031009, {3, 7, 2}},  // frame rate 10 and compression 9 are one past theirs
        {1000000, {0, 0, 0}},  // the "(Custom)" code decodes like any other
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(calc::apply_preset_code(untouched, c.code), c.rows);
    }
}

TEST(InitialSelection, WhatTheWindowOpensWith) {
    const calc::InitialSelection& init = calc::initial_selection;
    struct Case {
        const char* what;
        int row;
        const char* shown;
        const char* label;
    };
    auto label_of = [](const auto& table, int row) {
        return row >= 0 && static_cast<std::size_t>(row) < table.size() ? table[static_cast<std::size_t>(row)].label
                                                                          : "(no row)";
    };
    const Case cases[] = {
        {"sample rate", init.sample_rate, "48.0 KHz", label_of(calc::sample_rate_table, init.sample_rate)},
        {"bits per sample", init.bits_per_sample, "16", label_of(calc::bits_per_sample_table, init.bits_per_sample)},
        {"channels", init.channels, "2", label_of(calc::channels_table, init.channels)},
        {"time", init.time, "1 hour", label_of(calc::time_table, init.time)},
        {"units", init.units, "Decimal Bytes", label_of(calc::units_table, init.units)},
        {"preset", init.preset, "NTSC 8-bit", label_of(calc::preset_table, init.preset)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(c.label, c.shown);
    }
    EXPECT_EQ(init.sample_rate, 2);
    EXPECT_EQ(init.bits_per_sample, 1);
    EXPECT_EQ(init.channels, 1);
    EXPECT_EQ(init.time, 4);
    EXPECT_EQ(init.units, 1);
    EXPECT_EQ(init.preset, 5);
    EXPECT_STREQ(init.multiplier, "1");
    // The preset then selects "720x486 (NTSC)", "29.97 fps", "8-bit YUV".
    EXPECT_EQ(calc::apply_preset(untouched, init.preset), (calc::VideoRows{0, 5, 0}));
}

}  // namespace
