// Writing JSON: valid strings whatever the bytes, exact numbers, and the members of an answer.
#include "calc/writing/json.h"

#include <cstddef>
#include <string_view>

#include "calc/exact/exact_number.h"
#include "calc/reading/codecs.h"
#include "calc/reading/quoting.h"
#include "calc/reading/reading.h"

namespace calc {
namespace {

// Builds the JSON documents as one growing string: a JsonWriter tracks depth and commas, and the
// functions here append members to whichever object is open at the time. The document builders at
// the end open the root, write the shared inputs, then the results or rows, close what they opened
// and take the text from finish(). Brackets are paired by the caller, so a helper that opens an
// object must close it before returning. Numbers go through a double or are passed as ready digits
// to raw(), which inserts its text unchecked.
const char* label_of(const InputReading& reading) { return table_info(reading.table).rows[reading.row].label; }

// An input as it was read: its label and row, or the free value as typed and as stored.
void write_input(JsonWriter& json, const InputReading& reading, bool with_value) {
    json.open(reading.key, '{');
    // A row of 0 or more means a table choice. A negative row means free text, and label_of must
    // not be called then, since it indexes the table with the row unchecked.
    if (reading.row >= 0) {
        json.string("label", label_of(reading));
        json.number("row", reading.row);
    } else {
        json.string("free", reading.free_text);
    }
    if (with_value) json.number("value", static_cast<double>(reading.value));
    json.close('}');
}

// A capacity's exact number of bytes, numerator / 10^k, as a JSON number: "64000000000", "0.5".

const char* compression_form_name(CompressionForm form) {
    // There is no default case: label, and any value outside the enum, ends at the return after
    // the switch.
    switch (form) {
    case CompressionForm::bytes_per_pixel: return "bytes-per-pixel";
    case CompressionForm::stream_rate: return "stream-rate";
    case CompressionForm::codec: return "codec";
    case CompressionForm::label: break;
    }
    return "label";
}

// Writes only the inputs that were given: the optional in r.plan decides, while the text as typed
// comes from the matching field of the request itself.
void write_plan_inputs(JsonWriter& json, const Request& r) {
    json.open("plan", '{');
    const PlanInputs& in = r.plan;
    const auto count = [&json](const char* key, const std::string& text, std::uint32_t value) {
        json.open(key, '{');
        json.string("text", text);
        json.raw("value", std::to_string(value));
        json.close('}');
    };
    if (in.cameras) count("cameras", r.cameras_text, *in.cameras);
    if (in.days) count("days", r.days_text, *in.days);
    if (in.copies) count("copies", r.copies_text, *in.copies);
    if (in.card) {
        json.open("card", '{');
        json.string("text", r.card_text);
        // raw() takes the digits as they are, so a large or fractional capacity keeps its exact
        // value instead of being rounded to a double.
        json.raw("bytes", capacity_decimal(*in.card));
        json.close('}');
    }
    if (in.offload) {
        json.open("offload", '{');
        json.string("text", r.offload_text);
        json.raw("bytes_per_second", capacity_decimal(*in.offload));
        json.close('}');
    }
    json.close('}');
}

// The inputs that do not depend on the picture, shared by the single answer and both tables. It
// opens no object of its own, so the caller must have "inputs" open.
void write_audio_and_storage(JsonWriter& json, const Request& r) {
    write_input(json, r.sample_rate, true);
    write_input(json, r.sample_size, true);
    write_input(json, r.channels, true);
    // Written by hand rather than with write_input because the number is named "seconds" and comes
    // from r.seconds, not from the reading's own value.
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
    if (r.capacity) {
        // "fit" holds the capacity asked about; the duration that fits it is the separate result
        // "fits", from write_fit.
        json.open("fit", '{');
        json.string("text", r.capacity_text);
        json.raw("bytes", capacity_decimal(*r.capacity));
        json.close('}');
    }
    if (r.planned) write_plan_inputs(json, r);
}

// A figure: {"text", VALUE}, both null with "no_answer" when it has no value (`why` not empty).
void write_figure(JsonWriter& json, const char* key, const char* value_key, const std::string& why,
                  const std::string& text, const std::string& value) {
    json.open(key, '{');
    // raw() writes a bare null here; string() would quote it into the text "null".
    json.raw("text", why.empty() ? json_string(text) : "null");
    json.raw(value_key, why.empty() ? value : "null");
    if (!why.empty()) json.string("no_answer", why);
    json.close('}');
}

// plan_bytes is called only when there is no reason for a missing answer; otherwise an empty
// string is passed, which write_figure replaces with null.
void write_amount(JsonWriter& json, const char* key, const PlanAmount& a) {
    write_figure(json, key, "bytes", a.why, a.text, a.why.empty() ? plan_bytes(a) : std::string());
}

// The presence of seconds decides, so a reason left beside a valid time is dropped. A time without
// seconds must carry a reason, because write_figure tells the two cases apart by that text alone.
void write_time(JsonWriter& json, const char* key, const PlanTime& t) {
    write_figure(json, key, "seconds", t.seconds ? std::string() : t.why, t.seconds ? duration_text(*t.seconds) : "",
                 t.seconds ? std::to_string(*t.seconds) : "");
}

// Unlike the other figures a count is a bare member, not an object, so its reason goes into a
// sibling: "cards": null is followed by "cards_no_answer". The count is already a string of digits
// and is written unquoted.
void write_count(JsonWriter& json, const char* key, const PlanCount& c) {
    if (c.why.empty()) {
        json.raw(key, c.count);
    } else {
        json.raw(key, "null");
        json.string(std::string(key).append("_no_answer").c_str(), c.why);
    }
}

// The daily amount of one camera and the kept total are written unconditionally; an optional
// figure that is unset leaves its key out altogether, which differs from a figure that is null
// with a reason.
void write_plan(JsonWriter& json, const Plan& p) {
    json.open("plan", '{');
    write_amount(json, "camera_day", p.camera_day);
    if (p.per_day) write_amount(json, "per_day", *p.per_day);
    if (p.shoot) write_amount(json, "shoot", *p.shoot);
    if (p.kept) write_amount(json, "kept", *p.kept);
    write_amount(json, "kept_total", p.kept_total);
    if (p.cards) {
        write_count(json, "cards", *p.cards);
        // card_time is not optional, so the presence of cards stands for both members.
        write_time(json, "card_holds", p.card_time);
    }
    if (p.offload_once) write_time(json, "offload_once", *p.offload_once);
    if (p.offload_all) write_time(json, "offload_every_copy", *p.offload_all);
    if (p.days_fit) write_count(json, "days_fit", *p.days_fit);
    json.close('}');
}

void write_quantity(JsonWriter& json, const char* key, const std::string& text, float value) {
    json.open(key, '{');
    json.string("text", text);
    json.number("value", static_cast<double>(value));
    json.close('}');
}

// Three outcomes: a time that fits, nulls with the reason, or no "fits" member at all when there
// is neither a time nor a reason.
void write_fit(JsonWriter& json, const Answer& a) {
    if (a.fit_seconds) {
        json.open("fits", '{');
        json.string("text", duration_text(*a.fit_seconds));
        json.raw("seconds", std::to_string(*a.fit_seconds));
        json.close('}');
    } else if (!a.no_fit.empty()) {
        json.open("fits", '{');
        json.raw("text", "null");
        json.raw("seconds", "null");
        json.string("no_answer", a.no_fit);
        json.close('}');
    }
}

}  // namespace

// Relies on the denominator being a power of ten: its digit count less one is the number of
// decimal places. For 1500/1000, places starts at 3, two trailing zeros go, and "15" with one
// place becomes "1.5".
std::string capacity_decimal(const Capacity& capacity) {
    std::string digits = capacity.numerator.to_decimal();
    std::size_t places = capacity.denominator.to_decimal().size() - 1;
    // Zeros are dropped only while decimal places remain, so a whole number such as 64000000000
    // over 1 keeps its own.
    while (places > 0 && digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        --places;
    }
    if (places == 0) return digits;
    // Pads so that a digit stands before the point, as JSON requires: 5/100 has digits "5" and 2
    // places, becomes "005", then "0.05".
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    return digits.insert(digits.size() - places, ".");
}

// Adds its members to the object already open, so a codec can sit inside "compression" or directly
// in a table row. The index must be a valid catalogue position, as codec_at receives it unchanged.
void write_codec_members(JsonWriter& json, std::size_t index, const CodecFigure& figure, Raster raster,
                         float frame_rate) {
    const Codec& codec = codec_at(index);
    json.string("codec", codec.name);
    json.string("family", family_name(codec.family));
    if (figure.per_second) {
        // A stream has no fixed size per frame; the key stays, as null, so that readers find
        // "frame_bytes" in both cases.
        json.raw("frame_bytes", "null");
        json.raw("stream_bytes_per_second", std::to_string(figure.bytes));
    } else {
        json.raw("frame_bytes", std::to_string(figure.bytes));
    }
    json.string("figure", codec_figure_word(codec));
    json.string("basis", codec_basis(codec, raster, frame_rate));
    json.string("source", codec.source);
}

std::string json_string(const std::string& text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        // The unsigned cast matters: where char is signed, bytes from 0x80 up would be negative
        // and pass the ASCII test below.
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
        // Well-formed sequences are copied whole and unescaped. A length of 0 replaces just one
        // byte and resumes at the next, so valid text after a bad byte survives.
        const std::size_t length = utf8_length(std::string_view(text).substr(i));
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

// The digits are those of the stored value, not of the label: the float 23.976, widened to double,
// begins 23.97599983. An empty result from exact_decimal is what becomes null.
std::string json_number(double value) {
    const std::string digits = exact_decimal(value);
    return digits.empty() ? "null" : digits;
}

// The new level starts with first_ set, so its first member gets no comma. The bracket is not
// remembered; close() must be given the matching one.
void JsonWriter::open(const char* key, char bracket) {
    start(key);
    out_ += bracket;
    first_ = true;
    ++depth_;
}

void JsonWriter::close(char bracket) {
    // Depth drops before the line break so that the closing bracket aligns with the line that
    // opened it. An empty container has first_ still set and stays on one line, as [] or {}.
    --depth_;
    if (!first_) newline();
    out_ += bracket;
    // The container just closed is itself a member of its parent, so the next sibling needs a
    // comma.
    first_ = false;
}

void JsonWriter::raw(const char* key, const std::string& json) {
    start(key);
    out_ += json;
}

// Runs before each value and places the separator in front of it, so no trailing comma can appear.
// At depth 0 nothing precedes the value, which keeps the root on the first line.
void JsonWriter::start(const char* key) {
    if (depth_ > 0) {
        if (!first_) out_ += ',';
        newline();
    }
    first_ = false;
    if (key != nullptr) out_ += json_string(key) + ": ";
}

void JsonWriter::newline() {
    out_ += '\n';
    // depth_ must not be negative here: the cast would turn it into an enormous count. An extra
    // close() would cause that.
    out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
}

void write_inputs(JsonWriter& json, const Request& r) {
    json.open("inputs", '{');
    // The preset's number is a packed selection code rather than a quantity, so it is left out.
    write_input(json, r.preset, false);
    write_input(json, r.frame_size, true);
    write_input(json, r.frame_rate, true);
    // A codec replaces the label and row of a table compression with its own members, but "value"
    // is present in both shapes.
    if (r.codec) {
        json.open("compression", '{');
        json.string("free", r.compression.free_text);
        write_codec_members(json, r.codec->codec, r.codec->figure, r.raster, r.frame_rate.value);
        json.string("raster", raster_text(r.raster));
        json.number("value", static_cast<double>(r.compression.value));
        json.close('}');
    } else {
        write_input(json, r.compression, true);
    }
    json.string("compression_form", compression_form_name(r.compression_form));
    write_audio_and_storage(json, r);
    json.close('}');
}

// Adds to the object already open, unlike write_inputs, which opens its own; this lets a table row
// put results beside its preset or codec.
void write_results(JsonWriter& json, const Answer& a) {
    write_quantity(json, "video_rate", a.texts.video_rate, a.quantities.video_rate);
    write_quantity(json, "audio_rate", a.texts.audio_rate, a.quantities.audio_rate);
    write_quantity(json, "storage_total", a.texts.storage_total, a.quantities.storage_total);
    write_fit(json, a);
    if (a.plan) write_plan(json, *a.plan);
}

std::string answer_json(const Request& request, const Answer& answer) {
    JsonWriter json;
    json.open(nullptr, '{');
    write_inputs(json, request);
    write_results(json, answer);
    json.close('}');
    return json.finish();
}

std::string table_json(const Request& request, const std::vector<TableRow>& rows) {
    JsonWriter json;
    json.open(nullptr, '{');
    json.open("inputs", '{');
    // Only the sound and storage inputs are shared here; the picture settings vary with the preset
    // of the row.
    write_audio_and_storage(json, request);
    json.close('}');
    json.open("rows", '[');
    for (const TableRow& row : rows) {
        json.open(nullptr, '{');
        json.open("preset", '{');
        json.string("label", row.preset_label);
        json.number("row", row.preset_row);
        json.close('}');
        // The audio rate is the same in every row; it is kept so that each row stands alone.
        write_results(json, row.answer);
        json.close('}');
    }
    json.close(']');
    json.close('}');
    return json.finish();
}

std::string codecs_table_json(const Request& request, const std::vector<CodecRow>& rows) {
    JsonWriter json;
    json.open(nullptr, '{');
    json.open("inputs", '{');
    // Frame size, raster and frame rate are common to these rows, so they stand once in the inputs
    // and are passed again to write_codec_members for the basis text.
    write_input(json, request.frame_size, true);
    json.string("raster", raster_text(request.raster));
    write_input(json, request.frame_rate, true);
    write_audio_and_storage(json, request);
    json.close('}');
    json.open("rows", '[');
    for (const CodecRow& row : rows) {
        json.open(nullptr, '{');
        write_codec_members(json, row.codec, row.figure, request.raster, request.frame_rate.value);
        write_results(json, row.answer);
        json.close('}');
    }
    json.close(']');
    json.close('}');
    return json.finish();
}

std::string codec_list_json() {
    JsonWriter json;
    json.open(nullptr, '{');
    json.open("codecs", '[');
    for (std::size_t c = 0; c < codec_count(); ++c) {
        const Codec& codec = codec_at(c);
        const CodecLimits limits = codec_limits(codec);
        json.open(nullptr, '{');
        json.string("name", codec.name);
        json.open("other_names", '[');
        // A null key makes these plain array elements; with no other names the array is written as
        // [].
        for (const std::string& name : codec_other_names(c)) json.string(nullptr, name);
        json.close(']');
        json.string("family", family_name(codec.family));
        // The pointer is tested first because building a std::string from a null pointer is
        // undefined behaviour; the same holds for the scan below.
        json.raw("fourcc", codec.fourcc != nullptr ? json_string(codec.fourcc) : "null");
        json.string("defined_at", codec_defined_at(codec));
        json.string("least_raster", raster_text(limits.least));
        json.string("largest_raster", raster_text(limits.largest));
        json.open("rasters", '[');
        for (const Raster r : limits.rasters) json.string(nullptr, raster_text(r));
        json.close(']');
        // The writer has no boolean method, so true and false go through raw() as bare words.
        json.raw("even_width", limits.even_width ? "true" : "false");
        json.raw("scan", limits.scan != nullptr ? json_string(limits.scan) : "null");
        json.raw("any_frame_rate", limits.any_frame_rate ? "true" : "false");
        json.raw("field_rates_refused", limits.field_rates_refused ? "true" : "false");
        json.open("frame_rates", '[');
        for (const std::string& rate : limits.frame_rates) json.string(nullptr, rate);
        json.close(']');
        // A highest rate above 0 marks that a range exists; otherwise both bounds are null rather
        // than a misleading 0.
        if (limits.most_frame_rate > 0) {
            json.number("least_frame_rate", static_cast<double>(limits.least_frame_rate));
            json.number("most_frame_rate", static_cast<double>(limits.most_frame_rate));
        } else {
            json.raw("least_frame_rate", "null");
            json.raw("most_frame_rate", "null");
        }
        json.open("formats", '[');
        // Only a codec whose rule is FormatRows lists formats. The array is opened before the test
        // and closed after it, so other codecs get an empty one.
        if (const auto* rows = std::get_if<FormatRows>(&codec.rule))
            for (std::size_t f = 0; f < codec_format_count(); ++f) {
                const CodecFormat& format = codec_format_at(f);
                // The formats of different sets share one list, so it is scanned in full and
                // filtered by the set this codec names.
                if (format.set != rows->set) continue;
                json.open(nullptr, '{');
                json.string("raster", raster_text({format.width, format.height}));
                json.string("scan", format.scan);
                json.string("frame_rate", format.frame_rate_text);
                json.number("frame_bytes", static_cast<double>(format.bytes));
                json.close('}');
            }
        json.close(']');
        json.string("bytes", codec_rule_text(codec));
        json.string("figure", codec_figure_word(codec));
        json.raw("sound_in_video", codec_covers_sound(codec) ? "true" : "false");
        json.string("basis", codec_basis(codec));
        json.string("source", codec.source);
        json.close('}');
    }
    json.close(']');
    json.close('}');
    return json.finish();
}

}  // namespace calc
