// Result texts: a quantity with two decimals, a prefix letter and its unit word.
#pragma once

#include <cstdint>
#include <string>

#include "calc/exact/big_unsigned.h"

#include "calc/units.h"

namespace calc {

// "20.97 MBytes", "187.50 KiBytes", "1.54 Mbits", "1000.00 Bytes".
// The prefix step is the highest power of the base (1000, or 1024 for binary
// bytes) that the quantity strictly exceeds, up to E. The quotient is cut to
// 17 significant digits and then to two decimals, each time raising the last
// kept digit when the next one is 5 or more, so exact halves go up.
// The quotient is the correctly rounded double quotient on every target.
// Infinities read "inf EBytes" and "-inf Bytes"; every NaN, whatever its sign
// and payload, reads "nan Bytes" (no prefix step applies to it).
// Independent of the process locale.
std::string format_quantity(float quantity, Units units);

// The same text of a rate, followed by "/sec": "20.97 MBytes/sec".
std::string format_rate(float quantity, Units units);

// The same text for an exact quantity, mantissa x 2^exponent2 (bytes, or bits in bits
// mode), its quotient by the prefix step taken exactly rather than as a double. The
// quantity must be below 2^200.
std::string format_exact_quantity(const BigUnsigned& mantissa, std::int64_t exponent2, Units units);

}  // namespace calc
