// Decoding a preset's packed code into the three video selections.
#include "calc/presets.h"

#include <cstddef>

#include "calc/tables.h"

namespace calc {
namespace {

template <std::size_t N>
void select_if_row(int& selection, const OptionTable<N>& table, int row) {
    if (row >= 0 && static_cast<std::size_t>(row) < table.size()) selection = row;
}

}  // namespace

VideoRows apply_preset_code(VideoRows current, int code) {
    // 1FFRRCC: one pair of decimal digits per table.
    select_if_row(current.compression, compression_table, code % 100);
    select_if_row(current.frame_rate, frame_rate_table, code / 100 % 100);
    select_if_row(current.frame_size, frame_size_table, code / 10000 % 100);
    return current;
}

VideoRows apply_preset(VideoRows current, int preset_row) {
    if (preset_row <= custom_preset_row || static_cast<std::size_t>(preset_row) >= preset_table.size())
        return current;
    // Every code is a whole number held exactly by its float.
    return apply_preset_code(current, static_cast<int>(preset_table[static_cast<std::size_t>(preset_row)].value));
}

}  // namespace calc
