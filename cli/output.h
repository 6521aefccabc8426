// What brimlo-rate prints: the results as text, CSV or JSON, the label lists, the help and the version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/calculation.h"

namespace cli {

std::string render_answer(const Request& request, const Answer& answer);
std::string render_table(const Request& request, const std::vector<TableRow>& rows);
std::string render_codecs(const Request& request, const std::vector<CodecRow>& rows);

// The labels of the named table ("frame-rate"), or of every table and the
// codec catalogue for an empty name, or the catalogue for "codecs", as text;
// the catalogue also as CSV or JSON. Throws Failure for a name that is none
// of these, and for CSV or JSON of the labels.
std::string render_list(const std::string& table_name, Format format);

std::string help_text();
std::string version_text();

}  // namespace cli
