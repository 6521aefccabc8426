// A whole calculation as a user gives it, a text per input, read into numbers and answered; the command line and the web page share it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/codecs.h"
#include "calc/plan.h"
#include "calc/rates.h"
#include "calc/reading/reading.h"
#include "calc/units.h"

namespace calc {

// What a user can give for one calculation, in the order of field_rows.
enum class Field {
    preset,
    frame_size,
    frame_rate,
    compression,
    bytes_per_pixel,
    stream_rate,
    codec,
    sample_rate,
    sample_size,
    channels,
    time,
    duration,
    multiplier,
    units,
    fit,
    cameras,
    days,
    copies,
    card,
    offload,
};
inline constexpr std::size_t field_count = static_cast<std::size_t>(Field::offload) + 1;

// How an input's text is read, as help and completion tell it: a label of the table of the
// input's name (--list NAME), for which some inputs also take a free value; a value of its own
// form; one of a few keywords; a codec's name.
enum class FieldForm { label, free, keyword, codec };

// Every input, declared once: the command line's options and their help, its completion and
// manual page, and the keys of the page's address are these.
struct FieldRow {
    Field field;
    const char* name;        // the option without "--" and the address key: "frame-size"
    const char* value_name;  // in help: "LABEL|WxH"
    const char* help;        // the help's line
    const char* page_title;  // how the page's messages name it: "Frame Size"
    FieldForm form;
    const char* keywords;  // FieldForm::keyword: the words, one space apart
};
const std::array<FieldRow, field_count>& field_rows();
const FieldRow& field_row(Field field);

// "preset", "frame-size", ..., "offload".
const char* field_name(Field field);
// How a message names the input: "--fit" on a command line, "Capacity" on the page.
std::string field_title(Field field, Wording wording);
std::optional<Field> field_named(std::string_view name);

// How the multiplier's text is read: as the window reads its field (the
// leading number, like atof; no number is 0), for a page's text field; or as
// one whole number (read_whole_multiplier), for a command line, where "abc",
// "2x" and an empty value are typing mistakes.
enum class MultiplierReading { as_field, whole_number };

// The texts given; a field left out takes the window's initial selection.
// `table` asks for every preset instead of one calculation.
struct RequestTexts {
    std::array<std::optional<std::string>, field_count> texts;
    bool table = false;
    bool codecs = false;  // with table: a row for every codec defined at the frame size and rate
    MultiplierReading multiplier_reading = MultiplierReading::as_field;
    Wording wording = Wording::command_line;  // how messages name the inputs

    bool given(Field field) const { return texts[index(field)].has_value(); }
    const std::string& text(Field field) const { return *texts[index(field)]; }
    void set(Field field, std::string text) { texts[index(field)] = std::move(text); }
    // The fields given among these, in the order of Field.
    std::vector<Field> given_among(const std::vector<Field>& fields) const;

private:
    static std::size_t index(Field field) { return static_cast<std::size_t>(field); }
};

// Why a request has no answer: texts that cannot be read together (`unreadable`,
// a usage error) or valid inputs whose result has no value (`no_answer`).
// `field` is the input the message is about, when it is about one.
struct RequestError {
    enum class Kind { unreadable, no_answer };
    Kind kind = Kind::unreadable;
    std::optional<Field> field;
    std::string message;
};

// A value, or the error that stands in for it.
template <typename T>
struct Answered {
    std::optional<T> value;
    RequestError error;  // meaningful when value is empty
};

// How the compression was given.
enum class CompressionForm { label, bytes_per_pixel, stream_rate, codec };

// How one input was read: a row of its table, or a free value as typed.
struct InputReading {
    const char* key = "";       // the input's name in machine-readable output: "frame_size"
    Table table = Table::preset;  // the table its labels come from
    int row = -1;               // the row; -1 for a free value
    std::string free_text;
    float value = 0;            // the table value, or the free value as stored
    bool given = false;         // given, rather than the default
};

// A codec named for the compression, at the request's raster and frame rate.
struct CodecReading {
    std::size_t codec = 0;  // its entry: codec_at(codec)
    CodecFigure figure;
};

struct Request {
    bool table = false;
    bool codecs = false;
    Wording wording = Wording::command_line;  // as the texts were given
    Units units = Units::decimal_bytes;
    const char* units_name = "decimal";
    std::string multiplier_text;
    float multiplier = 0;

    InputReading preset;
    InputReading frame_size;
    InputReading frame_rate;
    InputReading compression;  // row, or the free value of the form below; for a codec its
                               // text as typed and its video rate
    CompressionForm compression_form = CompressionForm::label;
    std::optional<CodecReading> codec;
    Raster raster{};  // with a codec or a table of codecs: the frame size's
    InputReading sample_rate;
    InputReading sample_size;
    InputReading channels;
    InputReading time;  // a time row, or a free duration
    double seconds = 0;

    std::optional<Capacity> capacity;
    std::string capacity_text;

    // A plan, when any of its inputs is given; the texts as typed.
    bool planned = false;
    PlanInputs plan;
    std::string cameras_text, days_text, copies_text, card_text, offload_text;
};

// Reads every input. The preset sets the three video rows; a video input
// given overrides its row and the preset then reads "(Custom)". At most one
// compression form (a codec is one) and one of time and duration; a table
// takes no video input and no time, but a table of codecs takes the preset,
// frame size, frame rate and time, and no compression. A codec must be
// defined at the frame size and rate: the error names where it is. The units are a keyword (decimal, binary, bits, in any
// case) or a label of the units table.
Answered<Request> read_request(const RequestTexts& texts);

struct Answer {
    Quantities quantities;
    ResultTexts texts;
    std::optional<std::uint64_t> fit_seconds;  // with a capacity
    std::string no_fit;  // a table's row with a capacity and no longest time: why (then fit_seconds is empty)
    // When the request is planned; held apart, so a table's rows without a plan stay small.
    std::unique_ptr<const Plan> plan;
};

// The calculation the inputs name. A result that is not a number, and a
// capacity without a longest time, have no answer.
Answered<Answer> answer(const Request& request);

// The plan's results as lines, in order, each where its inputs are given: its key (as JSON names
// the figure), its title ("Per day") and its text ("3.94 TBytes for 3 cameras").
struct PlanLine {
    const char* key;
    const char* title;
    std::string text;
};
std::vector<PlanLine> plan_lines(const Request& request, const Plan& plan);

// A figure's text, or "no answer: " and why it has none; a time as "Fits:" writes one.
std::string figure_text(const PlanAmount& amount);
std::string figure_text(const PlanCount& count);
std::string figure_text(const PlanTime& time);

// Words, then a text as typed, its white space (a tab, a line break) shown as single spaces: "Fits in 2 TB".
std::string with_typed(std::string words, const std::string& typed);

struct TableRow {
    int preset_row;
    const char* preset_label;
    Answer answer;  // for the time of the request (one hour)
};

// One row per preset but "(Custom)", with the request's audio, multiplier and units.
// A row without a longest time for the capacity (more than 2^53 seconds fit)
// says why in its no_fit, and the others stand; a multiplier that allows no
// time (0, stored as 0, negative, infinite) is the table's error.
Answered<std::vector<TableRow>> answer_table(const Request& request);

struct CodecRow {
    std::size_t codec;
    CodecFigure figure;
    Answer answer;  // for the time of the request
};

// One row per codec defined at the request's raster and frame rate, in the
// catalogue's order, with its audio, time, multiplier and units; rows without a
// longest time say why, as in answer_table.
Answered<std::vector<CodecRow>> answer_codecs(const Request& request);

}  // namespace calc
