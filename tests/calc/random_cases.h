// How many random cases a test draws: all of them natively, a tenth under an emulator.
#pragma once

namespace calc_test {

// Under an emulator the differential run already compares a million quantities
// and selections with the native texts, which these tests check in full.
#ifdef BRIMLO_EMULATED
inline constexpr long random_share = 10;
#else
inline constexpr long random_share = 1;
#endif

constexpr long random_cases(long native) { return native / random_share; }

}  // namespace calc_test
