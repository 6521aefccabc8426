// Keeps two keys away from an open pull-down list, where the toolkit's menu code would crash on them.
#include "ui/list_keys_guard.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>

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

}  // namespace ui
