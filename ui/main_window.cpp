// The main window: every widget with its geometry, caption and look, its items and callbacks.
#include <cstddef>
#include <optional>
#include <type_traits>

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Menu_.H>
#include <FL/Fl_Output.H>

#include "calc/tables.h"
#include "resources/pixels.h"
#include "ui/art_image.h"
#include "ui/callbacks.h"
#include "ui/home_page.h"
#include "ui/list_keys_guard.h"
#include "ui/platform.h"
#include "ui/rate_calculator.h"
#include "ui/widgets.h"

namespace {

// The images keep the pointers to the pixels; the constant arrays outlive both.
ui::ArtImage separator_image(resources::separator_rgb, resources::separator_width, 1, resources::separator_scaled,
                             resources::scaled_image_count);
ui::ArtImage logo_image(resources::logo_rgb, resources::logo_width, resources::logo_height, resources::logo_scaled,
                        resources::scaled_image_count);

constexpr char sign_caption[] = "X";
constexpr char result_caption[] = "=     ";

// One column of the window's style table. An empty field keeps the toolkit's
// default for that class; text fonts and down boxes exist only on some classes.
struct Style {
    Fl_Boxtype box;
    std::optional<Fl_Boxtype> down_box;
    std::optional<Fl_Font> textfont;
    std::optional<Fl_Fontsize> textsize;
    std::optional<Fl_Color> color;
    std::optional<Fl_Color> selection_color;
    std::optional<Fl_Labeltype> labeltype;
    Fl_Font labelfont;
    std::optional<Fl_Fontsize> labelsize;
    std::optional<Fl_Color> labelcolor;
    Fl_Align align;
};

struct StyleTable {
    Style frame, choice, sign, result, multiplier, units;
};

// Built on first use: the plastic box types are registered by a call, not a constant.
const StyleTable& styles() {
    static const StyleTable table = [] {
        const Fl_Boxtype plastic = FL_PLASTIC_DOWN_BOX;
        const Fl_Font bold = FL_HELVETICA_BOLD;
        const Fl_Color field = FL_BACKGROUND2_COLOR;
        const Fl_Color selection = FL_SELECTION_COLOR;
        const Fl_Color ink = FL_FOREGROUND_COLOR;
        // box, down_box, textfont, textsize, color, selection_color, labeltype, labelfont, labelsize,
        // labelcolor, align
        return StyleTable{
            /* frame */ {plastic, {}, {}, {}, {}, {}, {}, bold, {}, {}, FL_ALIGN_TOP_LEFT},
            /* choice */ {plastic, plastic, bold, 12, field, selection, FL_NORMAL_LABEL, bold, 12, ink, FL_ALIGN_RIGHT},
            /* sign */ {FL_NO_BOX, {}, {}, {}, field, selection, FL_NORMAL_LABEL, bold, 14, ink, FL_ALIGN_LEFT},
            /* result */ {plastic, {}, bold, 14, field, selection, FL_NORMAL_LABEL, bold, 14, ink, FL_ALIGN_LEFT},
            /* multiplier */ {plastic, {}, bold, 12, {}, {}, {}, bold, 12, {}, FL_ALIGN_RIGHT},
            /* units */ {FL_NO_BOX, plastic, bold, 12, field, selection, FL_NORMAL_LABEL, FL_HELVETICA, 12, ink, FL_ALIGN_LEFT},
        };
    }();
    return table;
}

template <class W>
void apply(const Style& style, W* widget) {
    widget->box(style.box);
    if constexpr (std::is_base_of_v<Fl_Menu_, W>) {
        if (style.down_box) widget->down_box(*style.down_box);
    }
    if constexpr (std::is_base_of_v<Fl_Menu_, W> || std::is_base_of_v<Fl_Input_, W>) {
        if (style.textfont) widget->textfont(*style.textfont);
        if (style.textsize) widget->textsize(*style.textsize);
    }
    if (style.color) widget->color(*style.color);
    if (style.selection_color) widget->selection_color(*style.selection_color);
    if (style.labeltype) widget->labeltype(*style.labeltype);
    widget->labelfont(style.labelfont);
    if (style.labelsize) widget->labelsize(*style.labelsize);
    if (style.labelcolor) widget->labelcolor(*style.labelcolor);
    widget->align(style.align);
}

// One item per table row, in row order. The labels hold none of the characters
// that menus read as markup ('/', '\\', '&', a leading '_'), so item index = row.
template <std::size_t N>
void add_items(Fl_Choice* choice, const calc::OptionTable<N>& table) {
    for (const calc::OptionEntry& row : table) choice->add(row.label, 0, nullptr, nullptr, 0);
}

// The builders below create one widget as the current group's next child.

void add_logo_button(int x, int y, int w, int h) {
    // A NULL label, not "", so the image is drawn centred.
    auto* logo = new ui::LogoButton(x, y, w, h);
    logo->tooltip(ui::home_url);
    logo->image(logo_image);
    logo->box(FL_NO_BOX);
    logo->callback(cb_logo);
}

void add_frame(int x, int y, int w, int h, const char* caption) {
    auto* frame = new Fl_Group(x, y, w, h, caption);
    apply(styles().frame, frame);
    // Closed at once: the frame is only drawn, the widgets over it are the window's.
    frame->end();
}

void add_rule(int x, int y, int w, int h) {
    auto* rule = new Fl_Box(x, y, w, h);
    rule->image(separator_image);
}

void add_sign(int x, int y, int w, int h) {
    auto* sign = new Fl_Output(x, y, w, h, sign_caption);
    apply(styles().sign, sign);
    // Output only: no Tab stop and no click reaches it, so it never holds the focus and never draws
    // the toolkit's caret, which a field without a box cannot erase. It is drawn as before.
    sign->set_output();
}

Fl_Output* add_result(int x, int y, int w, int h) {
    auto* result = new ui::ResultOutput(x, y, w, h, result_caption);
    apply(styles().result, result);
    return result;
}

template <std::size_t N>
Fl_Choice* add_choice(int x, int y, int w, int h, const char* caption, const calc::OptionTable<N>& items,
                      Fl_When when, Fl_Callback* callback, RateCalculator* calculator) {
    auto* choice = new Fl_Choice(x, y, w, h, caption);
    apply(styles().choice, choice);
    add_items(choice, items);
    choice->when(static_cast<uchar>(when));
    choice->callback(callback, calculator);
    return choice;
}

}  // namespace

Fl_Double_Window* RateCalculator::make_window() {
    auto* window = new Fl_Double_Window(360, 595, "Brimlo Data Rate Calculator");
    window->color(fl_rgb_color(220, 220, 220));
    window->xclass(ui::toolkit_class());
    // One fixed size for the scale the display asks for: no zoom keys (Ctrl with '+', '-' or '0').
    Fl::keyboard_screen_scaling(0);
    ui::set_window_icons(*window);
    ui::guard_open_lists();

    add_logo_button(50, 10, 251, 35);

    add_frame(20, 70, 320, 185, "Video");
    preset_choice = add_choice(40, 85, 195, 20, "Presets", calc::preset_table, FL_WHEN_RELEASE, cb_preset, this);
    add_rule(40, 110, 195, 5);
    frame_size_choice = add_choice(40, 120, 195, 20, "Frame Size", calc::frame_size_table, FL_WHEN_CHANGED,
                                   cb_video_choice, this);
    add_sign(60, 150, 40, 25);
    frame_rate_choice = add_choice(80, 150, 155, 20, "Frame Rate", calc::frame_rate_table, FL_WHEN_RELEASE,
                                   cb_video_choice, this);
    add_sign(60, 180, 40, 25);
    compression_choice = add_choice(80, 180, 155, 20, "Compression", calc::compression_table, FL_WHEN_RELEASE,
                                    cb_video_choice, this);
    add_rule(40, 205, 195, 5);
    video_rate_output = add_result(80, 215, 155, 25);

    add_frame(20, 280, 320, 150, "Audio");
    sample_rate_choice = add_choice(80, 295, 155, 20, "Sample Rate", calc::sample_rate_table, FL_WHEN_RELEASE,
                                    cb_recalculate, this);
    add_sign(60, 325, 40, 25);
    bits_per_sample_choice = add_choice(175, 325, 60, 20, "Bits/Sample", calc::bits_per_sample_table,
                                        FL_WHEN_RELEASE, cb_recalculate, this);
    add_sign(60, 355, 40, 25);
    channels_choice = add_choice(175, 355, 60, 20, "Channels", calc::channels_table, FL_WHEN_RELEASE,
                                 cb_recalculate, this);
    add_rule(40, 380, 195, 5);
    audio_rate_output = add_result(80, 390, 155, 25);

    add_frame(20, 455, 320, 120, "Storage");
    add_sign(60, 470, 40, 25);
    time_choice = add_choice(80, 470, 155, 20, "Time", calc::time_table, FL_WHEN_RELEASE, cb_recalculate, this);
    add_sign(60, 500, 40, 25);
    multiplier_input = new ui::MultiplierInput(175, 500, 60, 20, "Multiplier");
    apply(styles().multiplier, multiplier_input);
    multiplier_input->when(FL_WHEN_RELEASE);
    multiplier_input->callback(cb_recalculate, this);
    add_rule(40, 525, 195, 5);
    storage_output = add_result(80, 535, 155, 25);

    // Built complete, then hidden for good: the results stay in the units set_defaults picks.
    units_choice = new Fl_Choice(80, 565, 235, 20, "Display Units");
    apply(styles().units, units_choice);
    add_items(units_choice, calc::units_table);
    units_choice->when(FL_WHEN_RELEASE);
    units_choice->callback(cb_recalculate, this);
    units_choice->clear_visible();

    window->end();
    // Without a window manager this maps the window already; nothing is drawn
    // before the event loop, so the first frame shows the results.
    preset_choice->take_focus();
    set_defaults();
    recalculate();
    return window;
}
