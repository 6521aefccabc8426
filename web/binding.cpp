// The page's one link to calc: the texts of its fields in; the readings, results and messages out as JSON.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/codecs.h"
#include "calc/multiplier.h"
#include "calc/presets.h"
#include "calc/reading/reading.h"
#include "calc/reading/request.h"
#include "calc/writing/json.h"

namespace {

// What the page has given since it last cleared, and the last document handed out,
// which lives until the next call. The multiplier is read as the window reads it.
calc::RequestTexts given;
std::optional<std::string> multiplier_text;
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
        one.set(field, texts.text(field));
        // A codec is defined at a frame size and rate: it is read with the video fields that read.
        if (field == calc::Field::codec)
            for (const calc::Field video : {calc::Field::preset, calc::Field::frame_size, calc::Field::frame_rate})
                if (texts.given(video)) one.set(video, texts.text(video));
        const calc::Answered<calc::Request> alone = calc::read_request(one);
        if (!alone.value) {
            add_message(messages, alone.error.field.value_or(field), alone.error.message);
            forget(texts, field);
        }
    }
    add_message(messages, whole.field, whole.message);
    for (read = calc::read_request(texts); !read.value; read = calc::read_request(texts)) {
        if (!read.error.field) return calc::read_request(calc::RequestTexts{});
        forget(texts, *read.error.field);
    }
    return read;
}

std::string answer_document() {
    Messages messages;
    calc::Answered<calc::Request> read = read_all(messages);
    const bool readable = messages.empty();
    calc::Request& request = *read.value;
    request.multiplier_text = multiplier_text ? *multiplier_text : calc::initial_selection.multiplier;
    request.multiplier = calc::read_multiplier(request.multiplier_text);

    std::optional<calc::Answer> answer;
    if (readable) {
        calc::Answered<calc::Answer> a = calc::answer(request);
        if (!a.value && a.error.field == calc::Field::fit) {
            // The three results stand without the time that fits.
            add_message(messages, a.error.field, a.error.message);
            calc::Request without = request;
            without.capacity.reset();
            a = calc::answer(without);
        }
        if (a.value)
            answer = std::move(*a.value);
        else
            add_message(messages, a.error.field, a.error.message);
    }

    calc::JsonWriter json;
    json.open(nullptr, '{');
    calc::write_inputs(json, request);
    json.number("units_row", static_cast<double>(static_cast<int>(request.units)));
    if (answer) {
        calc::write_results(json, *answer);
        if (answer->fit_seconds) json.string("fit_text", calc::fit_text(*answer->fit_seconds));
        if (request.codec && !calc::codec_at(request.codec->codec).exact)
            json.string("video_estimate", calc::codec_estimate_note(calc::codec_at(request.codec->codec)));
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
    given = calc::RequestTexts{};
    multiplier_text.reset();
}

// Gives one field its text; 0 when the name is no field.
EMSCRIPTEN_KEEPALIVE int brimlo_give(const char* name, const char* text) {
    const std::optional<calc::Field> field = calc::field_named(name);
    if (!field) return 0;
    if (*field == calc::Field::multiplier)
        multiplier_text = text;
    else
        given.set(*field, text);
    return 1;
}

// The answer to the fields given: {"inputs": ..., "units_row": n, the results
// when everything reads ("video_rate": {"text", "value"}, ..., "fit_text", and
// "video_estimate" for a codec whose rate is an estimate), "messages": {field: message}}.
EMSCRIPTEN_KEEPALIVE const char* brimlo_answer() {
    document = answer_document();
    return document.c_str();
}

}  // extern "C"
