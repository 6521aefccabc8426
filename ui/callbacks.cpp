// The window's callbacks: each hands the event to one or two operations of the calculator.
#include "ui/callbacks.h"

#include <FL/Fl_Choice.H>

#include "calc/presets.h"
#include "ui/platform.h"
#include "ui/rate_calculator.h"

namespace {

RateCalculator& calculator_of(void* user_data) { return *static_cast<RateCalculator*>(user_data); }

}  // namespace

// Runs on a click of ui::LogoButton (ui/widgets.h), which decides what counts as one.
void cb_logo(Fl_Widget*, void*) { ui::open_home_page(); }

void cb_preset(Fl_Widget*, void* user_data) {
    RateCalculator& calculator = calculator_of(user_data);
    calculator.apply_preset(calculator.preset_choice->value());
    calculator.recalculate();
}

void cb_video_choice(Fl_Widget*, void* user_data) {
    RateCalculator& calculator = calculator_of(user_data);
    // The video rows no longer come from a preset; value(int) runs no callback.
    calculator.preset_choice->value(calc::custom_preset_row);
    calculator.recalculate();
}

void cb_recalculate(Fl_Widget*, void* user_data) { calculator_of(user_data).recalculate(); }
