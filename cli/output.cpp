// Rendering the answers: aligned text for people, CSV (RFC 4180 quoting) and JSON for programs.
#include "cli/output.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calc/exact/exact_number.h"
#include "calc/reading/quoting.h"
#include "calc/reading/reading.h"
#include "calc/tables.h"
#include "cli/options.h"

#ifndef BRIMLO_VERSION
#error "BRIMLO_VERSION must be defined by the build"
#endif

namespace cli {
namespace {

// --- JSON ---------------------------------------------------------------------------------

// A JSON string: quotes, backslashes and control characters escaped, and any
// byte that is not part of well-formed UTF-8 replaced by U+FFFD, so that the
// document stays valid whatever the user typed.
std::string json_string(const std::string& text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20 || c == 0x7f) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xf];
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        const std::size_t length = calc::utf8_length(std::string_view(text).substr(i));
        if (length > 0) {
            out.append(text, i, length);
            i += length;
        } else {
            out += "\xef\xbf\xbd";
            ++i;
        }
    }
    return out + "\"";
}

// The exact value of a float as a JSON number; null for an infinity or NaN, which JSON lacks.
std::string json_number(double value) {
    const std::string digits = calc::exact_decimal(value);
    return digits.empty() ? "null" : digits;
}

// A JSON document written member by member, two spaces per level.
class JsonWriter {
public:
    void open(const char* key, char bracket) {
        start(key);
        out_ += bracket;
        first_ = true;
        ++depth_;
    }
    void close(char bracket) {
        --depth_;
        if (!first_) newline();
        out_ += bracket;
        first_ = false;
    }
    void raw(const char* key, const std::string& json) {
        start(key);
        out_ += json;
    }
    void string(const char* key, const std::string& text) { raw(key, json_string(text)); }
    void number(const char* key, double value) { raw(key, json_number(value)); }
    std::string finish() { return out_ + "\n"; }

private:
    void start(const char* key) {
        if (depth_ > 0) {
            if (!first_) out_ += ',';
            newline();
        }
        first_ = false;
        if (key != nullptr) out_ += json_string(key) + ": ";
    }
    void newline() {
        out_ += '\n';
        out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
    }
    std::string out_;
    int depth_ = 0;
    bool first_ = true;
};

const char* label_of(const InputReading& reading) {
    return calc::table_info(reading.table).rows[reading.row].label;
}

// An input as it was read: its label and row, or the free value as typed and as stored.
void write_input(JsonWriter& json, const InputReading& reading, bool with_value) {
    json.open(reading.key, '{');
    if (reading.row >= 0) {
        json.string("label", label_of(reading));
        json.number("row", reading.row);
    } else {
        json.string("free", reading.free_text);
    }
    if (with_value) json.number("value", static_cast<double>(reading.value));
    json.close('}');
}

const char* compression_form_name(CompressionForm form) {
    switch (form) {
    case CompressionForm::bytes_per_pixel: return "bytes-per-pixel";
    case CompressionForm::stream_rate: return "stream-rate";
    case CompressionForm::label: break;
    }
    return "label";
}

void write_audio_and_storage(JsonWriter& json, const Request& r) {
    write_input(json, r.sample_rate, true);
    write_input(json, r.sample_size, true);
    write_input(json, r.channels, true);
    json.open("time", '{');
    if (r.time.row >= 0) {
        json.string("label", label_of(r.time));
        json.number("row", r.time.row);
    } else {
        json.string("free", r.time.free_text);
    }
    json.number("seconds", r.seconds);
    json.close('}');
    json.open("multiplier", '{');
    json.string("text", r.multiplier_text);
    json.number("value", static_cast<double>(r.multiplier));
    json.close('}');
    json.string("units", r.units_name);
    if (r.capacity) json.string("fit", r.capacity_text);
}

void write_quantity(JsonWriter& json, const char* key, const std::string& text, float value) {
    json.open(key, '{');
    json.string("text", text);
    json.number("value", static_cast<double>(value));
    json.close('}');
}

void write_fit(JsonWriter& json, const Answer& a) {
    if (!a.fit_seconds) return;
    json.open("fits", '{');
    json.string("text", calc::duration_text(*a.fit_seconds));
    json.raw("seconds", std::to_string(*a.fit_seconds));
    json.close('}');
}

// --- CSV and aligned text -----------------------------------------------------------------

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string csv_line(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += csv_field(fields[i]);
    }
    return line + "\n";
}

std::string csv_number(float value) { return calc::exact_decimal(static_cast<double>(value)); }

std::string fits_text(std::uint64_t seconds) {
    return calc::duration_text(seconds) + " (" + std::to_string(seconds) + " s)";
}

// Columns padded to their widest cell, two spaces apart; the last one is not padded.
std::string aligned(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    }
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            out += row[c];
            if (c + 1 < row.size()) out.append(widths[c] - row[c].size() + 2, ' ');
        }
        out += '\n';
    }
    return out;
}

std::string total_heading(const Request& r) { return std::string("Total for ") + label_of(r.time); }

// The capacity as typed, its white space (a tab, a line break) shown as single spaces.
std::string fits_heading(const std::string& capacity_text) {
    std::string out = "Fits in";
    bool space = true;
    for (const char c : capacity_text) {
        if (calc::is_space(c)) {
            space = true;
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// Words filled into lines of at most `width` columns.
std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) lines.emplace_back();
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += word;
        start = end + 1;
    }
    return lines;
}

constexpr std::size_t help_width = 80;

}  // namespace

std::string render_answer(const Request& r, const Answer& a) {
    switch (r.format) {
    case Format::text: {
        std::string out = "Video rate:    " + a.texts.video_rate + "\nAudio rate:    " + a.texts.audio_rate +
                          "\nStorage total: " + a.texts.storage_total + "\n";
        if (a.fit_seconds) out += "Fits: " + fits_text(*a.fit_seconds) + "\n";
        return out;
    }
    case Format::csv: {
        std::vector<std::string> head{"video_rate", "video_rate_value",    "audio_rate",
                                      "audio_rate_value", "storage_total", "storage_total_value"};
        std::vector<std::string> row{a.texts.video_rate,    csv_number(a.quantities.video_rate),
                                     a.texts.audio_rate,    csv_number(a.quantities.audio_rate),
                                     a.texts.storage_total, csv_number(a.quantities.storage_total)};
        if (a.fit_seconds) {
            head.insert(head.end(), {"fits", "fits_seconds"});
            row.insert(row.end(), {calc::duration_text(*a.fit_seconds), std::to_string(*a.fit_seconds)});
        }
        return csv_line(head) + csv_line(row);
    }
    case Format::json: break;
    }
    JsonWriter json;
    json.open(nullptr, '{');
    json.open("inputs", '{');
    write_input(json, r.preset, false);
    write_input(json, r.frame_size, true);
    write_input(json, r.frame_rate, true);
    write_input(json, r.compression, true);
    json.string("compression_form", compression_form_name(r.compression_form));
    write_audio_and_storage(json, r);
    json.close('}');
    write_quantity(json, "video_rate", a.texts.video_rate, a.quantities.video_rate);
    write_quantity(json, "audio_rate", a.texts.audio_rate, a.quantities.audio_rate);
    write_quantity(json, "storage_total", a.texts.storage_total, a.quantities.storage_total);
    write_fit(json, a);
    json.close('}');
    return json.finish();
}

std::string render_table(const Request& r, const std::vector<TableRow>& rows) {
    const bool fit = r.capacity.has_value();
    switch (r.format) {
    case Format::text: {
        std::vector<std::vector<std::string>> cells;
        cells.push_back({"Preset", "Video rate", total_heading(r)});
        if (fit) cells.back().push_back(fits_heading(r.capacity_text));
        for (const TableRow& row : rows) {
            cells.push_back({row.preset_label, row.answer.texts.video_rate, row.answer.texts.storage_total});
            if (fit) cells.back().push_back(fits_text(*row.answer.fit_seconds));
        }
        return aligned(cells);
    }
    case Format::csv: {
        std::vector<std::string> head{"preset", "video_rate", "video_rate_value", "storage_total",
                                      "storage_total_value"};
        if (fit) head.insert(head.end(), {"fits", "fits_seconds"});
        std::string out = csv_line(head);
        for (const TableRow& row : rows) {
            std::vector<std::string> fields{row.preset_label, row.answer.texts.video_rate,
                                            csv_number(row.answer.quantities.video_rate),
                                            row.answer.texts.storage_total,
                                            csv_number(row.answer.quantities.storage_total)};
            if (fit)
                fields.insert(fields.end(),
                              {calc::duration_text(*row.answer.fit_seconds), std::to_string(*row.answer.fit_seconds)});
            out += csv_line(fields);
        }
        return out;
    }
    case Format::json: break;
    }
    JsonWriter json;
    json.open(nullptr, '{');
    json.open("inputs", '{');
    write_audio_and_storage(json, r);
    json.close('}');
    json.open("rows", '[');
    for (const TableRow& row : rows) {
        json.open(nullptr, '{');
        json.open("preset", '{');
        json.string("label", row.preset_label);
        json.number("row", row.preset_row);
        json.close('}');
        // The audio rate is the same in every row; it is kept so that each row stands alone.
        write_quantity(json, "video_rate", row.answer.texts.video_rate, row.answer.quantities.video_rate);
        write_quantity(json, "audio_rate", row.answer.texts.audio_rate, row.answer.quantities.audio_rate);
        write_quantity(json, "storage_total", row.answer.texts.storage_total, row.answer.quantities.storage_total);
        write_fit(json, row.answer);
        json.close('}');
    }
    json.close(']');
    json.close('}');
    return json.finish();
}

std::string render_list(const std::string& table_name) {
    const std::vector<calc::TableInfo>& tables = calc::all_tables();
    if (table_name.empty()) {
        std::string out;
        for (const calc::TableInfo& info : tables) {
            if (!out.empty()) out += '\n';
            out += std::string(info.name) + ":\n";
            for (int row = 0; row < info.size; ++row) out += std::string("  ") + info.rows[row].label + "\n";
        }
        return out;
    }
    std::string names;
    for (const calc::TableInfo& info : tables) {
        if (calc::is_keyword(table_name, info.name)) {
            std::string out;
            for (int row = 0; row < info.size; ++row) out += std::string(info.rows[row].label) + "\n";
            return out;
        }
        names += names.empty() ? "" : ", ";
        names += info.name;
    }
    throw Failure{exit_usage, "--list: no table " + calc::quoted(table_name) + "; the tables are " + names};
}

std::string help_text() {
    std::string out =
        "Usage: brimlo-rate [OPTION]...\n"
        "Video and audio data rates and the storage a recording needs, as the Brimlo Data\n"
        "Rate Calculator window computes them; or how long a recording fits a capacity.\n"
        "\n"
        "A LABEL is a label of the option's table (see --list), matched forgivingly:\n"
        "case and spaces do not count (but between two numbers), the unit word may be\n"
        "left off, and numbers compare as numbers in any spelling (25, 25.0, 2.5e1).\n"
        "Options left out take the window's initial selections.\n"
        "\n";
    // Each option's form, and its description beside it, wrapped within the width.
    std::vector<std::string> forms;
    std::size_t column = 0;
    for (const KnownOption& entry : known_options()) {
        std::string form = std::string(entry.opt == Opt::help ? "  -h, --" : "  --") + entry.name;
        if (entry.arg == Arg::required) form += std::string(" ") + entry.value_name;
        if (entry.arg == Arg::optional) form += std::string(" [") + entry.value_name + "]";
        column = std::max(column, form.size() + 2);
        forms.push_back(form);
    }
    for (std::size_t i = 0; i < forms.size(); ++i) {
        const std::vector<std::string> lines = wrapped(known_options()[i].help, help_width - column);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const std::string& lead = l == 0 ? forms[i] : std::string();
            out += lead + std::string(column - lead.size(), ' ') + lines[l] + "\n";
        }
    }
    out +=
        "\n"
        "--preset sets the three video inputs; --frame-size, --frame-rate and a\n"
        "compression option override its row for that input, in any order.\n"
        "\n"
        "Exit status: 0 on success; 1 when the options are valid but have no answer (a\n"
        "storage total that is not a number, or --fit without a longest time) or the\n"
        "output cannot be written; 2 on a usage error.\n"
        "See brimlo-rate(1) for more.\n";
    return out;
}

std::string version_text() { return std::string("brimlo-rate ") + BRIMLO_VERSION + "\n"; }

}  // namespace cli
