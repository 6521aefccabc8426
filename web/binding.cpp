// The page's one link to calc: the texts of its fields in; the readings, results and messages out as JSON.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/codecs.h"
#include "calc/reading/codecs.h"
#include "calc/reading/quoting.h"
#include "calc/reading/reading.h"
#include "calc/reading/request.h"
#include "calc/writing/json.h"

namespace {

// What the page has given since it last cleared, and the last document handed out,
// which lives until the next call. The page's texts are read as the command line
// reads them, in words that name the page's fields.
calc::RequestTexts given = [] {
    calc::RequestTexts texts;
    texts.multiplier_reading = calc::MultiplierReading::whole_number;
    texts.wording = calc::Wording::page;
    return texts;
}();
std::string document;

using Messages = std::vector<std::pair<std::string, std::string>>;

void add_message(Messages& messages, std::optional<calc::Field> field, const std::string& message) {
    const std::string key = field ? calc::field_name(*field) : "";
    for (const auto& m : messages)
        if (m.first == key) return;
    messages.emplace_back(key, message);
}

void forget(calc::RequestTexts& texts, calc::Field field) { texts.texts[static_cast<std::size_t>(field)].reset(); }

// The whole request, or, when it does not read, each field's own message, the
// message of what only the combination breaks, and the reading of the rest.
calc::Answered<calc::Request> read_all(Messages& messages) {
    calc::RequestTexts texts = given;
    calc::Answered<calc::Request> read = calc::read_request(texts);
    if (read.value) return read;
    const calc::RequestError whole = read.error;
    for (std::size_t i = 0; i < calc::field_count; ++i) {
        const auto field = static_cast<calc::Field>(i);
        if (!texts.given(field)) continue;
        calc::RequestTexts one;
        one.multiplier_reading = texts.multiplier_reading;
        one.wording = texts.wording;
        one.set(field, texts.text(field));
        // A codec is defined at a frame size and rate: it is read with the video fields that read.
        if (field == calc::Field::codec)
            for (const calc::Field video : {calc::Field::preset, calc::Field::frame_size, calc::Field::frame_rate})
                if (texts.given(video)) one.set(video, texts.text(video));
        const calc::Answered<calc::Request> alone = calc::read_request(one);
        if (!alone.value) {
            // The field at fault is left out: a codec's frame size beyond every raster, or other than its
            // mode's, leaves the codec standing, as brimlo-rate without that frame size has it.
            const calc::Field at = alone.error.field.value_or(field);
            add_message(messages, at, alone.error.message);
            forget(texts, at);
        }
    }
    add_message(messages, whole.field, whole.message);
    for (read = calc::read_request(texts); !read.value; read = calc::read_request(texts)) {
        if (!read.error.field) return calc::read_request(calc::RequestTexts{});
        forget(texts, *read.error.field);
    }
    return read;
}

// The results and the inputs each depends on: a message about one of them leaves the result without a value,
// and the others stand. The time that fits counts bytes whatever the display units.
using F = calc::Field;
const std::vector<F> video_inputs = {F::preset,         F::frame_size,  F::frame_rate, F::compression,
                                     F::bytes_per_pixel, F::stream_rate, F::codec};
const std::vector<F> audio_inputs = {F::sample_rate, F::sample_size, F::channels};
enum class Result { video_rate, audio_rate, storage_total, fits };
constexpr const char* result_names[] = {"video_rate", "audio_rate", "storage_total", "fits"};

bool depends_on(Result result, F field) {
    const auto among = [field](const std::vector<F>& fields) {
        for (F f : fields)
            if (f == field) return true;
        return false;
    };
    switch (result) {
    case Result::video_rate: return among(video_inputs) || field == F::units;
    case Result::audio_rate: return among(audio_inputs) || field == F::units;
    case Result::storage_total:
        return among(video_inputs) || among(audio_inputs) || among({F::units, F::time, F::duration, F::multiplier});
    case Result::fits: return among(video_inputs) || among(audio_inputs) || among({F::multiplier, F::fit});
    }
    return true;
}

std::string answer_document() {
    Messages messages;
    calc::Answered<calc::Request> read = read_all(messages);
    calc::Request& request = *read.value;

    // A capacity without a longest time leaves the three results standing, a total without
    // a value the two rates. The message goes to the multiplier when its value is the cause.
    const bool multiplier_at_fault = !(request.multiplier > 0) || !std::isfinite(request.multiplier);
    calc::Answered<calc::Answer> a = calc::answer(request);
    std::string only_fits;  // the key of a message that leaves only the time that fits without a value
    if (!a.value) {
        const std::optional<F> at = multiplier_at_fault ? F::multiplier : a.error.field;
        add_message(messages, at, a.error.message);
        if (a.error.field == F::fit) only_fits = calc::field_name(*at);
        calc::Request without = request;
        without.capacity.reset();
        if (a.error.field != F::fit) {
            // The rates, for a total that stays without a value: one second, once.
            without.multiplier = 1;
            without.time.row = -1;
            without.seconds = 1;
        }
        a = calc::answer(without);
    }

    const auto blocks = [&only_fits](const std::string& key, Result result) {
        if (key == only_fits) return result == Result::fits;
        const std::optional<F> field = calc::field_named(key);
        return !field || depends_on(result, *field);
    };

    calc::JsonWriter json;
    json.open(nullptr, '{');
    calc::write_inputs(json, request);
    json.number("units_row", static_cast<double>(static_cast<int>(request.units)));
    // Each result with a value, and each without one with the fields whose messages say why
    // ("" for a message about no one field); the time that fits only with a capacity.
    std::optional<std::string> values[4];
    if (a.value) {
        values[0] = a.value->texts.video_rate;
        values[1] = a.value->texts.audio_rate;
        values[2] = a.value->texts.storage_total;
        if (a.value->fit_seconds) values[3] = calc::fit_text(*a.value->fit_seconds);
    }
    std::optional<std::string> note;
    json.open("results", '{');
    for (int r = 0; r < 4; ++r) {
        bool stands = values[r].has_value();
        for (const auto& m : messages)
            if (blocks(m.first, static_cast<Result>(r))) stands = false;
        if (stands) json.string(result_names[r], *values[r]);
        // An estimate's or a maker's rate's note, or a caveat of the sources for an exact figure at this raster.
        if (stands && static_cast<Result>(r) == Result::video_rate && request.codec) {
            const std::string text =
                calc::codec_note(calc::codec_at(request.codec->codec), request.raster, request.frame_rate.value);
            if (!text.empty()) note = text;
        }
    }
    json.close('}');
    if (note) json.string("video_note", *note);
    // The plan's lines, where one camera's day has a value: its key and its text, as brimlo-rate prints them.
    bool day_stands = a.value && a.value->plan;
    for (const auto& m : messages)
        if (blocks(m.first, Result::storage_total)) day_stands = false;
    if (day_stands) {
        json.open("plan", '{');
        for (const calc::PlanLine& line : calc::plan_lines(request, *a.value->plan)) json.string(line.key, line.text);
        json.close('}');
    }
    json.open("missing", '{');
    for (int r = 0; r < 4; ++r) {
        if (static_cast<Result>(r) == Result::fits && !given.given(F::fit)) continue;
        std::vector<std::string> why;
        for (const auto& m : messages)
            if (blocks(m.first, static_cast<Result>(r))) why.push_back(m.first);
        if (why.empty() && values[r]) continue;
        json.open(result_names[r], '[');
        for (const auto& key : why) json.string(nullptr, key);
        json.close(']');
    }
    json.close('}');
    // The entry a codec's name names, also where it is not defined at the picture: the choice shows it.
    if (given.given(F::codec)) {
        const calc::Reading<std::size_t> named = calc::read_codec(given.text(F::codec));
        if (named.value) json.string("codec_entry", calc::codec_at(*named.value).name);
    }
    json.open("messages", '{');
    for (const auto& [field, message] : messages) json.string(field.c_str(), message);
    json.close('}');
    json.close('}');
    return json.finish();
}

std::string tables_document() {
    calc::JsonWriter json;
    json.open(nullptr, '{');
    json.open("fields", '[');
    for (std::size_t i = 0; i < calc::field_count; ++i) json.string(nullptr, calc::field_name(static_cast<calc::Field>(i)));
    json.close(']');
    json.open("tables", '{');
    for (const calc::TableInfo& table : calc::all_tables()) {
        json.open(table.name, '[');
        for (int row = 0; row < table.size; ++row) json.string(nullptr, table.rows[row].label);
        json.close(']');
    }
    json.close('}');
    json.open("codecs", '[');
    for (std::size_t c = 0; c < calc::codec_count(); ++c) json.string(nullptr, calc::codec_at(c).name);
    json.close(']');
    json.close('}');
    return json.finish();
}

}  // namespace

extern "C" {

// {"fields": [every field's name], "tables": {"preset": [labels in row order], ...},
//  "codecs": [the codec catalogue's names]}.
EMSCRIPTEN_KEEPALIVE const char* brimlo_tables() {
    document = tables_document();
    return document.c_str();
}

// Forgets every field given.
EMSCRIPTEN_KEEPALIVE void brimlo_clear() {
    for (std::size_t i = 0; i < calc::field_count; ++i) forget(given, static_cast<calc::Field>(i));
}

// Gives one field its text, `length` bytes, any bytes at all; 0 when the name is no field.
EMSCRIPTEN_KEEPALIVE int brimlo_give(const char* name, std::size_t name_length, const char* text, std::size_t length) {
    const std::optional<calc::Field> field = calc::field_named(std::string_view(name, name_length));
    if (!field) return 0;
    given.set(*field, std::string(text, length));
    return 1;
}

// The answer to the fields given: {"inputs": ..., "units_row": n, "results": {"video_rate": text, ...,
// "fits": text}, "missing": {result: [field, ...]}, "video_note": the note beside the video rate of a codec whose
// rate is an estimate or a maker's, or whose figure has a caveat at its raster, with the video rate,
// "plan": {"per_day": text, ...} with a plan whose day has a value, "messages": {field: message}}.
EMSCRIPTEN_KEEPALIVE const char* brimlo_answer() {
    document = answer_document();
    return document.c_str();
}

// A text in a message, as calc's messages quote it: `length` bytes in, printable UTF-8 out.
EMSCRIPTEN_KEEPALIVE const char* brimlo_quoted(const char* text, std::size_t length) {
    document = calc::quoted(std::string_view(text, length));
    return document.c_str();
}

// A paste into the multiplier: {"text": what the field then holds} or {"message": why it is refused}.
EMSCRIPTEN_KEEPALIVE const char* brimlo_paste(const char* text, std::size_t length) {
    const calc::Reading<std::string> paste = calc::read_multiplier_paste(std::string_view(text, length));
    calc::JsonWriter json;
    json.open(nullptr, '{');
    if (paste.value)
        json.string("text", *paste.value);
    else
        json.string("message", paste.error);
    json.close('}');
    document = json.finish();
    return document.c_str();
}

// A text as a field shows it: each character that calc's messages escape (controls, line breaks, NUL,
// default-ignorables, direction controls, spaces other than U+0020, bytes that are no UTF-8) written as
// they write it, \xNN; the quote and the backslash as themselves; the blanks at either end left out,
// since every field's reading ignores them; nothing else cut.
EMSCRIPTEN_KEEPALIVE const char* brimlo_field_text(const char* text, std::size_t length) {
    std::string_view bytes(text, length);
    while (!bytes.empty() && bytes.front() == ' ') bytes.remove_prefix(1);
    while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
    document.clear();
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = calc::utf8_length(bytes.substr(i));
        const std::string_view character = bytes.substr(i, n == 0 ? 1 : n);
        if (character == "\"" || character == "\\") {
            document += character;
        } else {
            // One character quoted: itself between the quotes, or its escapes.
            const std::string quoted = calc::quoted(character);
            document.append(quoted, 1, quoted.size() - 2);
        }
        i += character.size();
    }
    return document.c_str();
}

}  // extern "C"
