// Reading the options with calc's readers and asking calc for the results; the program's only link to calc.
#include "cli/calculation.h"

#include <cmath>

#include "calc/multiplier.h"
#include "calc/presets.h"
#include "calc/tables.h"

namespace cli {
namespace {

std::string option_name(Opt opt) { return "--" + std::string(known_option(opt).name); }

[[noreturn]] void usage_error(std::string message) { throw Failure{exit_usage, std::move(message)}; }

// At most one of these options.
void at_most_one(const CommandLine& line, const std::vector<Opt>& opts) {
    const std::vector<Opt> given = line.given_among(opts);
    if (given.size() > 1)
        usage_error("options " + option_name(given[0]) + " and " + option_name(given[1]) +
                    " cannot be given together");
}

InputReading row_reading(const char* key, calc::Table table, int row) {
    InputReading reading;
    reading.key = key;
    reading.table = table;
    reading.row = row;
    const calc::TableInfo& info = calc::table_info(table);
    reading.value = row >= 0 && row < info.size ? info.rows[row].value : 0.0f;
    return reading;
}

// The default row unless the option is given; then a label or a free value, as calc reads it.
InputReading read_input(const CommandLine& line, Opt opt, calc::Input input, const char* key, calc::Table table,
                        int default_row) {
    if (!line.given(opt)) return row_reading(key, table, default_row);
    const calc::Reading<calc::Choice> read = calc::read_input(input, line.text(opt));
    if (!read.value) usage_error(read.error);  // the phrase names the input and the text
    InputReading reading = row_reading(key, table, read.value->row);
    reading.given = true;
    if (read.value->row < 0) {
        reading.free_text = line.text(opt);
        reading.value = read.value->value;
    }
    return reading;
}

calc::Units read_units(const CommandLine& line, const char*& name) {
    static constexpr struct {
        const char* name;
        calc::Units units;
    } words[] = {{"decimal", calc::Units::decimal_bytes},
                 {"binary", calc::Units::binary_bytes},
                 {"bits", calc::Units::bits}};
    name = "decimal";
    if (!line.given(Opt::units)) return calc::Units::decimal_bytes;
    const std::string& text = line.text(Opt::units);
    std::optional<calc::Units> units;
    for (const auto& word : words)
        if (text == word.name) units = word.units;
    if (!units) {
        // The labels of the window's hidden choice work too: "Binary Bytes".
        const calc::LabelMatch match = calc::match_label(calc::Table::units, text);
        if (match.kind == calc::LabelMatch::Kind::row) units = calc::units_from_row(match.row);
    }
    if (!units) usage_error("--units: '" + text + "' is none of decimal, binary or bits");
    for (const auto& word : words)
        if (word.units == *units) name = word.name;
    return *units;
}

Format read_format(const CommandLine& line) {
    if (!line.given(Opt::format)) return Format::text;
    const std::string& text = line.text(Opt::format);
    if (text == "text") return Format::text;
    if (text == "csv") return Format::csv;
    if (text == "json") return Format::json;
    usage_error("--format: '" + text + "' is none of text, csv or json");
}

// The video rows the window opens with: its initial preset applied.
calc::VideoRows initial_video_rows() { return calc::apply_preset({0, 0, 0}, calc::initial_selection.preset); }

// The numbers behind the readings: the rows' table values, then each free value in place of its row's.
calc::Inputs inputs_for(const Request& r, const InputReading& frame_size, const InputReading& frame_rate,
                        const InputReading& compression, bool whole_stream_free) {
    const calc::Selection selection{frame_size.row,    frame_rate.row, compression.row, r.sample_rate.row,
                                    r.sample_size.row, r.channels.row, r.time.row};
    calc::Inputs inputs = calc::inputs_of(selection);
    if (frame_size.row < 0) inputs.pixels = frame_size.value;
    if (frame_rate.row < 0) inputs.frame_rate = frame_rate.value;
    if (compression.row < 0) {
        inputs.compression = compression.value;
        inputs.whole_stream = whole_stream_free;
    }
    if (r.sample_rate.row < 0) inputs.sample_rate = r.sample_rate.value;
    if (r.sample_size.row < 0) inputs.sample_bytes = r.sample_size.value;
    if (r.channels.row < 0) inputs.channels = r.channels.value;
    if (r.time.row < 0) inputs.seconds = r.seconds;
    return inputs;
}

Answer answer_for(const Request& request, const calc::Inputs& inputs) {
    Answer a;
    a.quantities = calc::compute_quantities(inputs, request.units, request.multiplier);
    if (std::isnan(a.quantities.video_rate) || std::isnan(a.quantities.audio_rate) ||
        std::isnan(a.quantities.storage_total))
        throw Failure{exit_no_result,
                      "the storage total has no value: an infinite rate or multiplier times a zero duration "
                      "or multiplier is not a number"};
    a.texts = calc::result_texts(a.quantities, request.units);
    if (request.capacity) {
        // Capacities are bytes: the rates as counted in decimal bytes, whatever the display units.
        const calc::Quantities bytes = calc::compute_quantities(inputs, calc::Units::decimal_bytes, request.multiplier);
        const calc::Reading<std::uint64_t> fit =
            calc::fit_seconds(bytes.video_rate, bytes.audio_rate, request.multiplier, *request.capacity);
        if (!fit.value) throw Failure{exit_no_result, "--fit: " + fit.error};
        a.fit_seconds = *fit.value;
    }
    return a;
}

}  // namespace

Request read_request(const CommandLine& line) {
    at_most_one(line, {Opt::compression, Opt::bytes_per_pixel, Opt::stream_rate});
    at_most_one(line, {Opt::time, Opt::duration});
    const std::vector<Opt> video_and_time{Opt::preset,      Opt::frame_size,      Opt::frame_rate,
                                          Opt::compression, Opt::bytes_per_pixel, Opt::stream_rate,
                                          Opt::time,        Opt::duration};
    if (line.given(Opt::table)) {
        const std::vector<Opt> given = line.given_among(video_and_time);
        if (!given.empty())
            usage_error("option " + option_name(given[0]) +
                        " cannot be given with --table, which has a row for every preset and one hour");
    }

    Request r;
    r.format = read_format(line);
    r.table = line.given(Opt::table);
    r.units = read_units(line, r.units_name);
    r.multiplier_text = line.given(Opt::multiplier) ? line.text(Opt::multiplier) : calc::initial_selection.multiplier;
    r.multiplier = calc::read_multiplier(r.multiplier_text);

    // The preset sets the three video rows; any video option given overrides its row, and the
    // preset then reads "(Custom)", whatever the order of the options.
    r.preset = read_input(line, Opt::preset, calc::Input::preset, "preset", calc::Table::preset,
                          calc::initial_selection.preset);
    const calc::VideoRows video = calc::apply_preset(initial_video_rows(), r.preset.row);
    r.frame_size = read_input(line, Opt::frame_size, calc::Input::frame_size, "frame_size", calc::Table::frame_size,
                              video.frame_size);
    r.frame_rate = read_input(line, Opt::frame_rate, calc::Input::frame_rate, "frame_rate", calc::Table::frame_rate,
                              video.frame_rate);
    if (line.given(Opt::bytes_per_pixel)) {
        r.compression = read_input(line, Opt::bytes_per_pixel, calc::Input::bytes_per_pixel, "compression",
                                   calc::Table::compression, video.compression);
        r.compression_form = CompressionForm::bytes_per_pixel;
    } else if (line.given(Opt::stream_rate)) {
        r.compression = read_input(line, Opt::stream_rate, calc::Input::stream_rate, "compression",
                                   calc::Table::compression, video.compression);
        r.compression_form = CompressionForm::stream_rate;
    } else {
        r.compression = read_input(line, Opt::compression, calc::Input::compression, "compression",
                                   calc::Table::compression, video.compression);
    }
    if (r.frame_size.given || r.frame_rate.given || r.compression.given) {
        const bool given = r.preset.given;
        r.preset = row_reading("preset", calc::Table::preset, calc::custom_preset_row);
        r.preset.given = given;
    }

    const calc::InitialSelection& initial = calc::initial_selection;
    r.sample_rate = read_input(line, Opt::sample_rate, calc::Input::sample_rate, "sample_rate",
                               calc::Table::sample_rate, initial.sample_rate);
    r.sample_size = read_input(line, Opt::sample_size, calc::Input::sample_size, "sample_size",
                               calc::Table::bits_per_sample, initial.bits_per_sample);
    r.channels = read_input(line, Opt::channels, calc::Input::channels, "channels", calc::Table::channels,
                            initial.channels);
    if (line.given(Opt::duration)) {
        const calc::Reading<double> duration = calc::read_duration(line.text(Opt::duration));
        if (!duration.value) usage_error(duration.error);
        r.time = row_reading("time", calc::Table::time, -1);
        r.time.given = true;
        r.time.free_text = line.text(Opt::duration);
        r.seconds = *duration.value;
    } else {
        r.time = read_input(line, Opt::time, calc::Input::time, "time", calc::Table::time, initial.time);
        r.seconds = r.time.value;
    }

    if (line.given(Opt::fit)) {
        const calc::Reading<calc::Capacity> capacity = calc::read_capacity(line.text(Opt::fit));
        if (!capacity.value) usage_error(capacity.error);
        r.capacity = *capacity.value;
        r.capacity_text = line.text(Opt::fit);
    }
    return r;
}

Answer answer(const Request& request) {
    return answer_for(request, inputs_for(request, request.frame_size, request.frame_rate, request.compression,
                                          request.compression_form == CompressionForm::stream_rate));
}

std::vector<TableRow> answer_table(const Request& request) {
    std::vector<TableRow> rows;
    const calc::TableInfo& presets = calc::table_info(calc::Table::preset);
    for (int row = 0; row < presets.size; ++row) {
        if (row == calc::custom_preset_row) continue;
        const calc::VideoRows video = calc::apply_preset(initial_video_rows(), row);
        const calc::Inputs inputs =
            inputs_for(request, row_reading("frame_size", calc::Table::frame_size, video.frame_size),
                       row_reading("frame_rate", calc::Table::frame_rate, video.frame_rate),
                       row_reading("compression", calc::Table::compression, video.compression), false);
        rows.push_back({row, presets.rows[row].label, answer_for(request, inputs)});
    }
    return rows;
}

}  // namespace cli
