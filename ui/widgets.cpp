// The window's own kinds of widget: the toolkit's button, float input and output, each with what this window changes.
#include "ui/widgets.h"

#include <cstddef>
#include <string>
#include <string_view>

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include "calc/reading/reading.h"

namespace ui {

int LogoButton::handle(int event) {
    // A drag to the release point first: the button judges a drag by where the
    // pointer is, so at the release it is pressed exactly when the pointer is on it.
    if (event == FL_RELEASE) Fl_Button::handle(FL_DRAG);
    return Fl_Button::handle(event);
}

MultiplierInput::MultiplierInput(int x, int y, int w, int h, const char* label)
    : Fl_Float_Input(x, y, w, h, label) {
    maximum_size(max_length);
}

int MultiplierInput::handle(int event) {
    if (event != FL_PASTE) return Fl_Float_Input::handle(event);
    // calc's rule, not the toolkit's narrower one, decides; an accepted paste replaces the whole text.
    const char* text = Fl::event_text();
    const calc::Reading<std::string> paste =
        calc::read_multiplier_paste(text != nullptr ? std::string_view(text, static_cast<std::size_t>(Fl::event_length()))
                                                    : std::string_view());
    if (!paste.value) {
        fl_beep(FL_BEEP_ERROR);
        return 1;
    }
    const bool late = Fl::focus() != this;
    replace(0, size(), paste.value->data(), static_cast<int>(paste.value->size()));
    if (late && changed()) do_callback();
    return 1;
}

void ResultOutput::draw() {
    // Drawn whole each time: the toolkit's partial updates would not erase a caret below the text.
    // The window's colour first, as the window's own drawing leaves it, so that the box's softened
    // edges (at a scale above 1) are drawn over the same pixels as ever.
    clear_damage(FL_DAMAGE_ALL);
    if (window() != nullptr) fl_rectf(x(), y(), w(), h(), window()->color());
    const Fl_Boxtype b = box();
    draw_box(b, color());
    const int X = x() + Fl::box_dx(b);
    const int Y = y() + Fl::box_dy(b);
    const int W = w() - Fl::box_dw(b);
    const int H = h() - Fl::box_dh(b);
    const bool focused = Fl::focus() == this;
    const bool caret = focused && insert_position() == mark();
    // Drawn as not focused, the text shows without the toolkit's caret; a selection needs the focus.
    drawtext(X, Y, W, H, focused && !caret);
    if (!caret) return;
    // The toolkit's place for the text: one pixel in, scrolled by xscroll(), its line centred.
    fl_font(textfont(), textsize());
    const int line = fl_height();
    const int baseline = Y + (H - line) / 2 + line - fl_descent();
    const int at = X + 1 - xscroll() + static_cast<int>(fl_width(value(), insert_position()) + 0.5);
    fl_push_clip(X, Y, W, H);
    fl_color(cursor_color());
    fl_line(at - 2, baseline + 3, at, baseline + 1, at + 2, baseline + 3);
    fl_pop_clip();
}

}  // namespace ui
