// Rendering the answers: aligned text for people, CSV (RFC 4180 quoting) and, through calc, JSON for programs.
#include "cli/output.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/exact/exact_number.h"
#include "calc/listing.h"
#include "calc/reading/codecs.h"
#include "calc/reading/quoting.h"
#include "calc/reading/reading.h"
#include "calc/codecs.h"
#include "calc/tables.h"
#include "calc/writing/json.h"
#include "cli/options.h"

#ifndef BRIMLO_VERSION
#error "BRIMLO_VERSION must be defined by the build"
#endif

namespace cli {
namespace {

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
std::string csv_field(const std::string& text) {
    // Most of the work is avoided for a plain text, which comes back unchanged; an empty one stays
    // an empty field, without quotes. Otherwise the text a"b becomes "a""b", with the outer quotes
    // added around the doubled inner one.
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Joins the fields in order and ends the record with a bare line feed. A missing value must be
// passed as an empty string, since leaving it out would shift the fields after it under the wrong
// headings.
std::string csv_line(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += csv_field(fields[i]);
    }
    return line + "\n";
}

// Widening a float to double loses nothing, so the number handed on is exactly the one that was
// computed, not the rounded one shown in the text beside it.
std::string csv_number(float value) { return calc::exact_decimal(static_cast<double>(value)); }

// Columns padded to their widest cell, two spaces apart; the last one is not padded. The cells,
// `columns` to a row, are views of texts that outlive the call: one string is built, at its size.
std::string aligned(const std::vector<std::string_view>& cells, std::size_t columns) {
    // A cell's place in the flat list gives its column: with 3 columns, cell 7 is in column 1 of
    // the third row. So columns must be at least 1 and each row must be complete, or the cells
    // after a gap land in the wrong column.
    std::vector<std::size_t> widths(columns, 0);
    for (std::size_t i = 0; i < cells.size(); ++i) widths[i % columns] = std::max(widths[i % columns], cells[i].size());
    // With 3 columns this starts at 5: two gaps of two spaces and one line break. Adding the
    // widths gives the length of a full line, and rows with a short last cell only use less of
    // what is reserved.
    std::size_t line = 2 * columns - 1;  // at most: the cells, two spaces between them and the line break
    for (const std::size_t width : widths) line += width;
    std::string out;
    out.reserve(line * (cells.size() / columns));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::size_t c = i % columns;
        out += cells[i];
        // Padding fills the cell to its column's width and then adds the gap. The last column gets
        // the line break directly, so no line ends in padding spaces.
        if (c + 1 < columns) out.append(widths[c] - cells[i].size() + 2, ' ');
        else out += '\n';
    }
    return out;
}

// A text table being filled, row after row: views of texts that outlive it, and of the texts made
// for it (headings, fit times), which it keeps; reserved, so no view moves.
struct Cells {
    // The number of cells a row must have; aligned_text() cuts views into rows by it.
    std::size_t columns;
    std::vector<std::string_view> views;
    std::vector<std::string> made;

    // The rows counted here are those below the heading, hence the one added. Both vectors get
    // room for the whole table even if each cell is made: adding more made texts than that could
    // reallocate the vector and leave views pointing at strings that have moved. A copy of a
    // filled table would likewise keep views into the first one's texts.
    Cells(std::size_t column_count, std::size_t rows) : columns(column_count) {
        views.reserve((rows + 1) * columns);
        made.reserve((rows + 1) * columns);
    }
    // Stores only the view, so a temporary string must go through add_made instead.
    void add(std::string_view text) { views.push_back(text); }
    // The text is moved into the table first and the view is taken of the string stored there, not
    // of the argument, which ends with the call.
    void add_made(std::string text) { views.push_back(made.emplace_back(std::move(text))); }
    // Adds one cell for each text, and none for an empty list, as when the request has no plan.
    void add_made(std::vector<std::string> texts) {
        for (std::string& text : texts) add_made(std::move(text));
    }
    std::string aligned_text() const { return aligned(views, columns); }
};

std::string heading(std::string words, const std::string& typed) { return calc::with_typed(std::move(words), typed); }

std::string total_heading(const Request& r) {
    // A negative row means that the time was typed freely and not picked from its table, so there
    // is no label to look up.
    if (r.time.row < 0) return heading("Total for", r.time.free_text);
    return std::string("Total for ") + calc::table_info(r.time.table).rows[r.time.row].label;
}

// An input as read: its row's label (without the padding of " 8"), or its free text as typed.
std::string input_text(const calc::InputReading& input) {
    // Starting from empty words leaves a separator in front of the typed text, which the substr
    // below takes off. An empty result is returned as it is, because substr(1) would throw on it.
    const std::string text =
        heading("", input.row < 0 ? input.free_text : calc::table_info(input.table).rows[input.row].label);
    return text.empty() ? text : text.substr(1);
}

std::string fits_heading(const std::string& capacity_text) { return heading("Fits in", capacity_text); }

// A stream has no frame size: the field is empty.
std::string frame_bytes(const calc::CodecFigure& figure) {
    return figure.per_second ? std::string() : std::to_string(figure.bytes);
}

// A codec's fields, the same in a single answer's CSV and in the table's.
const std::vector<std::string> codec_head{"codec", "family", "frame_bytes", "figure", "basis", "source"};
// The order must follow codec_head field by field, since callers append the two lists separately.
// The raster and frame rate serve only the basis; the bytes come from the figure passed in.
std::vector<std::string> codec_fields(std::size_t index, const calc::CodecFigure& figure, calc::Raster raster,
                                      float frame_rate) {
    const calc::Codec& codec = calc::codec_at(index);
    return {codec.name,
            calc::family_name(codec.family),
            frame_bytes(figure),
            calc::codec_figure_word(codec),
            calc::codec_basis(codec, raster, frame_rate),
            codec.source};
}

// What a table of codecs is for: its inputs, as read, in the CSV's columns and above the text's rows.
const std::vector<std::string> table_input_head{"frame_size", "frame_rate",  "sample_rate",
                                                "sample_size", "channels",   "duration"};
std::vector<std::string> table_inputs(const Request& r) {
    // Reuses the heading so that a label and a typed time are handled in one place, then cuts off
    // its fixed opening: "Total for 1 hour" gives "1 hour". The opening here must stay the same as
    // the one in total_heading.
    std::string duration = total_heading(r).substr(std::string("Total for ").size());
    std::string rate = input_text(r.frame_rate);
    // Only a typed rate can lack its unit: "23.5" becomes "23.5 fps", while "25fps" is left alone.
    // The size is tested first because for a text such as "25" the subtraction would wrap around
    // and substr would throw.
    if (r.frame_rate.row < 0 && !(rate.size() >= 3 && calc::is_keyword(rate.substr(rate.size() - 3), "fps")))
        rate += " fps";
    return {input_text(r.frame_size),  rate, input_text(r.sample_rate),
            input_text(r.sample_size), input_text(r.channels),   duration};
}

// The line that keeps an estimate or a maker's rate from passing for an exact figure.
std::string note_line(const Request& r) {
    const std::string note = calc::codec_note(calc::codec_at(r.codec->codec), r.raster, r.frame_rate.value);
    return note.empty() ? note : note + "\n";
}

// Words filled into lines of at most `width` columns.
std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The extra 1 is the space before the word. A word wider than the width is not cut: it
        // gets a line of its own and runs over.
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) lines.emplace_back();
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += word;
        // After the last word this goes one past the end of the text, which ends the loop.
        start = end + 1;
    }
    return lines;
}

// The full width of a help line, the column of option forms included.
constexpr std::size_t help_width = 80;

// The cell of a table's row without a longest time.
std::string no_answer(const Answer& a) { return "no answer: " + a.no_fit; }

// A table row's time that fits, or why it has none: one cell in text, two fields in CSV.
std::string fit_cell(const Answer& a) { return a.fit_seconds ? calc::fit_text(*a.fit_seconds) : no_answer(a); }
// Adds two fields in either case, so a row without a time still lines up with the fits and
// fits_seconds headings; the reason goes into the first and the second stays empty.
void add_fit_fields(std::vector<std::string>& fields, const Answer& a) {
    if (a.fit_seconds)
        fields.insert(fields.end(), {calc::duration_text(*a.fit_seconds), std::to_string(*a.fit_seconds)});
    else
        fields.insert(fields.end(), {no_answer(a), ""});
}

// The plan's lines, after the three and Fits:, in the same style: the title and its colon in 15 columns.
std::string plan_text(const Request& r, const calc::Plan& p) {
    std::string out;
    for (const calc::PlanLine& line : calc::plan_lines(r, p)) {
        std::string title = std::string(line.title) + ":";
        // A title of 4 characters has 5 with its colon and is padded to 15, the column where the
        // values of the three lines above begin. One that reaches 15 or more still gets a single
        // space, so it never touches its value.
        title.resize(std::max<std::size_t>(title.size() + 1, 15), ' ');
        out += title + line.text + "\n";
    }
    return out;
}

// Appends two headings and two fields together, which keeps head and row the same length: the key
// "kept" gives the columns kept and kept_bytes.
void add_amount(std::vector<std::string>& head, std::vector<std::string>& row, const char* key,
                const calc::PlanAmount& a) {
    head.insert(head.end(), {key, std::string(key) + "_bytes"});
    row.insert(row.end(), {calc::figure_text(a), calc::plan_bytes(a)});
}

void add_time(std::vector<std::string>& head, std::vector<std::string>& row, const char* key, const calc::PlanTime& t) {
    head.insert(head.end(), {key, std::string(key) + "_seconds"});
    // A time without a count of seconds still fills both columns, with its wording in the first
    // and nothing in the second.
    if (t.seconds) row.insert(row.end(), {calc::duration_text(*t.seconds), std::to_string(*t.seconds)});
    else row.insert(row.end(), {calc::figure_text(t), ""});
}

// The plan's inputs as read and its figures, each a text and its exact value.
void add_plan_fields(std::vector<std::string>& head, std::vector<std::string>& row, const Request& r,
                     const calc::Plan& p) {
    const calc::PlanInputs& in = r.plan;
    // Each call must pass as many fields as keys. Growing both lists in one step is what allows
    // the optional columns below to be left out without moving the others.
    const auto add = [&](std::initializer_list<std::string> keys, std::initializer_list<std::string> fields) {
        head.insert(head.end(), keys);
        row.insert(row.end(), fields);
    };
    // An input that was not given gets no column at all, so the set of columns depends on the
    // options. A program reading this CSV has to go by the heading names, not by position.
    if (in.cameras) add({"cameras"}, {std::to_string(*in.cameras)});
    if (in.days) add({"days"}, {std::to_string(*in.days)});
    if (in.copies) add({"copies"}, {std::to_string(*in.copies)});
    if (in.card) add({"card", "card_bytes"}, {r.card_text, calc::capacity_decimal(*in.card)});
    if (in.offload) add({"offload", "offload_bytes_per_second"}, {r.offload_text, calc::capacity_decimal(*in.offload)});
    // The one figure here that does not depend on an option being present; the rest appear only
    // when the plan holds them.
    add_amount(head, row, "camera_day", p.camera_day);
    if (p.per_day) add_amount(head, row, "per_day", *p.per_day);
    if (p.shoot) add_amount(head, row, "shoot", *p.shoot);
    if (p.kept) add_amount(head, row, "kept", *p.kept);
    // The time a card holds is written only together with the number of cards, as one group of
    // three columns.
    if (p.cards) {
        add({"cards"}, {calc::figure_text(*p.cards)});
        add_time(head, row, "card_holds", p.card_time);
    }
    if (p.offload_once) add_time(head, row, "offload_once", *p.offload_once);
    if (p.offload_all) add_time(head, row, "offload_every_copy", *p.offload_all);
    if (p.days_fit) add({"days_fit"}, {calc::figure_text(*p.days_fit)});
}

// A table's plan columns: the kept total of every camera, day and copy, and with a card the cards a camera
// fills a day. In text one cell each; in CSV a text and its exact value.
std::vector<std::string> plan_headings(const Request& r) {
    // The number of headings here must equal the number of cells from plan_cells, as
    // result_columns counts the headings to size every row. This one goes by r.planned and the
    // cells by a.plan, so a planned request needs a plan in each of its answers.
    std::vector<std::string> out;
    if (!r.planned) return out;
    out.push_back("Kept");
    if (r.plan.card) out.push_back(heading("Cards of", r.card_text));
    return out;
}
std::vector<std::string> plan_cells(const Request& r, const Answer& a) {
    std::vector<std::string> out;
    if (!a.plan) return out;
    out.push_back(calc::figure_text(a.plan->kept_total));
    // The cards are read without a test: a plan made for a request with a card must hold their
    // count.
    if (r.plan.card) out.push_back(calc::figure_text(*a.plan->cards));
    return out;
}
// The text columns both tables give each row after its name: the video rate, the total, with a capacity
// the time that fits, and with a plan the plan's columns.
std::size_t result_columns(const Request& r) { return (r.capacity ? 3 : 2) + plan_headings(r).size(); }
void add_result_headings(Cells& cells, const Request& r) {
    cells.add("Video rate");
    cells.add_made(total_heading(r));
    if (r.capacity) cells.add_made(fits_heading(r.capacity_text));
    cells.add_made(plan_headings(r));
}
// The two rates are kept as views into the answer, so the answer must outlive the table; the fit
// and plan cells are built here and handed over to it.
void add_result_cells(Cells& cells, const Request& r, const Answer& a) {
    cells.add(a.texts.video_rate);
    cells.add(a.texts.storage_total);
    // Goes by the request and not by the answer: a row whose time does not fit still needs its
    // cell, which then tells why.
    if (r.capacity) cells.add_made(fit_cell(a));
    cells.add_made(plan_cells(r, a));
}
// Above a codec table with a plan, the counts its Kept column is for (1 where not given).
std::string plan_header(const Request& r) {
    // Empty without a plan, so the caller can append it in any case.
    if (!r.planned) return {};
    const calc::PlanInputs& in = r.plan;
    std::string out = "Plan:        cameras " + std::to_string(in.cameras.value_or(1)) + ", days " +
                      std::to_string(in.days.value_or(1)) + ", copies " + std::to_string(in.copies.value_or(1));
    return out + "\n";
}
// The headings for the fields of add_plan_column_fields, in the same order. The cards have one
// column only, as their text is the count itself.
void add_plan_columns(std::vector<std::string>& head, const Request& r) {
    if (!r.planned) return;
    head.insert(head.end(), {"kept", "kept_bytes"});
    if (r.plan.card) head.push_back("cards");
}
void add_plan_column_fields(std::vector<std::string>& fields, const Request& r, const Answer& a) {
    if (!a.plan) return;
    fields.insert(fields.end(), {calc::figure_text(a.plan->kept_total), calc::plan_bytes(a.plan->kept_total)});
    if (r.plan.card) fields.push_back(calc::figure_text(*a.plan->cards));
}

}  // namespace

// Text and CSV are built here, while JSON leaves the switch and is made by calc from the same
// request and answer. In text, the parts that depend on an option follow the three fixed lines; in
// CSV, they are appended as further columns of a single record.
std::string render_answer(const Request& r, const Answer& a) {
    switch (r.format) {
    case Format::text: {
        // Each label is padded to 15 characters, the column plan_text also uses.
        std::string out = "Video rate:    " + a.texts.video_rate + "\nAudio rate:    " + a.texts.audio_rate +
                          "\nStorage total: " + a.texts.storage_total + "\n";
        if (a.fit_seconds) out += "Fits: " + calc::fit_text(*a.fit_seconds) + "\n";
        if (a.plan) out += plan_text(r, *a.plan);
        if (r.codec) out += note_line(r);
        return out;
    }
    case Format::csv: {
        std::vector<std::string> head{"video_rate", "video_rate_value",    "audio_rate",
                                      "audio_rate_value", "storage_total", "storage_total_value"};
        std::vector<std::string> row{a.texts.video_rate,    csv_number(a.quantities.video_rate),
                                     a.texts.audio_rate,    csv_number(a.quantities.audio_rate),
                                     a.texts.storage_total, csv_number(a.quantities.storage_total)};
        // Each optional block extends head and row by the same number of entries and in the same
        // order, since nothing later checks that the two still match.
        if (a.fit_seconds) {
            head.insert(head.end(), {"fits", "fits_seconds"});
            row.insert(row.end(), {calc::duration_text(*a.fit_seconds), std::to_string(*a.fit_seconds)});
        }
        if (r.codec) {
            head.insert(head.end(), codec_head.begin(), codec_head.end());
            const std::vector<std::string> fields = codec_fields(r.codec->codec, r.codec->figure, r.raster, r.frame_rate.value);
            row.insert(row.end(), fields.begin(), fields.end());
        }
        if (a.plan) add_plan_fields(head, row, r, *a.plan);
        return csv_line(head) + csv_line(row);
    }
    case Format::json: break;
    }
    return calc::answer_json(r, a);
}

// One line or record for each row given, in the order given. With no rows, text and CSV still
// print their headings.
std::string render_table(const Request& r, const std::vector<TableRow>& rows) {
    // Taken from the request, so that every row has the same columns even where some answers have
    // no time that fits.
    const bool fit = r.capacity.has_value();
    switch (r.format) {
    case Format::text: {
        // The 1 is the preset's name; with a capacity and a plan with a card, a row has 1 + 5 = 6
        // cells.
        Cells cells(1 + result_columns(r), rows.size());
        cells.add("Preset");
        add_result_headings(cells, r);
        for (const TableRow& row : rows) {
            cells.add(row.preset_label);
            add_result_cells(cells, r, row.answer);
        }
        return cells.aligned_text();
    }
    case Format::csv: {
        std::vector<std::string> head{"preset", "video_rate", "video_rate_value", "storage_total",
                                      "storage_total_value"};
        if (fit) head.insert(head.end(), {"fits", "fits_seconds"});
        add_plan_columns(head, r);
        std::string out = csv_line(head);
        for (const TableRow& row : rows) {
            // The first five fields follow the five fixed headings above; the fit and plan fields
            // must then be added in the order their headings were.
            std::vector<std::string> fields{row.preset_label, row.answer.texts.video_rate,
                                            csv_number(row.answer.quantities.video_rate),
                                            row.answer.texts.storage_total,
                                            csv_number(row.answer.quantities.storage_total)};
            if (fit) add_fit_fields(fields, row.answer);
            add_plan_column_fields(fields, r, row.answer);
            out += csv_line(fields);
        }
        return out;
    }
    case Format::json: break;
    }
    return calc::table_json(r, rows);
}

// Like render_table, but the inputs shared by all rows are shown too: once above the text table,
// and repeated in every CSV record so that each record can be read alone. The text also ends with
// the notes and caveats that apply to the codecs listed.
std::string render_codecs(const Request& r, const std::vector<CodecRow>& rows) {
    const bool fit = r.capacity.has_value();
    const std::vector<std::string> inputs = table_inputs(r);
    switch (r.format) {
    case Format::text: {
        // The audio rate of a row that adds it: where a maker's rate holds the sound, none is added.
        const auto adds_audio = std::find_if(rows.begin(), rows.end(), [](const CodecRow& row) {
            return !calc::codec_covers_sound(calc::codec_at(row.codec));
        });
        // The first row that adds audio speaks for the others, as the audio inputs are the same
        // for the whole request. If no row adds any, or there are no rows, the line ends after the
        // channels.
        const std::string audio = adds_audio == rows.end() ? std::string() : ": " + adds_audio->answer.texts.audio_rate;
        const std::string audio_line = "sample rate " + inputs[2] + ", sample size " + inputs[3] + ", channels " +
                                       inputs[4] + audio;
        // Four lines of two cells each, aligned apart from the table below. The last line break
        // leaves one blank line before that table, with or without a plan line.
        std::string out = aligned({"Frame size:", inputs[0], "Frame rate:", inputs[1], "Audio:", audio_line,
                                   "Duration:", inputs[5]},
                                  2) +
                          plan_header(r) + "\n";
        // The 2 are the codec's name in front of the shared result columns and the figure's word
        // after them.
        Cells cells(2 + result_columns(r), rows.size());
        cells.add("Codec");
        add_result_headings(cells, r);
        cells.add("Figure");
        std::string notes;
        // Each caveat once, after the entries it holds for.
        std::vector<std::pair<std::string, std::vector<std::string>>> caveats;
        for (const CodecRow& row : rows) {
            const calc::Codec& codec = calc::codec_at(row.codec);
            cells.add(codec.name);
            add_result_cells(cells, r, row.answer);
            // Kept as a view like the name, so both must outlive the table.
            cells.add(calc::codec_figure_word(codec));
            // A codec is given either a caveat or a note: one with a caveat skips the note test.
            if (const std::string caveat = calc::codec_caveat(codec, r.raster); !caveat.empty()) {
                // Only the latest group is compared, so codecs share a line when their caveat is
                // the same in rows that follow one another. Three such rows give one entry with
                // three names, which listed() joins below.
                if (caveats.empty() || caveats.back().first != caveat) caveats.push_back({caveat, {}});
                caveats.back().second.emplace_back(codec.name);
            } else if (calc::codec_figure_has_note(codec)) {
                notes += std::string(codec.name) + ": " + calc::codec_basis(codec, r.raster, r.frame_rate.value) + ".\n";
            }
        }
        // The table was filled in the same loop as the notes and caveats, but must be printed
        // before them; each section's title appears only if it has something to show.
        out += cells.aligned_text();
        if (!notes.empty()) out += "\nNotes:\n" + notes;
        if (!caveats.empty()) out += "\nCaveats:\n";
        for (const auto& [caveat, names] : caveats) out += calc::listed(names) + ": " + caveat + ".\n";
        return out;
    }
    case Format::csv: {
        // The record is put together from three parts: the codec's fields, the request's inputs
        // and then the results. The loop below has to append them in this same order.
        std::vector<std::string> head = codec_head;
        head.insert(head.end(), table_input_head.begin(), table_input_head.end());
        head.insert(head.end(), {"video_rate", "video_rate_value", "audio_rate", "audio_rate_value", "storage_total",
                                 "storage_total_value"});
        if (fit) head.insert(head.end(), {"fits", "fits_seconds"});
        add_plan_columns(head, r);
        std::string out = csv_line(head);
        for (const CodecRow& row : rows) {
            std::vector<std::string> fields = codec_fields(row.codec, row.figure, r.raster, r.frame_rate.value);
            fields.insert(fields.end(), inputs.begin(), inputs.end());
            fields.insert(fields.end(), {row.answer.texts.video_rate, csv_number(row.answer.quantities.video_rate),
                                         row.answer.texts.audio_rate, csv_number(row.answer.quantities.audio_rate),
                                         row.answer.texts.storage_total,
                                         csv_number(row.answer.quantities.storage_total)});
            if (fit) add_fit_fields(fields, row.answer);
            add_plan_column_fields(fields, r, row.answer);
            out += csv_line(fields);
        }
        return out;
    }
    case Format::json: break;
    }
    return calc::codecs_table_json(r, rows);
}

// The catalogue: each codec's name on a line of its own, then, indented, its family, where it is
// defined, how its bytes follow, whether exact, its source and other names.
std::string codec_list() {
    std::string out;
    for (std::size_t c = 0; c < calc::codec_count(); ++c) {
        const calc::Codec& codec = calc::codec_at(c);
        // Puts a blank line between two entries, and none before the first or after the last.
        if (!out.empty()) out += '\n';
        out += std::string(codec.name) + "\n";
        out += std::string("  family:     ") + calc::family_name(codec.family) + "\n";
        out += "  defined at: " + calc::codec_defined_at(codec) + "\n";
        out += "  bytes:      " + calc::codec_rule_text(codec) + "\n";
        // The word alone stands when there is no further text, so the line never ends in a colon.
        const std::string figure = calc::codec_figure_text(codec);
        out += std::string("  figure:     ") + calc::codec_figure_word(codec) + (figure.empty() ? "" : ": " + figure) +
               "\n";
        out += std::string("  source:     ") + codec.source + "\n";
        std::string others;
        // The names are gathered first so that an entry without any gets no "also:" line.
        for (const std::string& name : calc::codec_other_names(c))
            others += (others.empty() ? "" : ", ") + calc::quoted(name);
        if (!others.empty()) out += "  also:       " + others + "\n";
    }
    return out;
}

// The catalogue as CSV: one record per entry, its other names joined by "; ".
std::string codec_list_csv() {
    std::string out = csv_line({"name", "other_names", "family", "fourcc", "defined_at", "bytes", "figure",
                                "sound_in_video", "basis", "source"});
    for (std::size_t c = 0; c < calc::codec_count(); ++c) {
        const calc::Codec& codec = calc::codec_at(c);
        std::string others;
        for (const std::string& name : calc::codec_other_names(c)) others += (others.empty() ? "" : "; ") + name;
        // The four character code may be null, which a string cannot be built from, so it is
        // turned into an empty field. The basis is asked for without a raster or rate, because the
        // catalogue belongs to no request.
        out += csv_line({codec.name, others, calc::family_name(codec.family), codec.fourcc ? codec.fourcc : "",
                         calc::codec_defined_at(codec), calc::codec_rule_text(codec), calc::codec_figure_word(codec),
                         calc::codec_covers_sound(codec) ? "yes" : "no", calc::codec_basis(codec), codec.source});
    }
    return out;
}

// The order of the tests decides which message the user sees: first the length, then the codec
// catalogue, then the format, and only then the name of a table. An unknown name together with CSV
// is therefore refused for its format.
std::string render_list(const std::string& table_name, Format format) {
    const std::vector<calc::TableInfo>& tables = calc::all_tables();
    // Comes first so that a refused text is neither compared with the names below nor quoted in a
    // message.
    if (const std::string why = calc::length_refusal(table_name); !why.empty())
        throw Failure{exit_usage, "--list: " + why};
    // The catalogue is handled apart from all_tables(), so its name is also written out at the end
    // of the full list and in the message for an unknown table. Renaming it means changing all
    // three.
    if (calc::is_keyword(table_name, "codecs")) {
        if (format == Format::csv) return codec_list_csv();
        if (format == Format::json) return calc::codec_list_json();
        return codec_list();
    }
    if (format != Format::text)
        throw Failure{exit_usage, "--list: CSV and JSON are for the codec catalogue, --list codecs; the labels of "
                                  "the other tables are text"};
    // No table, an empty one and white space alone list them all: keywords ignore the white space around them.
    if (calc::trimmed(table_name).empty()) {
        std::string out;
        for (const calc::TableInfo& info : tables) {
            if (!out.empty()) out += '\n';
            out += std::string(info.name) + ":\n";
            for (int row = 0; row < info.size; ++row) out += std::string("  ") + info.rows[row].label + "\n";
        }
        out += "\ncodecs:\n";
        for (std::size_t c = 0; c < calc::codec_count(); ++c) out += std::string("  ") + calc::codec_at(c).name + "\n";
        return out;
    }
    std::string names;
    for (const calc::TableInfo& info : tables) {
        // A single table prints its bare labels, without the title and indent of the full list.
        if (calc::is_keyword(table_name, info.name)) {
            std::string out;
            for (int row = 0; row < info.size; ++row) out += std::string(info.rows[row].label) + "\n";
            return out;
        }
        // Collects the names passed over; the loop ends only when none matched, so the message
        // then has them all.
        names += names.empty() ? "" : ", ";
        names += info.name;
    }
    throw Failure{exit_usage, "--list: no table " + calc::quoted(table_name) + "; the tables are " + names + " and codecs"};
}

// The option list is made from known_options(), so a new option appears here by itself, while the
// text before and after it is fixed and has to be kept in step by hand.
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
    // Grows to the widest form plus two spaces, so it is final only after the first loop; that is
    // why the forms are stored and printed in a second one. "  --format FORMAT" has 17 characters
    // and asks for a column of 19.
    std::size_t column = 0;
    for (const KnownOption& entry : known_options()) {
        // The entry's field is tested before its opt, which means nothing for one of calc's
        // inputs. Help is the only option with a short form.
        std::string form = std::string(!entry.field && entry.opt == Opt::help ? "  -h, --" : "  --") + entry.name;
        if (entry.arg == Arg::required) form += std::string(" ") + entry.value_name;
        if (entry.arg == Arg::optional) form += std::string(" [") + entry.value_name + "]";
        column = std::max(column, form.size() + 2);
        forms.push_back(form);
    }
    for (std::size_t i = 0; i < forms.size(); ++i) {
        // Forms and options share the index, as both follow the order of known_options(). The
        // column must stay below help_width, or the unsigned subtraction would wrap to a huge
        // width.
        const std::vector<std::string> lines = wrapped(known_options()[i].help, help_width - column);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            // Lines after the first have an empty lead, so they are indented by the full column
            // and stay under the description.
            const std::string& lead = l == 0 ? forms[i] : std::string();
            out += lead + std::string(column - lead.size(), ' ') + lines[l] + "\n";
        }
    }
    out +=
        "\n"
        "--preset sets the three video inputs; --frame-size, --frame-rate and a\n"
        "compression option override its row for that input, in any order. --codec\n"
        "names a recording format (\"DNxHR HQX\", \"AVC-Intra 100\", \"ProRes 422 HQ\") that\n"
        "writes a known number of bytes per frame at the frame size and rate; ProRes\n"
        "figures are estimates and say so, as the cameras' formats (\"XAVC S 4K 100M\")\n"
        "say what kind of rate their makers give. Where that rate holds the sound, no\n"
        "audio is added and no audio option is taken. --list codecs prints the\n"
        "catalogue, also with --format csv or json. A frame rate may be a ratio, such\n"
        "as 24000/1001.\n"
        "\n"
        "A plan counts the whole shoot from one camera's day (the time): --cameras,\n"
        "--days and --copies multiply it, --card counts the cards a camera fills a day,\n"
        "--offload the time to copy a day, and with --fit the days that fit. Its figures\n"
        "are exact, and follow the three lines (and Fits:).\n"
        "\n"
        "Exit status: 0 on success; 1 when the options are valid but have no answer (a\n"
        "storage total that is not a number, or --fit without a longest time) or the\n"
        "output cannot be written; 2 on a usage error.\n"
        "See brimlo-rate(1) for more.\n";
    return out;
}

// BRIMLO_VERSION has to expand to something that can be appended to a string, such as a quoted
// literal.
std::string version_text() { return std::string("brimlo-rate ") + BRIMLO_VERSION + "\n"; }

}  // namespace cli
