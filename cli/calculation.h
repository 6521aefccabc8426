// From the command line to what calc computes: each input read by calc, then the results.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/reading.h"
#include "calc/rates.h"
#include "calc/units.h"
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

// How the compression was given.
enum class CompressionForm { label, bytes_per_pixel, stream_rate };

// How one input was read: a row of its table, or a free value as typed.
struct InputReading {
    const char* key = "";  // the name in the JSON output: "frame_size"
    calc::Table table = calc::Table::preset;  // the table its labels come from
    int row = -1;       // the row; -1 for a free value
    std::string free_text;
    float value = 0;    // the table value, or the free value as stored
    bool given = false; // on the command line, rather than the default
};

struct Request {
    Format format = Format::text;
    bool table = false;
    calc::Units units = calc::Units::decimal_bytes;
    const char* units_name = "decimal";
    std::string multiplier_text;
    float multiplier = 0;

    InputReading preset;
    InputReading frame_size;
    InputReading frame_rate;
    InputReading compression;      // row, or the free value of the form below
    CompressionForm compression_form = CompressionForm::label;
    InputReading sample_rate;
    InputReading sample_size;
    InputReading channels;
    InputReading time;             // a time row, or a free --duration
    double seconds = 0;

    std::optional<calc::Capacity> capacity;
    std::string capacity_text;
};

// Reads every input of a calculation or table request; throws Failure.
Request read_request(const CommandLine& line);

struct Answer {
    calc::Quantities quantities;
    calc::ResultTexts texts;
    std::optional<std::uint64_t> fit_seconds;
};

// The calculation the request's inputs name; throws Failure for a result
// without a value or a reverse sizing without an answer.
Answer answer(const Request& request);

struct TableRow {
    int preset_row;
    const char* preset_label;
    Answer answer;  // for the time of the request (one hour)
};

// One row per preset but "(Custom)", with the request's audio, multiplier and units.
std::vector<TableRow> answer_table(const Request& request);

}  // namespace cli
