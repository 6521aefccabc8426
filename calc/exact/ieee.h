// IEEE double and float arithmetic with the same bits on every target, whatever the floating-point unit keeps.
#pragma once

#include <cstdint>

namespace calc::ieee {

// Each operation returns the IEEE binary64 result rounded to nearest, ties
// to even, exactly as an SSE or ARM unit computes it, with subnormals and
// infinities. The x87 unit of i386 keeps intermediate doubles in 80-bit
// registers (GCC offers C++ no -fexcess-precision=standard), which rounds
// some results twice; these never do: there they are computed in integers,
// elsewhere by the unit. Every NaN result is the one quiet NaN with a clear
// sign, whichever NaN a unit would make.
double multiply(double a, double b);
double add(double a, double b);
double divide(double a, double b);

// The float nearest to a double, ties to even, as storing it rounds.
float to_float(double value);

// The same operations always in integers, whatever the unit: what the ones above use where the
// unit rounds twice, and what the tests hold against the exact reference on every target.
namespace integer {
double multiply(double a, double b);
double add(double a, double b);
double divide(double a, double b);
float to_float(double value);
}  // namespace integer

// The double nearest to (significand + s) * 2^exponent, where s is a
// positive amount below one unit when `sticky` is set and 0 otherwise, with
// the sign when `negative`. A set sticky bit requires a significand of at
// least 55 bits, so that it lies below the rounding position.
double from_parts(bool negative, std::uint64_t significand, int exponent, bool sticky);

// The one NaN these operations return.
inline constexpr std::uint64_t double_nan_bits = 0x7ff8000000000000u;
inline constexpr std::uint32_t float_nan_bits = 0x7fc00000u;

}  // namespace calc::ieee
