// From the command line to what calc computes: the options' texts handed to calc's request, its errors as exit statuses.
#pragma once

#include <string>
#include <vector>

#include "calc/reading/request.h"
#include "cli/options.h"

namespace cli {

// The program's answer when something goes wrong: the exit status and a
// sentence for stderr.
struct Failure {
    int status;
    std::string message;
};

// Exit statuses (see the manual page).
inline constexpr int exit_success = 0;
inline constexpr int exit_no_result = 1;  // valid options that have no answer
inline constexpr int exit_usage = 2;      // a command line that cannot be read

enum class Format { text, csv, json };

using calc::Answer;
using calc::CompressionForm;
using calc::InputReading;
using calc::CodecRow;
using calc::TableRow;

// The calculation's inputs as calc reads them, and how to print the answer.
struct Request : calc::Request {
    Format format = Format::text;
};

// The --format keyword (text when it is not given); throws Failure.
Format read_format(const CommandLine& line);

// Reads every input of a calculation or table request; throws Failure.
Request read_request(const CommandLine& line);

// The calculation the request's inputs name; throws Failure for a result
// without a value or a reverse sizing without an answer.
Answer answer(const Request& request);

// One row per preset but "(Custom)"; throws Failure as answer() does.
std::vector<TableRow> answer_table(const Request& request);

// One row per codec defined at the request's frame size and rate; throws Failure as answer() does.
std::vector<CodecRow> answer_codecs(const Request& request);

}  // namespace cli
