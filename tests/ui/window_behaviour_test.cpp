// The window under real input: initial state, picks, the custom-preset rule, the multiplier, the hidden units.
#include <algorithm>
#include <string>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Output.H>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "tests/ui/x_harness.h"
// After googletest: Xlib's macros (None, Bool) would break its headers.
#include "tests/soak/x_input.h"

namespace {

using uitest::Pick;
using uitest::WindowTest;

// Set into the result fields before an event: still there afterwards means nothing recalculated.
constexpr char sentinel[] = "(not recalculated)";

struct Texts {
    const char* video;
    const char* audio;
    const char* storage;
};
constexpr Texts initial_texts{"20.97 MBytes/sec", "192.00 KBytes/sec", "76.20 GBytes"};

// Selected rows of the eight visible choices.
struct Rows {
    int preset, frame_size, frame_rate, compression, sample_rate, bits_per_sample, channels, time;
    bool operator==(const Rows& o) const {
        return preset == o.preset && frame_size == o.frame_size && frame_rate == o.frame_rate &&
               compression == o.compression && sample_rate == o.sample_rate &&
               bits_per_sample == o.bits_per_sample && channels == o.channels && time == o.time;
    }
};
constexpr Rows initial_rows{5, 0, 5, 0, 2, 1, 1, 4};

std::ostream& operator<<(std::ostream& out, const Rows& r) {
    return out << "{preset " << r.preset << ", video " << r.frame_size << "/" << r.frame_rate << "/" << r.compression
               << ", audio " << r.sample_rate << "/" << r.bits_per_sample << "/" << r.channels << ", time " << r.time
               << "}";
}

enum class Target { preset, frame_size, frame_rate, compression, sample_rate, bits_per_sample, channels, time };

const char* log_name(Target t) {
    const char* names[] = {"preset",      "frame_size",      "frame_rate", "compression",
                           "sample_rate", "bits_per_sample", "channels",   "time"};
    return names[static_cast<int>(t)];
}

Fl_Choice& choice_of(RateCalculator& c, Target t) {
    Fl_Choice* choices[] = {c.preset_choice,      c.frame_size_choice,      c.frame_rate_choice, c.compression_choice,
                            c.sample_rate_choice, c.bits_per_sample_choice, c.channels_choice,   c.time_choice};
    return *choices[static_cast<int>(t)];
}

Rows rows_of(const RateCalculator& c) {
    return {c.preset_choice->value(),      c.frame_size_choice->value(),      c.frame_rate_choice->value(),
            c.compression_choice->value(), c.sample_rate_choice->value(),     c.bits_per_sample_choice->value(),
            c.channels_choice->value(),    c.time_choice->value()};
}

void set_sentinels(RateCalculator& c) {
    c.video_rate_output->value(sentinel);
    c.audio_rate_output->value(sentinel);
    c.storage_output->value(sentinel);
}

void expect_texts(const RateCalculator& c, const Texts& want) {
    EXPECT_STREQ(c.video_rate_output->value(), want.video);
    EXPECT_STREQ(c.audio_rate_output->value(), want.audio);
    EXPECT_STREQ(c.storage_output->value(), want.storage);
}

using Log = std::vector<std::string>;

// One pick and what must follow. recalculates: the one callback of the picked choice ran,
// and the fields show `texts`; otherwise no callback ran and the fields were left alone.
struct Step {
    Target target;
    int item;
    Pick how;
    Rows rows;
    bool recalculates;
    Texts texts;
};

class PickSequence : public WindowTest {
protected:
    void run(const std::vector<Step>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            Fl_Choice& choice = choice_of(calc, step.target);
            SCOPED_TRACE("step " + std::to_string(i + 1) + ": \"" + choice.label() + "\" item " +
                         std::to_string(step.item) + " by " + uitest::to_string(step.how));
            set_sentinels(calc);
            log->clear();
            ASSERT_TRUE(harness.pick(choice, step.item, step.how));
            EXPECT_EQ(rows_of(calc), step.rows);
            if (step.recalculates) {
                EXPECT_EQ(log->entries(), Log{log_name(step.target)});
                expect_texts(calc, step.texts);
            } else {
                EXPECT_EQ(log->entries(), Log{});
                expect_texts(calc, {sentinel, sentinel, sentinel});
            }
            EXPECT_EQ(calc.units_choice->value(), 1);
            EXPECT_STREQ(calc.multiplier_input->value(), "1");
            EXPECT_EQ(Fl::focus(), &choice) << "the picked choice keeps the focus";
            EXPECT_TRUE(harness.window->shown());
        }
    }
};

TEST_F(WindowTest, BeforeAnyEventShowsTheInitialSelectionsResultsAndFocus) {
    const struct {
        Fl_Choice* choice;
        int row;
        const char* text;
    } selections[] = {
        {calc.preset_choice, 5, "NTSC 8-bit"},   {calc.frame_size_choice, 0, "720x486 (NTSC)"},
        {calc.frame_rate_choice, 5, "29.97 fps"}, {calc.compression_choice, 0, "8-bit YUV"},
        {calc.sample_rate_choice, 2, "48.0 KHz"}, {calc.bits_per_sample_choice, 1, "16"},
        {calc.channels_choice, 1, "2"},           {calc.time_choice, 4, "1 hour"},
        {calc.units_choice, 1, "Decimal Bytes"},
    };
    for (const auto& s : selections) {
        SCOPED_TRACE(s.choice->label());
        EXPECT_EQ(s.choice->value(), s.row);
        EXPECT_STREQ(s.choice->text(), s.text);
    }
    EXPECT_STREQ(calc.multiplier_input->value(), "1");
    expect_texts(calc, initial_texts);
    EXPECT_EQ(Fl::focus(), calc.preset_choice);
    EXPECT_EQ(log->entries(), Log{});
}

struct PresetCase {
    const char* name;
    int row;
    int frame_size, frame_rate, compression;
    Texts texts;
};

// Every preset picked by mouse right after start; audio, time, multiplier and units stay.
// "NTSC 8-bit" is the one shown at start: picking it again does nothing.
const PresetCase preset_cases[] = {
    {"Custom", 0, 0, 5, 0, {"20.97 MBytes/sec", "192.00 KBytes/sec", "76.20 GBytes"}},
    {"NtscDv25", 1, 0, 5, 4, {"3.60 MBytes/sec", "192.00 KBytes/sec", "13.64 GBytes"}},
    {"PalDv25", 2, 1, 4, 4, {"3.56 MBytes/sec", "192.00 KBytes/sec", "13.49 GBytes"}},
    {"NtscDv50", 3, 0, 5, 5, {"7.19 MBytes/sec", "192.00 KBytes/sec", "26.59 GBytes"}},
    {"PalDv50", 4, 1, 4, 5, {"7.11 MBytes/sec", "192.00 KBytes/sec", "26.29 GBytes"}},
    {"Ntsc8BitAlreadySelected", 5, 0, 5, 0, {}},
    {"Ntsc10Bit", 6, 0, 5, 1, {"27.97 MBytes/sec", "192.00 KBytes/sec", "101.37 GBytes"}},
    {"Pal8Bit", 7, 1, 4, 0, {"20.74 MBytes/sec", "192.00 KBytes/sec", "75.34 GBytes"}},
    {"Pal10Bit", 8, 1, 4, 1, {"27.65 MBytes/sec", "192.00 KBytes/sec", "100.22 GBytes"}},
    {"Hd720p8Bit", 9, 2, 8, 0, {"110.48 MBytes/sec", "192.00 KBytes/sec", "398.42 GBytes"}},
    {"Hd720p10Bit", 10, 2, 8, 1, {"147.31 MBytes/sec", "192.00 KBytes/sec", "531.00 GBytes"}},
    {"DvcProHd720p60", 11, 2, 9, 6, {"14.40 MBytes/sec", "192.00 KBytes/sec", "52.53 GBytes"}},
    {"Hdv720p", 12, 2, 5, 7, {"2.38 MBytes/sec", "192.00 KBytes/sec", "9.24 GBytes"}},
    {"Hd1080i8Bit", 13, 3, 5, 0, {"124.29 MBytes/sec", "192.00 KBytes/sec", "448.14 GBytes"}},
    {"Hd1080i10Bit", 14, 3, 5, 1, {"165.72 MBytes/sec", "192.00 KBytes/sec", "597.29 GBytes"}},
    {"DvcProHd1080i50", 15, 3, 4, 6, {"13.50 MBytes/sec", "192.00 KBytes/sec", "49.29 GBytes"}},
    {"DvcProHd1080i60", 16, 3, 6, 6, {"16.20 MBytes/sec", "192.00 KBytes/sec", "59.01 GBytes"}},
    {"Hdv1080i", 17, 3, 5, 8, {"3.13 MBytes/sec", "192.00 KBytes/sec", "11.94 GBytes"}},
    {"Hd1080i10BitRgb", 18, 3, 5, 3, {"248.58 MBytes/sec", "192.00 KBytes/sec", "895.59 GBytes"}},
    {"TwoK1080", 19, 4, 2, 3, {"212.12 MBytes/sec", "192.00 KBytes/sec", "764.34 GBytes"}},
    {"TwoK1556", 20, 5, 2, 3, {"305.62 MBytes/sec", "192.00 KBytes/sec", "1.10 TBytes"}},
};

class PresetPick : public PickSequence, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(PresetPick, ByMouseAppliesThePresetAndRecalculatesOnce) {
    const PresetCase& c = GetParam();
    run({{Target::preset, c.row, Pick::mouse, {c.row, c.frame_size, c.frame_rate, c.compression, 2, 1, 1, 4},
          c.row != initial_rows.preset, c.texts}});
}

INSTANTIATE_TEST_SUITE_P(EveryPreset, PresetPick, ::testing::ValuesIn(preset_cases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(PickSequence, PresetsByKeyboardRightAfterStart) {
    ASSERT_EQ(Fl::focus(), calc.preset_choice);
    constexpr Texts pal_8bit{"20.74 MBytes/sec", "192.00 KBytes/sec", "75.34 GBytes"};
    constexpr Texts pal_dv50{"7.11 MBytes/sec", "192.00 KBytes/sec", "26.29 GBytes"};
    constexpr Texts twok_1556{"305.62 MBytes/sec", "192.00 KBytes/sec", "1.10 TBytes"};
    run({
        {Target::preset, 7, Pick::space_keys, {7, 1, 4, 0, 2, 1, 1, 4}, true, pal_8bit},
        {Target::preset, 4, Pick::space_keys, {4, 1, 4, 5, 2, 1, 1, 4}, true, pal_dv50},
        {Target::preset, 4, Pick::space_keys, {4, 1, 4, 5, 2, 1, 1, 4}, false, {}},
        {Target::preset, 0, Pick::space_keys, {0, 1, 4, 5, 2, 1, 1, 4}, true, pal_dv50},
        {Target::preset, 20, Pick::space_keys, {20, 5, 2, 3, 2, 1, 1, 4}, true, twok_1556},
    });

    // Escape closes the open list without a pick; the window stays.
    set_sentinels(calc);
    log->clear();
    ASSERT_TRUE(harness.open_and_dismiss(*calc.preset_choice, true));
    EXPECT_EQ(rows_of(calc), (Rows{20, 5, 2, 3, 2, 1, 1, 4}));
    EXPECT_EQ(log->entries(), Log{});
    expect_texts(calc, {sentinel, sentinel, sentinel});
    EXPECT_TRUE(harness.window->shown());
}

// The preset shows where the video selections came from: a named preset until a video choice changes.
TEST_F(PickSequence, CustomPresetRule) {
    constexpr Texts pal_dv50{"7.11 MBytes/sec", "192.00 KBytes/sec", "26.29 GBytes"};
    constexpr Texts ntsc_dv25{"3.60 MBytes/sec", "192.00 KBytes/sec", "13.64 GBytes"};
    constexpr Texts hdv_1080i{"3.13 MBytes/sec", "192.00 KBytes/sec", "11.94 GBytes"};
    constexpr Texts none{};
    run({
        {Target::preset, 4, Pick::mouse, {4, 1, 4, 5, 2, 1, 1, 4}, true, pal_dv50},
        // The selected item again: nothing at all.
        {Target::preset, 4, Pick::mouse, {4, 1, 4, 5, 2, 1, 1, 4}, false, none},
        // "(Custom)" keeps the video selections and their results.
        {Target::preset, 0, Pick::keys, {0, 1, 4, 5, 2, 1, 1, 4}, true, pal_dv50},
        {Target::preset, 1, Pick::mouse, {1, 0, 5, 4, 2, 1, 1, 4}, true, ntsc_dv25},
        {Target::preset, 4, Pick::keys, {4, 1, 4, 5, 2, 1, 1, 4}, true, pal_dv50},
        // A new frame rate turns the preset to "(Custom)" and keeps the rest.
        {Target::frame_rate, 6, Pick::mouse, {0, 1, 6, 5, 2, 1, 1, 4}, true,
         {"8.53 MBytes/sec", "192.00 KBytes/sec", "31.41 GBytes"}},
        {Target::preset, 1, Pick::keys, {1, 0, 5, 4, 2, 1, 1, 4}, true, ntsc_dv25},
        // Re-picking a selected video item leaves the named preset.
        {Target::frame_size, 0, Pick::mouse, {1, 0, 5, 4, 2, 1, 1, 4}, false, none},
        {Target::compression, 4, Pick::keys, {1, 0, 5, 4, 2, 1, 1, 4}, false, none},
        {Target::frame_rate, 5, Pick::mouse, {1, 0, 5, 4, 2, 1, 1, 4}, false, none},
        {Target::frame_size, 1, Pick::keys, {0, 1, 5, 4, 2, 1, 1, 4}, true,
         {"4.26 MBytes/sec", "192.00 KBytes/sec", "16.04 GBytes"}},
        // Back to the preset's own frame size: still "(Custom)", although it matches "NTSC DV25" again.
        {Target::frame_size, 0, Pick::mouse, {0, 0, 5, 4, 2, 1, 1, 4}, true, ntsc_dv25},
        {Target::preset, 0, Pick::mouse, {0, 0, 5, 4, 2, 1, 1, 4}, false, none},
        {Target::compression, 8, Pick::mouse, {0, 0, 5, 8, 2, 1, 1, 4}, true, hdv_1080i},
        {Target::preset, 17, Pick::keys, {17, 3, 5, 8, 2, 1, 1, 4}, true, hdv_1080i},
        // The HDV compressions are a stream rate: frame size and rate play no part.
        {Target::frame_size, 6, Pick::mouse, {0, 6, 5, 8, 2, 1, 1, 4}, true, hdv_1080i},
        {Target::frame_rate, 9, Pick::keys, {0, 6, 9, 8, 2, 1, 1, 4}, true, hdv_1080i},
    });
}

// Audio and time picks recompute and leave the preset and the video selections alone.
TEST_F(PickSequence, AudioAndTimeChoicesRecalculate) {
    run({
        {Target::sample_rate, 4, Pick::mouse, {5, 0, 5, 0, 4, 1, 1, 4}, true,
         {"20.97 MBytes/sec", "384.00 KBytes/sec", "76.89 GBytes"}},
        {Target::bits_per_sample, 3, Pick::keys, {5, 0, 5, 0, 4, 3, 1, 4}, true,
         {"20.97 MBytes/sec", "576.00 KBytes/sec", "77.58 GBytes"}},
        {Target::channels, 0, Pick::mouse, {5, 0, 5, 0, 4, 3, 0, 4}, true,
         {"20.97 MBytes/sec", "0.00 Bytes/sec", "75.51 GBytes"}},
        {Target::channels, 5, Pick::keys, {5, 0, 5, 0, 4, 3, 5, 4}, true,
         {"20.97 MBytes/sec", "4.61 MBytes/sec", "92.10 GBytes"}},
        {Target::bits_per_sample, 0, Pick::mouse, {5, 0, 5, 0, 4, 0, 5, 4}, true,
         {"20.97 MBytes/sec", "1.54 MBytes/sec", "81.04 GBytes"}},
        {Target::time, 8, Pick::mouse, {5, 0, 5, 0, 4, 0, 5, 8}, true,
         {"20.97 MBytes/sec", "1.54 MBytes/sec", "709.88 TBytes"}},
        {Target::time, 0, Pick::keys, {5, 0, 5, 0, 4, 0, 5, 0}, true,
         {"20.97 MBytes/sec", "1.54 MBytes/sec", "22.51 MBytes"}},
        {Target::sample_rate, 4, Pick::mouse, {5, 0, 5, 0, 4, 0, 5, 0}, false, {}},
        {Target::time, 0, Pick::keys, {5, 0, 5, 0, 4, 0, 5, 0}, false, {}},
    });
}

// --- The multiplier ------------------------------------------------------------------------------

enum class Leave { tab, enter, click_result, click_choice };

struct MultiplierCase {
    const char* name;
    const char* typed;  // nullptr: left as the program set it
    Leave leave;
    const char* storage;
};

const MultiplierCase multiplier_cases[] = {
    {"TabAfterEdit", "2.5", Leave::tab, "190.50 GBytes"},
    {"EnterAfterEdit", "2.5", Leave::enter, "190.50 GBytes"},
    {"ClickOnResultAfterEdit", "1.1", Leave::click_result, "83.82 GBytes"},
    {"ClickOnChoiceAfterEdit", "-1", Leave::click_choice, "-76198330368.00 Bytes"},
    {"EmptiedThenTab", "", Leave::tab, "0.00 Bytes"},
    {"HexadecimalThenEnter", "0x10", Leave::enter, "0.00 Bytes"},
    {"TabUnedited", nullptr, Leave::tab, nullptr},
    {"EnterUnedited", nullptr, Leave::enter, nullptr},
    {"ClickOnResultUnedited", nullptr, Leave::click_result, nullptr},
    {"ClickOnChoiceUnedited", nullptr, Leave::click_choice, nullptr},
};

class MultiplierLeave : public WindowTest, public ::testing::WithParamInterface<MultiplierCase> {
protected:
    // Takes the focus out of the multiplier; returns where it must land.
    const Fl_Widget* leave(Leave how, std::string* storage_while_list_open) {
        switch (how) {
        case Leave::tab: harness.key(XK_Tab); return calc.storage_output;
        // Enter is not the field's: the window moves the focus down to the storage field.
        case Leave::enter: harness.key(XK_Return); return calc.storage_output;
        case Leave::click_result: harness.click(*calc.video_rate_output); return calc.video_rate_output;
        case Leave::click_choice:
            EXPECT_TRUE(harness.open_and_dismiss(*calc.time_choice, false,
                                                 [&] { *storage_while_list_open = calc.storage_output->value(); }));
            return calc.time_choice;
        }
        return nullptr;
    }

    void enter_field() {
        harness.click(*calc.multiplier_input);
        ASSERT_EQ(Fl::focus(), calc.multiplier_input);
    }
};

TEST_P(MultiplierLeave, RecalculatesOnceOnlyWhenLeftAfterAnEdit) {
    const MultiplierCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter_field());
    set_sentinels(calc);
    if (c.typed != nullptr) {
        harness.key(XK_End);
        const std::size_t length = std::string(calc.multiplier_input->value()).size();
        for (std::size_t i = 0; i < length; ++i) harness.key(XK_BackSpace);
        harness.type(c.typed);
        ASSERT_STREQ(calc.multiplier_input->value(), c.typed);
        EXPECT_EQ(log->entries(), Log{}) << "typing recalculated";
        expect_texts(calc, {sentinel, sentinel, sentinel});
    }

    std::string storage_while_list_open;
    const Fl_Widget* lands_on = leave(c.leave, &storage_while_list_open);
    EXPECT_EQ(Fl::focus(), lands_on);
    if (c.typed != nullptr) {
        EXPECT_EQ(log->entries(), Log{"multiplier"});
        expect_texts(calc, {initial_texts.video, initial_texts.audio, c.storage});
        if (c.leave == Leave::click_choice) {
            EXPECT_EQ(storage_while_list_open, c.storage) << "recalculated before the list opened";
        }
    } else {
        EXPECT_EQ(log->entries(), Log{});
        expect_texts(calc, {sentinel, sentinel, sentinel});
    }
    EXPECT_EQ(rows_of(calc), initial_rows);

    // Back in and out again without an edit: nothing more.
    ASSERT_NO_FATAL_FAILURE(enter_field());
    const Log before = log->entries();
    set_sentinels(calc);
    lands_on = leave(c.leave, &storage_while_list_open);
    EXPECT_EQ(Fl::focus(), lands_on);
    EXPECT_EQ(log->entries(), before);
    expect_texts(calc, {sentinel, sentinel, sentinel});
}

INSTANTIATE_TEST_SUITE_P(Ways, MultiplierLeave, ::testing::ValuesIn(multiplier_cases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// --- The logo ------------------------------------------------------------------------------------

// Ways to handle the logo, each in real input; a flick or a burst sends its events in one go.
enum class Gesture {
    click,
    flick_off,                    // pressed, moved far off and released in one burst
    flick_out_of_window,          // the same, released beyond the window's edge
    slow_drag_off,                // pressed, moved off in steps handled one by one, released there
    slow_drag_off_and_back,       // the same, back on the logo before the release
    drag_off_then_back_in_burst,  // off in steps, then back on and released in one burst
    space_on_focus,               // Shift+Tab from the presets to the logo, then Space
};

struct LogoCase {
    const char* name;
    Gesture gesture;
    int opens;
};

const LogoCase logo_cases[] = {
    {"Click", Gesture::click, 1},
    {"FlickOff", Gesture::flick_off, 0},
    {"FlickOutOfTheWindow", Gesture::flick_out_of_window, 0},
    {"SlowDragOff", Gesture::slow_drag_off, 0},
    {"SlowDragOffAndBack", Gesture::slow_drag_off_and_back, 1},
    {"DragOffThenBackInABurst", Gesture::drag_off_then_back_in_burst, 1},
    {"SpaceOnTheFocusedLogo", Gesture::space_on_focus, 1},
};

// The logo with its callback counted instead: the real one starts the desktop's opener.
class LogoGesture : public WindowTest, public ::testing::WithParamInterface<LogoCase> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        logo = dynamic_cast<Fl_Button*>(harness.window->child(0));
        ASSERT_NE(logo, nullptr);
        ASSERT_NE(logo->image(), nullptr) << "child 1 is not the logo";
        logo->callback([](Fl_Widget*, void* count) { ++*static_cast<int*>(count); }, &opens);
    }

    static constexpr int centre_x = 175, centre_y = 27;
    // On the window, left of the frames, on no widget.
    static constexpr int off_x = 10, off_y = 300;

    void drag_slowly(int from_x, int from_y, int to_x, int to_y) {
        for (int step = 1; step <= 5; ++step)
            harness.move_to(from_x + (to_x - from_x) * step / 5, from_y + (to_y - from_y) * step / 5);
    }

    void perform(Gesture gesture) {
        switch (gesture) {
        case Gesture::click: harness.click(centre_x, centre_y); return;
        case Gesture::flick_off:
            harness.move_to(centre_x, centre_y);
            harness.flick_to(off_x, off_y);
            return;
        case Gesture::flick_out_of_window:
            harness.move_to(centre_x, centre_y);
            harness.flick_to(-60, 200);
            return;
        case Gesture::slow_drag_off:
            harness.move_to(centre_x, centre_y);
            harness.press();
            drag_slowly(centre_x, centre_y, off_x, off_y);
            harness.release();
            return;
        case Gesture::slow_drag_off_and_back:
            harness.move_to(centre_x, centre_y);
            harness.press();
            drag_slowly(centre_x, centre_y, off_x, off_y);
            drag_slowly(off_x, off_y, centre_x + 20, centre_y);
            harness.release();
            return;
        case Gesture::drag_off_then_back_in_burst:
            harness.move_to(centre_x, centre_y);
            harness.press();
            drag_slowly(centre_x, centre_y, off_x, off_y);
            harness.release_at(centre_x, centre_y);
            return;
        case Gesture::space_on_focus:
            harness.key(XK_Tab, harness.shift);
            ASSERT_EQ(Fl::focus(), logo) << "Shift+Tab from the presets did not reach the logo";
            harness.key(XK_space);
            return;
        }
    }

    Fl_Button* logo = nullptr;
    int opens = 0;
};

TEST_P(LogoGesture, OpensOnlyWhenReleasedOnTheLogo) {
    const LogoCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(perform(c.gesture));
    // After a key the button shows itself pressed for a moment.
    harness.pump_until([this] { return logo->value() == 0; }, 1.0);
    EXPECT_EQ(opens, c.opens);
    EXPECT_EQ(logo->value(), 0) << "the logo is left pressed";
    EXPECT_EQ(log->entries(), Log{});
    expect_texts(calc, initial_texts);

    // Nothing is left half done: the next click opens once more.
    harness.move_to(off_x, off_y);
    harness.click(centre_x, centre_y);
    EXPECT_EQ(opens, c.opens + 1);
}

INSTANTIATE_TEST_SUITE_P(Gestures, LogoGesture, ::testing::ValuesIn(logo_cases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// --- The hidden units choice ---------------------------------------------------------------------

TEST_F(WindowTest, NeitherTheDisplayUnitsNorTheSignsAreClickedOrReachedByTab) {
    Fl_Choice& units = *calc.units_choice;
    EXPECT_FALSE(units.visible());
    EXPECT_FALSE(units.visible_r());
    set_sentinels(calc);

    // The units' area, on and below the Storage frame's bottom edge; each sign's box left of the
    // choice or field on its row, and its caption "X".
    const int points[][2] = {{200, 575}, {100, 580}, {310, 584}, {81, 566}, {62, 160}, {75, 172}, {52, 190},
                             {62, 335},  {150, 365}, {70, 480},  {62, 510}, {170, 515}};
    for (const auto& p : points) {
        SCOPED_TRACE("click at (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ")");
        EXPECT_TRUE(harness.click_opening_no_list(p[0], p[1]));
        EXPECT_EQ(Fl::focus(), calc.preset_choice);
    }

    // Tab goes round the stops in the window's order, and Shift+Tab back, never to the units or a sign.
    const std::vector<const Fl_Widget*> round = {
        calc.frame_size_choice,  calc.frame_rate_choice, calc.compression_choice, calc.video_rate_output,
        calc.sample_rate_choice, calc.bits_per_sample_choice, calc.channels_choice, calc.audio_rate_output,
        calc.time_choice,        calc.multiplier_input,  calc.storage_output,     harness.window->child(0),
        calc.preset_choice};
    for (unsigned modifiers : {0u, uitest::WindowHarness::shift}) {
        SCOPED_TRACE(modifiers ? "Shift+Tab" : "Tab");
        std::vector<const Fl_Widget*> visited;
        for (int i = 0; i < 40 && (visited.empty() || Fl::focus() != calc.preset_choice); ++i) {
            harness.key(XK_Tab, modifiers);
            visited.push_back(Fl::focus());
        }
        std::vector<const Fl_Widget*> want = round;
        if (modifiers) {
            std::reverse(want.begin(), want.end() - 1);
        }
        EXPECT_EQ(visited, want);
    }

    EXPECT_EQ(units.value(), 1);
    EXPECT_EQ(log->entries(), Log{});
    expect_texts(calc, {sentinel, sentinel, sentinel});
}

}  // namespace

namespace {

// A paste as the toolkit delivers it once the selection's owner has answered.
int deliver_paste(Fl_Widget& field, std::string text) {
    Fl::e_text = text.data();
    Fl::e_length = static_cast<int>(text.size());
    const int used = field.handle(FL_PASTE);
    Fl::e_text = nullptr;
    Fl::e_length = 0;
    return used;
}

class MultiplierPaste : public WindowTest {};

// Ctrl+V then Tab at once: the text lands after the field has lost the focus and must still count.
TEST_F(MultiplierPaste, ArrivingAfterTheFocusLeftRecomputesOnce) {
    harness.click(*calc.multiplier_input);
    harness.key(XK_Tab);
    ASSERT_TRUE(harness.pump_until([&] { return Fl::focus() != calc.multiplier_input; }));
    log->clear();
    set_sentinels(calc);

    EXPECT_EQ(deliver_paste(*calc.multiplier_input, "2.5"), 1);
    EXPECT_STREQ(calc.multiplier_input->value(), "2.5");
    EXPECT_EQ(log->entries().size(), 1u);
    expect_texts(calc, {"20.97 MBytes/sec", "192.00 KBytes/sec", "190.50 GBytes"});
}

// While the field has the focus a paste is an edit like typing: it counts when the focus leaves.
TEST_F(MultiplierPaste, IntoTheFocusedFieldWaitsForTheFocusToLeave) {
    harness.click(*calc.multiplier_input);
    ASSERT_EQ(Fl::focus(), calc.multiplier_input);
    log->clear();
    set_sentinels(calc);

    EXPECT_EQ(deliver_paste(*calc.multiplier_input, "2.5"), 1);
    EXPECT_TRUE(log->entries().empty());
    expect_texts(calc, {sentinel, sentinel, sentinel});
    harness.key(XK_Tab);
    ASSERT_TRUE(harness.pump_until([&] { return log->entries().size() == 1; }));
    expect_texts(calc, {"20.97 MBytes/sec", "192.00 KBytes/sec", "190.50 GBytes"});
}

// The toolkit's undo breaks on edits of 32767 or more characters, so the field holds far fewer.
TEST_F(MultiplierPaste, LongerThanTheFieldHoldsIsRefused) {
    harness.click(*calc.multiplier_input);
    log->clear();
    for (const std::size_t length : {std::size_t{1025}, std::size_t{40000}}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(deliver_paste(*calc.multiplier_input, std::string(length, '7')), 1);
        EXPECT_STREQ(calc.multiplier_input->value(), "1");
    }
    EXPECT_EQ(deliver_paste(*calc.multiplier_input, "2" + std::string(1023, '0')), 1);
    EXPECT_EQ(calc.multiplier_input->size(), 1024);
    harness.type("9");
    harness.settle();
    EXPECT_EQ(calc.multiplier_input->size(), 1024);
    EXPECT_TRUE(log->entries().empty());
}

// A paste from another program through the X server, Ctrl+V into the focused field: calc's rule takes every
// text typing can produce that reads as one number, where the toolkit's own check refused ".5", "1e3" and
// "2."; any other paste leaves the text as it was.
TEST_F(MultiplierPaste, FromAnotherProgramTakesEveryTypableNumber) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    {
        soak::SelectionOwner owner(other);
        const struct {
            const char* pasted;
            const char* kept;  // null: refused, the field keeps "7"
            const char* storage;
        } cases[] = {
            {".5", ".5", "38.10 GBytes"},
            {"1e3", "1e3", "76.20 TBytes"},
            {"1E3", "1E3", "76.20 TBytes"},
            {"2.", "2.", "152.40 GBytes"},
            {"1e400", "1e400", "inf EBytes"},
            {" -1\n", "-1", "-76198330368.00 Bytes"},
            {"3.5", "3.5", "266.69 GBytes"},
            {"abc", nullptr, "533.39 GBytes"},
            {"1,5", nullptr, "533.39 GBytes"},
            {"0x10", nullptr, "533.39 GBytes"},
            {"1e", nullptr, "533.39 GBytes"},
            {"2 3", nullptr, "533.39 GBytes"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.pasted);
            harness.click(*calc.multiplier_input);
            harness.key(XK_a, harness.control);
            harness.type("7");
            const int served = owner.served();
            owner.offer(true, c.pasted);
            harness.key(XK_v, harness.control);
            ASSERT_TRUE(harness.pump_until([&] {
                owner.drain();
                return owner.served() > served;
            }));
            harness.pump_until([&] { return std::string(calc.multiplier_input->value()) != "7"; }, c.kept ? 5.0 : 0.2);
            EXPECT_STREQ(calc.multiplier_input->value(), c.kept ? c.kept : "7");
            harness.key(XK_Tab);
            ASSERT_TRUE(harness.pump_until([&] { return Fl::focus() != calc.multiplier_input; }));
            EXPECT_STREQ(calc.storage_output->value(), c.storage);
        }
    }
    XCloseDisplay(other);
}

class OpenList : public WindowTest {};

// The toolkit's list reads before its array of open menus on these keys once the pointer has
// pointed at an item and left the list; there they must do nothing.
TEST_F(OpenList, BackwardKeysAfterThePointerLeftDoNothing) {
    auto pause = [this] { harness.pump_until([] { return false; }, 0.1); };
    ASSERT_TRUE(harness.open_and_dismiss(*calc.frame_size_choice, false, [&] {
        harness.move_to(150, 160);  // over the second item
        pause();
        harness.move_to(300, 424);  // off the list
        pause();
        harness.key(XK_BackSpace);
        pause();
        harness.key(XK_Tab, harness.shift);
        pause();
    }));
    EXPECT_EQ(calc.frame_size_choice->value(), 0);
    EXPECT_TRUE(log->entries().empty());
    expect_texts(calc, initial_texts);
}

}  // namespace
