// Pieces of the phrases that tell a user why a typed value was not read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/reading/quoting.h"
#include "calc/reading/reading.h"

namespace calc {

// A reading that failed: `what "text": why`.
template <typename T>
Reading<T> failed_reading(std::string_view what, std::string_view text, bool malformed, const std::string& why) {
    Reading<T> r;
    r.malformed = malformed;
    r.error = std::string(what) + ' ' + quoted(text) + ": " + why;
    return r;
}

// Why a text longer than longest_value is not read.
inline std::string too_long(std::string_view text) {
    return "too long: " + std::to_string(text.size()) + " bytes, and a value has at most " +
           std::to_string(longest_value);
}

// The labels of rows of a table, quoted: "a", "a" and "b", "a", "b" and "c".
std::string label_list(Table table, const std::vector<int>& rows);

}  // namespace calc
