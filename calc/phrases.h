// Pieces of the phrases that tell a user why a typed value was not read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/reading.h"

namespace calc {

// The text in double quotes, bytes that do not print as \xNN, cut after 64 bytes with "...".
std::string quoted(std::string_view text);

// The labels of rows of a table, quoted: "a", "a" and "b", "a", "b" and "c".
std::string label_list(Table table, const std::vector<int>& rows);

}  // namespace calc
