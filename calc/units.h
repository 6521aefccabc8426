// Display units: how a quantity is scaled and named.
#pragma once

namespace calc {

// The rows of the display-units choice, in order.
enum class Units { binary_bytes, decimal_bytes, bits };

// The units of a display-units row; a row outside the table falls back to
// decimal bytes, the units the window opens with.
constexpr Units units_from_row(int row) {
    switch (row) {
    case 0: return Units::binary_bytes;
    case 2: return Units::bits;
    default: return Units::decimal_bytes;
    }
}

}  // namespace calc
