// Answers as JSON documents: the command line's --format json and the web page read the same members.
#pragma once

#include <string>
#include <vector>

#include "calc/reading/request.h"

namespace calc {

// A JSON string: quotes, backslashes and control characters escaped, and any
// byte that is not part of well-formed UTF-8 replaced by U+FFFD, so that the
// document stays valid whatever the user typed.
std::string json_string(const std::string& text);

// The exact decimal value of a double as a JSON number; null for an infinity
// or NaN, which JSON lacks.
std::string json_number(double value);

// The exact decimal of a fraction over a power of ten, as a JSON number: a capacity's bytes.
std::string capacity_decimal(const Capacity& capacity);

// A JSON document written member by member, two spaces per level. A null key
// writes an array element or the top-level value.
class JsonWriter {
public:
    void open(const char* key, char bracket);
    void close(char bracket);
    void raw(const char* key, const std::string& json);
    void string(const char* key, const std::string& text) { raw(key, json_string(text)); }
    void number(const char* key, double value) { raw(key, json_number(value)); }
    std::string finish() const { return out_ + "\n"; }

private:
    void start(const char* key);
    void newline();
    std::string out_;
    int depth_ = 0;
    bool first_ = true;
};

// The member "inputs": each input as it was read, its label and row or the
// free value as typed, and the number behind it; the capacity's text and its
// exact number of bytes ("fit": {"text": "1.5KiB", "bytes": 1536}).
void write_inputs(JsonWriter& json, const Request& request);

// The members "video_rate", "audio_rate", "storage_total" (text and exact
// value) and, with a capacity, "fits" (text and seconds; for a table's row
// without a longest time both null, and "no_answer" says why).
void write_results(JsonWriter& json, const Answer& answer);

// One calculation: {"inputs": ..., "video_rate": ..., ...}.
std::string answer_json(const Request& request, const Answer& answer);

// The preset table: {"inputs": (audio and storage), "rows": [...]}.
std::string table_json(const Request& request, const std::vector<TableRow>& rows);

// A codec's members: "codec" (its name), "family", "frame_bytes" (null for a
// stream, which has "stream_bytes_per_second"), "figure" ("exact" or
// "estimate"), "basis" (its rule, or what the estimate rests on), "source".
void write_codec_members(JsonWriter& json, std::size_t codec, const CodecFigure& figure, Raster raster,
                         float frame_rate);

// The catalogue: {"codecs": [...]}, each entry with its name, other names,
// family, FourCC, where it is defined (in words, and as its limits: rasters,
// scan, frame rates, and format by format each format's raster, scan, frame
// rate and bytes), how its bytes follow, its figure's kind, whether its rate
// covers the sound, the basis and the source.
std::string codec_list_json();

// The codec table: {"inputs": (frame size, raster, frame rate, audio and
// storage), "rows": [{codec members, results}, ...]}.
std::string codecs_table_json(const Request& request, const std::vector<CodecRow>& rows);

}  // namespace calc
