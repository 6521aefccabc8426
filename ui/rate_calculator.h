// The application object: where the window's widgets are found, and the calculator's operations.
#pragma once

#include <string>

class Fl_Choice;
class Fl_Double_Window;
class Fl_Float_Input;
class Fl_Output;

// Points to the widgets the calculation reads or writes; the window owns them.
class RateCalculator {
public:
    Fl_Choice* preset_choice;
    Fl_Choice* frame_size_choice;
    Fl_Choice* compression_choice;
    Fl_Choice* frame_rate_choice;
    Fl_Choice* sample_rate_choice;
    Fl_Choice* bits_per_sample_choice;
    Fl_Choice* channels_choice;
    Fl_Choice* time_choice;
    Fl_Float_Input* multiplier_input;
    Fl_Choice* units_choice;
    Fl_Output* audio_rate_output;
    Fl_Output* video_rate_output;
    Fl_Output* storage_output;

    // Builds the main window with its initial selections and results; does not show it.
    Fl_Double_Window* make_window();
    // Sets frame size, frame rate and compression from a preset row; 0 changes nothing.
    void apply_preset(int preset_row);
    void set_defaults();
    // Recomputes the three result texts from what the widgets show.
    void recalculate();
    // The text of a quantity in the display units selected now.
    std::string format_quantity(float quantity) const;
};
