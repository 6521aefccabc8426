// Guards against faults of the toolkit's own input handling that a user can reach.
#include "ui/toolkit_guards.h"

#include <cstddef>
#include <string>
#include <string_view>

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/fl_ask.H>

#include "calc/reading/reading.h"

namespace ui {
namespace {

bool is_backward_key() {
    const int key = Fl::event_key();
    return key == FL_BackSpace || (key == FL_Tab && Fl::event_shift()) || key == 0xfe20;  // ISO_Left_Tab
}

int dispatch(int event, Fl_Window* window) {
    if (event == FL_KEYBOARD && Fl::grab() != nullptr && is_backward_key()) return 1;
    return Fl::handle_(event, window);
}

}  // namespace

void guard_open_lists() { Fl::event_dispatch(dispatch); }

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

}  // namespace ui
