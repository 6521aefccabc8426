// Widget callbacks of the main window, in the toolkit's (widget, user data) form.
#pragma once

class Fl_Widget;

// Opens the maker's web address; no user data.
void cb_logo(Fl_Widget* widget, void* user_data);
// The Presets choice: applies the picked preset, then recalculates.
void cb_preset(Fl_Widget* widget, void* calculator);
// Frame size, frame rate and compression: marks the preset "(Custom)", then recalculates.
void cb_video_choice(Fl_Widget* widget, void* calculator);
void cb_recalculate(Fl_Widget* widget, void* calculator);
