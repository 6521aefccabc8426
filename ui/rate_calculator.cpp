// The calculator's operations: read the widgets, ask calc, write the widgets.
#include "ui/rate_calculator.h"

#include <FL/Enumerations.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Output.H>

#include "calc/format.h"
#include "calc/presets.h"
#include "calc/rates.h"
#include "calc/units.h"

// The units row is read at each call, so a text made earlier keeps its old units after the choice
// changes.
std::string RateCalculator::format_quantity(float quantity) const {
    return calc::format_quantity(quantity, calc::units_from_row(units_choice->value()));
}

// The preset choice is not read here: a preset counts only through the three video rows that
// apply_preset() wrote.
void RateCalculator::recalculate() {
    // Filled by position, and every value() is an int: two choices swapped here would still
    // compile and give wrong results.
    const calc::Selection selection{
        frame_size_choice->value(),  frame_rate_choice->value(),      compression_choice->value(),
        sample_rate_choice->value(), bits_per_sample_choice->value(), channels_choice->value(),
        time_choice->value(),
    };
    // The multiplier goes in as the field's text, not as a number.
    const calc::ResultTexts texts = calc::result_texts(
        selection, calc::units_from_row(units_choice->value()), multiplier_input->value());
    video_rate_output->value(texts.video_rate.c_str());
    audio_rate_output->value(texts.audio_rate.c_str());
    // The storage field is repainted whole at every recalculation, even when its text stays.
    storage_output->damage(FL_DAMAGE_ALL);
    storage_output->value(texts.storage_total.c_str());
}

// Leaves the result fields as they were; they follow at the next recalculate().
void RateCalculator::apply_preset(int preset_row) {
    const calc::VideoRows rows = calc::apply_preset(
        {frame_size_choice->value(), frame_rate_choice->value(), compression_choice->value()},
        preset_row);
    // value(int) runs no callback, so the preset choice stays as it is.
    compression_choice->value(rows.compression);
    frame_rate_choice->value(rows.frame_rate);
    frame_size_choice->value(rows.frame_size);
}

// Frame size, frame rate and compression get no start value of their own; they come from the
// initial preset.
void RateCalculator::set_defaults() {
    const calc::InitialSelection& initial = calc::initial_selection;
    sample_rate_choice->value(initial.sample_rate);
    bits_per_sample_choice->value(initial.bits_per_sample);
    channels_choice->value(initial.channels);
    time_choice->value(initial.time);
    multiplier_input->value(initial.multiplier);
    units_choice->value(initial.units);
    preset_choice->value(initial.preset);
    // Selecting the preset's row above runs no callback, so its rows must be applied explicitly.
    apply_preset(initial.preset);
}
