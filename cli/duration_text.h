// A whole number of seconds as years, days, hours, minutes and seconds: "13 h 57 min 38 s".
#pragma once

#include <cstdint>
#include <string>

namespace cli {

// Years of 365 days (the time table's "1 year"); parts that are 0 are left
// out, and 0 reads "0 s". 90061 -> "1 d 1 h 1 min 1 s".
std::string duration_text(std::uint64_t seconds);

}  // namespace cli
