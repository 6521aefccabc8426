// Pieces of the phrases that tell a user why a typed value was not read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/reading/reading.h"

namespace calc {

// The text in double quotes, bytes that do not print as \xNN, cut after 64 bytes with "...".
std::string quoted(std::string_view text);

// A reading that failed: `what "text": why`.
template <typename T>
Reading<T> failed_reading(std::string_view what, std::string_view text, bool malformed, const std::string& why) {
    Reading<T> r;
    r.malformed = malformed;
    r.error = std::string(what) + ' ' + quoted(text) + ": " + why;
    return r;
}

// The labels of rows of a table, quoted: "a", "a" and "b", "a", "b" and "c".
std::string label_list(Table table, const std::vector<int>& rows);

}  // namespace calc
