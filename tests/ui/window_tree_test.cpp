// The window as built: its 27 children with classes, geometry, captions, looks, items and wiring.
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Output.H>
#include <gtest/gtest.h>

#include "tests/ui/x_harness.h"
#include "ui/callbacks.h"

namespace {

// The window as make_window leaves it, callbacks untouched.
class WindowTree : public uitest::WindowTest {
protected:
    // googletest runs this constructor before SetUp and the test body, so the flag is already off
    // by then. The child test compares each callback pointer with the cb_ functions themselves,
    // which needs the widgets' own callbacks in place.
    WindowTree() { log_callbacks = false; }
};

// A new value needs a case in kind_name, kind_type and fresh. Without one, fresh returns nullptr
// and the child test dereferences it when it reads the defaults.
enum class Kind { button, group, choice, box, output, float_input };
// Chooses more than the property set from looks_of: the child test also branches on it for class
// strictness, tooltip, image, empty value and visibility.
enum class Style { logo, frame, choice, rule, sign, result, multiplier, units };
// The order matters: the child test uses the numeric value as an index into its handlers array, so
// none must stay 0 and both lists must change together.
enum class Handler { none, logo, preset, video, recalculate };

// The table rows fill this by position, so a reordered field silently shifts their values. FLTK
// measures x and y from the enclosing window, not from the frame a widget appears to sit in.
struct Child {
    Kind kind;
    int x, y, w, h;
    const char* caption;  // nullptr: no caption at all
    Style style;
    Handler handler;
    // Compared with when() of a newly built widget of the same class if the row leaves it empty,
    // as the outputs, boxes and groups do.
    std::optional<Fl_When> when;  // empty: the class's default
};

constexpr auto released = FL_WHEN_RELEASE;
// Used by the Frame Size row alone; every other row with a value here has released.
constexpr auto changed = FL_WHEN_CHANGED;

// The window's children, in order.
const Child children[] = {
    {Kind::button, 50, 10, 251, 35, nullptr, Style::logo, Handler::logo, {}},
    {Kind::group, 20, 70, 320, 185, "Video", Style::frame, Handler::none, {}},
    {Kind::choice, 40, 85, 195, 20, "Presets", Style::choice, Handler::preset, released},
    {Kind::box, 40, 110, 195, 5, nullptr, Style::rule, Handler::none, {}},
    {Kind::choice, 40, 120, 195, 20, "Frame Size", Style::choice, Handler::video, changed},
    {Kind::output, 60, 150, 40, 25, "X", Style::sign, Handler::none, {}},
    {Kind::choice, 80, 150, 155, 20, "Frame Rate", Style::choice, Handler::video, released},
    {Kind::output, 60, 180, 40, 25, "X", Style::sign, Handler::none, {}},
    {Kind::choice, 80, 180, 155, 20, "Compression", Style::choice, Handler::video, released},
    {Kind::box, 40, 205, 195, 5, nullptr, Style::rule, Handler::none, {}},
    {Kind::output, 80, 215, 155, 25, "=     ", Style::result, Handler::none, {}},
    {Kind::group, 20, 280, 320, 150, "Audio", Style::frame, Handler::none, {}},
    {Kind::choice, 80, 295, 155, 20, "Sample Rate", Style::choice, Handler::recalculate, released},
    {Kind::output, 60, 325, 40, 25, "X", Style::sign, Handler::none, {}},
    {Kind::choice, 175, 325, 60, 20, "Bits/Sample", Style::choice, Handler::recalculate, released},
    {Kind::output, 60, 355, 40, 25, "X", Style::sign, Handler::none, {}},
    {Kind::choice, 175, 355, 60, 20, "Channels", Style::choice, Handler::recalculate, released},
    {Kind::box, 40, 380, 195, 5, nullptr, Style::rule, Handler::none, {}},
    {Kind::output, 80, 390, 155, 25, "=     ", Style::result, Handler::none, {}},
    {Kind::group, 20, 455, 320, 120, "Storage", Style::frame, Handler::none, {}},
    {Kind::output, 60, 470, 40, 25, "X", Style::sign, Handler::none, {}},
    {Kind::choice, 80, 470, 155, 20, "Time", Style::choice, Handler::recalculate, released},
    {Kind::output, 60, 500, 40, 25, "X", Style::sign, Handler::none, {}},
    {Kind::float_input, 175, 500, 60, 20, "Multiplier", Style::multiplier, Handler::recalculate, released},
    {Kind::box, 40, 525, 195, 5, nullptr, Style::rule, Handler::none, {}},
    {Kind::output, 80, 535, 155, 25, "=     ", Style::result, Handler::none, {}},
    {Kind::choice, 80, 565, 235, 20, "Display Units", Style::units, Handler::recalculate, released},
};

// Properties a style set fixes; an empty one keeps the class's default.
struct Looks {
    // Only menus and buttons have a down_box, and only menus and inputs have a text font and size.
    // For other classes these stay empty and the comparison is empty against empty.
    std::optional<Fl_Boxtype> box, down_box;
    std::optional<Fl_Font> textfont;
    std::optional<Fl_Fontsize> textsize;
    std::optional<Fl_Color> color, selection_color;
    std::optional<Fl_Labeltype> labeltype;
    std::optional<Fl_Font> labelfont;
    std::optional<Fl_Fontsize> labelsize;
    std::optional<Fl_Color> labelcolor;
    std::optional<Fl_Align> align;
};

// Starts with every property empty and fills in what the style fixes, so whatever a case leaves
// out is checked against the toolkit's default instead of being ignored.
Looks looks_of(Style style) {
    // The name is an FLTK macro that calls a function to register the plastic boxes, not a plain
    // enumerator, so it is evaluated at run time.
    const Fl_Boxtype plastic_down = FL_PLASTIC_DOWN_BOX;
    Looks l;
    switch (style) {
    case Style::logo: l.box = FL_NO_BOX; break;
    // Nothing is fixed here: a rule is a default box whose image does the drawing, and the child
    // test checks that image separately.
    case Style::rule: break;
    // The label size is left out, so a frame's caption must have the default size although its
    // font is bold.
    case Style::frame:
        l.box = plastic_down;
        l.labelfont = FL_HELVETICA_BOLD;
        l.align = FL_ALIGN_TOP_LEFT;
        break;
    // The two styles differ in three properties. Units has no box, a regular label font and its
    // label on the left; the other choices have a plastic box, a bold label and the label on the
    // right.
    case Style::choice:
    case Style::units:
        l.box = style == Style::units ? FL_NO_BOX : plastic_down;
        l.down_box = plastic_down;
        l.textfont = FL_HELVETICA_BOLD;
        l.textsize = 12;
        l.color = FL_BACKGROUND2_COLOR;
        l.selection_color = FL_SELECTION_COLOR;
        l.labeltype = FL_NORMAL_LABEL;
        l.labelfont = style == Style::units ? FL_HELVETICA : FL_HELVETICA_BOLD;
        l.labelsize = 12;
        l.labelcolor = FL_FOREGROUND_COLOR;
        l.align = style == Style::units ? FL_ALIGN_LEFT : FL_ALIGN_RIGHT;
        break;
    // Both are outputs with the same label and colours. Only a result shows a value, so only it
    // fixes a text font and size; a sign keeps the defaults for those.
    case Style::sign:
    case Style::result:
        if (style == Style::result) {
            l.box = plastic_down;
            l.textfont = FL_HELVETICA_BOLD;
            l.textsize = 14;
        } else {
            l.box = FL_NO_BOX;
        }
        l.color = FL_BACKGROUND2_COLOR;
        l.selection_color = FL_SELECTION_COLOR;
        l.labeltype = FL_NORMAL_LABEL;
        l.labelfont = FL_HELVETICA_BOLD;
        l.labelsize = 14;
        l.labelcolor = FL_FOREGROUND_COLOR;
        l.align = FL_ALIGN_LEFT;
        break;
    // Colours and label type are left empty, unlike for the choices, so they must equal those of a
    // new Fl_Float_Input.
    case Style::multiplier:
        l.box = plastic_down;
        l.textfont = FL_HELVETICA_BOLD;
        l.textsize = 12;
        l.labelfont = FL_HELVETICA_BOLD;
        l.labelsize = 12;
        l.align = FL_ALIGN_RIGHT;
        break;
    }
    return l;
}

const char* kind_name(Kind kind) {
    switch (kind) {
    case Kind::button: return "Fl_Button";
    case Kind::group: return "Fl_Group";
    case Kind::choice: return "Fl_Choice";
    case Kind::box: return "Fl_Box";
    case Kind::output: return "Fl_Output";
    case Kind::float_input: return "Fl_Float_Input";
    }
    // Reached only by a value outside the enumeration; the name serves failure messages, so it
    // decides no check.
    return "?";
}

// Compared with typeid of a widget reference, which yields the run-time class. A class derived
// from the expected one therefore does not match.
const std::type_info& kind_type(Kind kind) {
    switch (kind) {
    case Kind::button: return typeid(Fl_Button);
    case Kind::group: return typeid(Fl_Group);
    case Kind::choice: return typeid(Fl_Choice);
    case Kind::box: return typeid(Fl_Box);
    case Kind::output: return typeid(Fl_Output);
    case Kind::float_input: return typeid(Fl_Float_Input);
    }
    // No widget can have this type, so a kind without a case fails the comparison instead of
    // passing by accident.
    return typeid(void);
}

// A widget of the class as the toolkit builds it, to read its defaults; belongs to no group.
std::unique_ptr<Fl_Widget> fresh(Kind kind) {
    // An FLTK widget joins the current group when it is constructed. Clearing the group keeps the
    // new widget without a parent, so the returned unique_ptr is its sole owner.
    Fl_Group::current(nullptr);
    switch (kind) {
    case Kind::button: return std::make_unique<Fl_Button>(0, 0, 10, 10);
    case Kind::group: {
        auto group = std::make_unique<Fl_Group>(0, 0, 10, 10);
        // A group makes itself current in its constructor; left open, it would adopt the next
        // widget built.
        group->end();
        return group;
    }
    case Kind::choice: return std::make_unique<Fl_Choice>(0, 0, 10, 10);
    case Kind::box: return std::make_unique<Fl_Box>(0, 0, 10, 10);
    case Kind::output: return std::make_unique<Fl_Output>(0, 0, 10, 10);
    case Kind::float_input: return std::make_unique<Fl_Float_Input>(0, 0, 10, 10);
    }
    return nullptr;
}

// Empty means the class has no such property. The cast also accepts derived classes, which lets
// the same helper read the window's own kinds of button.
std::optional<int> down_box_of(const Fl_Widget& w) {
    if (auto* m = dynamic_cast<const Fl_Menu_*>(&w)) return m->down_box();
    if (auto* b = dynamic_cast<const Fl_Button*>(&w)) return b->down_box();
    return std::nullopt;
}
// Choices are reached through Fl_Menu_, outputs and the float input through Fl_Input_. Buttons,
// boxes and groups give an empty result.
std::optional<int> textfont_of(const Fl_Widget& w) {
    if (auto* m = dynamic_cast<const Fl_Menu_*>(&w)) return m->textfont();
    if (auto* i = dynamic_cast<const Fl_Input_*>(&w)) return i->textfont();
    return std::nullopt;
}
std::optional<int> textsize_of(const Fl_Widget& w) {
    if (auto* m = dynamic_cast<const Fl_Menu_*>(&w)) return m->textsize();
    if (auto* i = dynamic_cast<const Fl_Input_*>(&w)) return i->textsize();
    return std::nullopt;
}

// The quotes keep an empty caption, shown as "", apart from a null one, shown as none.
std::string caption_text(const char* caption) { return caption ? "\"" + std::string(caption) + "\"" : "none"; }

// Walks the table and the window's children in step. For each child it settles the class first,
// then compares geometry, looks and wiring, taking the expected value from the table or looks_of
// and otherwise from a new widget of that class.
TEST_F(WindowTree, ChildrenHaveTheirClassGeometryCaptionLooksAndWiring) {
    Fl_Double_Window& window = *harness.window;
    // Stops the test on a mismatch, because the loop below indexes both the table and the window
    // up to 26.
    ASSERT_EQ(window.children(), 27);
    // Remembers the image of the first rule met, so that the later ones can be compared with it by
    // pointer.
    const Fl_Image* rule_image = nullptr;
    for (int i = 0; i < 27; ++i) {
        const Child& want = children[i];
        const Fl_Widget& got = *window.child(i);
        // Numbers are one-based to match the table's reading order: i = 1 gives: child 2, Fl_Group
        // "Video".
        SCOPED_TRACE("child " + std::to_string(i + 1) + ", " + kind_name(want.kind) + " " + caption_text(want.caption));
        // Must come before the exact-class branch: a result has Kind::output just like a sign, but
        // only the sign has to be exactly Fl_Output.
        if (want.style == Style::result) {
            // The multiplier, the logo and the results are the window's own kinds of their classes;
            // every other widget is exactly its class.
            ASSERT_NE(dynamic_cast<const Fl_Output*>(&got), nullptr) << "is a " << typeid(got).name();
            // The cast accepts any derived class, so the type value additionally pins the input
            // variety, here a plain single-line output.
            ASSERT_EQ(got.type(), FL_NORMAL_OUTPUT);
        } else if (want.kind == Kind::float_input) {
            ASSERT_NE(dynamic_cast<const Fl_Float_Input*>(&got), nullptr) << "is a " << typeid(got).name();
            ASSERT_EQ(got.type(), FL_FLOAT_INPUT);
        } else if (want.kind == Kind::button) {
            ASSERT_NE(dynamic_cast<const Fl_Button*>(&got), nullptr) << "is a " << typeid(got).name();
            ASSERT_EQ(got.type(), FL_NORMAL_BUTTON);
        } else {
            // Asserted rather than expected, since the casts to Fl_Group and Fl_Output further
            // down rely on the class being right.
            ASSERT_EQ(typeid(got), kind_type(want.kind)) << "is a " << typeid(got).name();
        }
        // Holds even for widgets drawn inside a frame: they are the frame's siblings, not its
        // children.
        EXPECT_EQ(got.parent(), &window);
        EXPECT_EQ(got.x(), want.x);
        EXPECT_EQ(got.y(), want.y);
        EXPECT_EQ(got.w(), want.w);
        EXPECT_EQ(got.h(), want.h);
        if (want.caption == nullptr) {
            // googletest evaluates the streamed message only when the check fails, so label() is
            // not null whenever it is printed.
            EXPECT_EQ(got.label(), nullptr) << "caption \"" << got.label() << "\"";
        } else {
            // Compares the text, not the pointer, and a null label counts as a failure.
            EXPECT_STREQ(got.label(), want.caption);
        }

        const std::unique_ptr<Fl_Widget> plain = fresh(want.kind);
        const Looks looks = looks_of(want.style);
        // value_or takes the fixed value if the style has one, otherwise the default. A logo must
        // have FL_NO_BOX, while a rule must have whatever a new Fl_Box has.
        EXPECT_EQ(got.box(), looks.box.value_or(plain->box())) << "box";
        // Both sides are optionals here, so value_or does not fit. For a box both are empty, which
        // compares equal.
        EXPECT_EQ(down_box_of(got), looks.down_box ? looks.down_box : down_box_of(*plain)) << "down_box";
        EXPECT_EQ(textfont_of(got), looks.textfont ? looks.textfont : textfont_of(*plain)) << "textfont";
        EXPECT_EQ(textsize_of(got), looks.textsize ? looks.textsize : textsize_of(*plain)) << "textsize";
        EXPECT_EQ(got.color(), looks.color.value_or(plain->color())) << "color";
        EXPECT_EQ(got.selection_color(), looks.selection_color.value_or(plain->selection_color())) << "selection_color";
        EXPECT_EQ(got.labeltype(), looks.labeltype.value_or(plain->labeltype())) << "labeltype";
        EXPECT_EQ(got.labelfont(), looks.labelfont.value_or(plain->labelfont())) << "labelfont";
        EXPECT_EQ(got.labelsize(), looks.labelsize.value_or(plain->labelsize())) << "labelsize";
        EXPECT_EQ(got.labelcolor(), looks.labelcolor.value_or(plain->labelcolor())) << "labelcolor";
        EXPECT_EQ(got.align(), looks.align.value_or(plain->align())) << "align";
        EXPECT_EQ(got.when(), want.when.value_or(static_cast<Fl_When>(plain->when()))) << "when";

        // Listed in the order of Handler: Handler::video is 3 and selects cb_video_choice. Entry 0
        // is the toolkit's default callback for the class, expected where nothing is wired.
        Fl_Callback* const handlers[] = {plain->callback(), cb_logo, cb_preset, cb_video_choice, cb_recalculate};
        EXPECT_EQ(got.callback(), handlers[static_cast<int>(want.handler)]) << "callback";
        // The logo has a callback but no user data; the preset, video and recalculate handlers are
        // given the calculator.
        const bool has_calculator = want.handler != Handler::none && want.handler != Handler::logo;
        EXPECT_EQ(got.user_data(), has_calculator ? static_cast<void*>(&calc) : nullptr) << "user data";

        // Only the logo names the maker's web address; no other widget has a tooltip.
        if (want.style == Style::logo) {
            EXPECT_STREQ(got.tooltip(), BRIMLO_TEST_HOME_URL);
        } else {
            EXPECT_EQ(got.tooltip(), nullptr);
        }
        EXPECT_EQ(got.deimage(), nullptr);
        if (want.style == Style::logo) {
            const Fl_Image* logo = got.image();
            ASSERT_NE(logo, nullptr);
            // The artwork is 252 by 34 while its button is 251 by 35, so the image size cannot be
            // derived from the table.
            EXPECT_EQ(logo->w(), 252);
            EXPECT_EQ(logo->h(), 34);
            EXPECT_EQ(logo->d(), 3);
            // Zero means the rows follow each other without padding, which the pixel offsets in
            // WindowIsFixedGreyAndPlain depend on.
            EXPECT_EQ(logo->ld(), 0);
        } else if (want.style == Style::rule) {
            const Fl_Image* rule = got.image();
            ASSERT_NE(rule, nullptr);
            EXPECT_EQ(rule->w(), 195);
            EXPECT_EQ(rule->h(), 1);
            EXPECT_EQ(rule->d(), 3);
            EXPECT_EQ(rule->ld(), 0);
            // Set at child 4; children 10, 18 and 25 must then carry the very same image object,
            // not an equal copy.
            if (rule_image == nullptr) rule_image = rule;
            EXPECT_EQ(rule, rule_image) << "the four rules share one image";
        } else {
            EXPECT_EQ(got.image(), nullptr);
        }
        // The frames only draw a border and caption, so an empty group is the expected state.
        if (want.kind == Kind::group) {
            EXPECT_EQ(static_cast<const Fl_Group&>(got).children(), 0);
        }
        // The X on screen is the widget's label; its value stays the empty string.
        if (want.style == Style::sign) {
            EXPECT_STREQ(static_cast<const Fl_Output&>(got).value(), "");
        }
        // Display Units is the one child that starts hidden. visible() reports the widget's own
        // flag and does not depend on the window being shown.
        EXPECT_EQ(got.visible() != 0, want.style != Style::units) << "visibility";
        EXPECT_TRUE(got.active());
    }
}

// Compares pointers, so a member wired to a different widget of the same class is caught, for
// example two choices swapped.
TEST_F(WindowTree, CalculatorPointsToItsThirteenWidgets) {
    Fl_Double_Window& w = *harness.window;
    const std::pair<const char*, const Fl_Widget*> members[] = {
        {"preset_choice", calc.preset_choice},       {"frame_size_choice", calc.frame_size_choice},
        {"compression_choice", calc.compression_choice}, {"frame_rate_choice", calc.frame_rate_choice},
        {"sample_rate_choice", calc.sample_rate_choice}, {"bits_per_sample_choice", calc.bits_per_sample_choice},
        {"channels_choice", calc.channels_choice},   {"time_choice", calc.time_choice},
        {"multiplier_input", calc.multiplier_input}, {"units_choice", calc.units_choice},
        {"audio_rate_output", calc.audio_rate_output}, {"video_rate_output", calc.video_rate_output},
        {"storage_output", calc.storage_output},
    };
    // One-based positions in the children table, parallel to members. The fourth member,
    // frame_rate_choice, pairs with 7, the Frame Rate row. The two lists must be edited together.
    const int child_number[] = {3, 5, 9, 7, 13, 15, 17, 22, 24, 27, 19, 11, 26};
    for (std::size_t i = 0; i < std::size(members); ++i) {
        SCOPED_TRACE(members[i].first);
        EXPECT_EQ(members[i].second, w.child(child_number[i] - 1)) << "is not child " << child_number[i];
    }
}

// The caption is the key for finding the widget, so it must equal the label exactly.
struct ChoiceItems {
    const char* caption;
    std::vector<const char*> items;
};

// Item texts character for character: two spaces in the PAL presets and "1080i  8-bit",
// a leading space in " 8", a capital K in "KHz".
const ChoiceItems choice_items[] = {
    {"Presets",
     {"(Custom)", "NTSC DV25", "PAL  DV25", "NTSC DV50", "PAL  DV50", "NTSC 8-bit", "NTSC 10-bit", "PAL  8-bit",
      "PAL  10-bit", "720p 8-bit", "720p 10-bit", "DVCProHD 720p60", "HDV 720p", "1080i  8-bit", "1080i 10-bit",
      "DVCProHD 1080i50", "DVCProHD 1080i60", "HDV 1080i", "1080i 10-bit RGB", "2K (1080)", "2K (1556)"}},
    {"Frame Size",
     {"720x486 (NTSC)", "720x576 (PAL)", "1280x720 (HD)", "1920x1080 (HD)", "2048x1080 (2K)", "2048x1556 (2K)",
      "4096x3072 (4K)"}},
    {"Frame Rate",
     {"14.98 fps", "15.00 fps", "23.98 fps", "24 fps", "25 fps", "29.97 fps", "30 fps", "50 fps", "59.94 fps",
      "60 fps"}},
    {"Compression",
     {"8-bit YUV", "10-bit YUV", "8-bit RGBA", "10-bit RGB", "DV25", "DV50", "DVCProHD", "HDV 720p", "HDV 1080i"}},
    {"Sample Rate", {"32.0 KHz", "44.1 KHz", "48.0 KHz", "88.2 KHz", "96.0 KHz"}},
    {"Bits/Sample", {" 8", "16", "20", "24", "32"}},
    {"Channels", {"0", "2", "4", "6", "8", "16"}},
    {"Time",
     {"1 second", "1 minute", "15 minutes", "30 minutes", "1 hour", "1 day", "1 week", "1 month", "1 year"}},
    {"Display Units", {"Binary Bytes", "Decimal Bytes", "Bits"}},
};

// Returns the first child with that exact label, or nullptr if there is none or it is not a
// choice. The null test comes first because the logo and the rules have no label, and strcmp needs
// two strings.
Fl_Choice* choice_captioned(Fl_Double_Window& window, const char* caption) {
    for (int i = 0; i < window.children(); ++i) {
        Fl_Widget* child = window.child(i);
        if (child->label() != nullptr && std::strcmp(child->label(), caption) == 0)
            return dynamic_cast<Fl_Choice*>(child);
    }
    return nullptr;
}

TEST_F(WindowTree, EachChoiceListsItsItemsInOrderAsPlainItems) {
    for (const ChoiceItems& want : choice_items) {
        SCOPED_TRACE(want.caption);
        Fl_Choice* choice = choice_captioned(*harness.window, want.caption);
        ASSERT_NE(choice, nullptr);
        // FLTK counts the terminating entry in size(), so Channels with its 6 items reports 7.
        // Asserting the count first keeps the indexing below within the menu.
        ASSERT_EQ(choice->size() - 1, static_cast<int>(want.items.size())) << "item count";
        const Fl_Menu_Item* items = choice->menu();
        for (std::size_t i = 0; i < want.items.size(); ++i) {
            SCOPED_TRACE("item " + std::to_string(i));
            const Fl_Menu_Item& item = items[i];
            EXPECT_STREQ(item.label(), want.items[i]);
            EXPECT_EQ(item.shortcut(), 0);
            // With no callback of its own, picking an item runs the choice's callback, the one
            // checked in the child test.
            EXPECT_EQ(item.callback(), nullptr);
            EXPECT_EQ(item.user_data(), nullptr);
            // Zero rules out submenus, dividers, and hidden, inactive or checkable items.
            EXPECT_EQ(item.flags, 0);
        }
        EXPECT_EQ(items[want.items.size()].label(), nullptr) << "the list ends after the last item";
    }
}

TEST_F(WindowTree, WindowIsFixedGreyAndPlain) {
    Fl_Double_Window& window = *harness.window;
    EXPECT_EQ(window.w(), 360);
    EXPECT_EQ(window.h(), 595);
    EXPECT_STREQ(window.label(), "Brimlo Data Rate Calculator");
    EXPECT_EQ(window.color(), fl_rgb_color(220, 220, 220));
    // With no resizable widget and no size range set, FLTK does not let the user resize the
    // window.
    EXPECT_EQ(window.resizable(), nullptr);
    EXPECT_EQ(window.parent(), nullptr);
    Fl_Group::current(nullptr);
    // Supplies the default window callback for comparison, so the test need not name a toolkit
    // function.
    Fl_Double_Window plain(10, 10);
    plain.end();
    EXPECT_EQ(window.callback(), plain.callback()) << "the toolkit's own window callback";
    EXPECT_EQ(window.user_data(), nullptr);
    EXPECT_EQ(Fl_Group::current(), nullptr) << "a group was left open";
    EXPECT_EQ(Fl::scheme(), nullptr) << "a scheme was applied";

    // The artwork's outermost rows and columns are the window's grey; the rule is black.
    const Fl_Image* logo = window.child(0)->image();
    ASSERT_NE(logo, nullptr);
    // Plain char may be signed, in which case a byte of 220 would read as -36 and never match.
    const auto* logo_pixels = reinterpret_cast<const unsigned char*>(logo->data()[0]);
    for (int y = 0; y < 34; ++y)
        for (int x = 0; x < 252; ++x) {
            // Skips the interior, leaving the 568 border pixels: two full rows of 252 and two
            // columns of 32 between them.
            if (y != 0 && y != 33 && x != 0 && x != 251) continue;
            // Three bytes per pixel, row by row: the last pixel (251, 33) starts at (33 * 252 +
            // 251) * 3 = 25701, within the 25704 bytes of the image.
            const unsigned char* p = logo_pixels + (y * 252 + x) * 3;
            ASSERT_TRUE(p[0] == 220 && p[1] == 220 && p[2] == 220) << "logo pixel (" << x << ", " << y << ")";
        }
    // The first rule stands for all four, since the child test requires them to share one image.
    const Fl_Image* rule = window.child(3)->image();
    ASSERT_NE(rule, nullptr);
    const auto* rule_pixels = reinterpret_cast<const unsigned char*>(rule->data()[0]);
    // The image is one row of 195 pixels with three bytes each, 585 in all. The assertion stops at
    // the first wrong byte instead of reporting hundreds.
    for (int i = 0; i < 195 * 3; ++i) ASSERT_EQ(rule_pixels[i], 0) << "rule byte " << i;
}

}  // namespace
