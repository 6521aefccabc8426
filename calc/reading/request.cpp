// Reading a request's texts with the readers of each input, and asking the computation for its answer.
#include "calc/reading/request.h"

#include <cmath>
#include <memory>
#include <utility>

#include "calc/exact/exact_number.h"
#include "calc/exact/ieee.h"
#include "calc/multiplier.h"
#include "calc/presets.h"
#include "calc/reading/codecs.h"
#include "calc/reading/quoting.h"
#include "calc/tables.h"

namespace calc {
namespace {

// This table holds what is known of a field: its option name, the placeholder and help text, the
// page's title, how its value is given and, for the units, the keywords. field_row uses the enum
// value as the index, so a row's position matters as much as its contents. With an initialiser
// left out, the array would end in a value-initialised row, whose field has the value 0 and so
// fails the order check.
constexpr std::array<FieldRow, field_count> field_table{{
    {Field::preset, "preset", "LABEL", "video preset: sets frame size, frame rate and compression", "Presets",
     FieldForm::label, nullptr},
    {Field::frame_size, "frame-size", "LABEL|WxH", "frame size, or width x height in pixels", "Frame Size",
     FieldForm::label, nullptr},
    {Field::frame_rate, "frame-rate", "LABEL|FPS", "frame rate, or frames per second", "Frame Rate",
     FieldForm::label, nullptr},
    {Field::compression, "compression", "LABEL", "compression", "Compression", FieldForm::label, nullptr},
    {Field::bytes_per_pixel, "bytes-per-pixel", "X", "compression as bytes per pixel", "Bytes per pixel",
     FieldForm::free, nullptr},
    {Field::stream_rate, "stream-rate", "RATE", "compression as a whole stream's rate (150Mbit/s, 18.75MB/s)",
     "Stream rate", FieldForm::free, nullptr},
    {Field::codec, "codec", "NAME",
     "compression as a recording codec by name, at the frame size and rate (see --list codecs)", "Codec",
     FieldForm::codec, nullptr},
    {Field::sample_rate, "sample-rate", "LABEL|HZ", "audio sample rate (48, 44100, 192kHz)", "Sample Rate",
     FieldForm::label, nullptr},
    {Field::sample_size, "sample-size", "LABEL|BITS", "audio sample size in bits, 1 to 64", "Bits/Sample",
     FieldForm::label, nullptr},
    {Field::channels, "channels", "LABEL|N", "audio channels, 0 to 1024", "Channels", FieldForm::label, nullptr},
    {Field::time, "time", "LABEL", "recording time (\"1 hour\", \"1 day\")", "Time", FieldForm::label, nullptr},
    {Field::duration, "duration", "D", "recording time: 90m, 1h30m, 5400s, 2d, 1.5h", "Duration", FieldForm::free,
     nullptr},
    {Field::multiplier, "multiplier", "X", "storage multiplier (default 1)", "Multiplier", FieldForm::free, nullptr},
    {Field::units, "units", "UNITS", "decimal (default), binary or bits", "Display Units", FieldForm::keyword,
     "decimal binary bits"},
    {Field::fit, "fit", "CAPACITY", "longest time that fits: 64GB, 1.5TiB, 500000000000", "Capacity",
     FieldForm::free, nullptr},
    {Field::cameras, "cameras", "N", "plan: cameras that each record the time a day, 1 to 1000", "Cameras",
     FieldForm::free, nullptr},
    {Field::days, "days", "N", "plan: shoot days, 1 to 10000", "Days", FieldForm::free, nullptr},
    {Field::copies, "copies", "N", "plan: copies of everything kept on drives, 1 to 100", "Copies", FieldForm::free,
     nullptr},
    {Field::card, "card", "CAPACITY", "plan: one card's capacity; the cards a camera fills a day", "Card",
     FieldForm::free, nullptr},
    {Field::offload, "offload", "RATE", "plan: the speed a day's footage is copied at (800MB/s, 6.4Gbit/s)",
     "Offload", FieldForm::free, nullptr},
}};

// This runs at compile time only. It compares each row's field with the row's index, the same cast
// in reverse that field_row makes, so swapping two rows stops the build instead of mixing up their
// names.
constexpr bool in_field_order() {
    for (std::size_t i = 0; i < field_count; ++i)
        if (field_table[i].field != static_cast<Field>(i)) return false;
    return true;
}
static_assert(in_field_order(), "one row per field, in the order of Field");

// The result is the command line's spelling even when the request is worded for a page, for
// example "--fit" for Field::fit.
std::string option_name(Field field) { return field_title(field, Wording::command_line); }

// The kind `unreadable` marks trouble with the texts as given, while `no_answer` marks texts that
// were read but whose numbers lead to no result. The field is empty when no single field is at
// fault, as for --codecs without --table.
RequestError unreadable(std::optional<Field> field, std::string message) {
    return {RequestError::Kind::unreadable, field, std::move(message)};
}

// At most one of these fields; the error names the first two given.
std::optional<RequestError> at_most_one(const RequestTexts& texts, const std::vector<Field>& fields) {
    // The fields come back in the order of Field, not in the order of the list or of typing. With
    // a compression and a codec both given, `first` is the compression and `second` the codec, and
    // the error is attached to the codec.
    const std::vector<Field> given = texts.given_among(fields);
    if (given.size() <= 1) return std::nullopt;
    const std::string first = field_title(given[0], texts.wording);
    const std::string second = field_title(given[1], texts.wording);
    if (texts.wording == Wording::page)
        return unreadable(given[1], first + " and " + second + " cannot be given together: give one of them");
    return unreadable(given[1], "options " + first + " and " + second + " cannot be given together");
}

// A row of -1 stands for a free value: no table row is read, the value stays 0, and the caller
// fills in the value it has. The range check is what lets -1 through without indexing the table.
InputReading row_reading(const char* key, Table table, int row) {
    InputReading reading;
    reading.key = key;
    reading.table = table;
    reading.row = row;
    const TableInfo& info = table_info(table);
    reading.value = row >= 0 && row < info.size ? info.rows[row].value : 0.0f;
    return reading;
}

// The default row unless the field is given; then a label or a free value, as
// read_input reads it. The error's phrase names the input and the text.
std::optional<RequestError> read_field(const RequestTexts& texts, Field field, Input input, const char* key,
                                       Table table, int default_row, InputReading& out) {
    // The default reading is stored before anything can return, so a field that was left out still
    // has its key, table, row and value. After a failed reading `out` holds this default too, and
    // the caller is expected to stop on the error.
    out = row_reading(key, table, default_row);
    if (!texts.given(field)) return std::nullopt;
    const Reading<Choice> read = read_input(input, texts.text(field));
    if (!read.value) return unreadable(field, read.error);
    // The reading is built afresh from the row found. A label needs no more than that; a free
    // value arrives with row -1, so its text and number are added below. "25" as a frame rate
    // matches the label "25 fps" and keeps no free text, while "1920x1080" becomes free text if no
    // label matches it.
    out = row_reading(key, table, read.value->row);
    out.given = true;
    if (read.value->row < 0) {
        out.free_text = texts.text(field);
        out.value = read.value->value;
    }
    return std::nullopt;
}

std::optional<RequestError> read_units(const RequestTexts& texts, Request& r) {
    // The list is used in both directions: from a typed keyword to its unit, and at the end from
    // the unit found to the name that is reported.
    static constexpr struct {
        const char* name;
        Units units;
    } words[] = {{"decimal", Units::decimal_bytes}, {"binary", Units::binary_bytes}, {"bits", Units::bits}};
    // The defaults are set before the check for a given text, so a request without units leaves
    // here complete.
    r.units = Units::decimal_bytes;
    r.units_name = "decimal";
    if (!texts.given(Field::units)) return std::nullopt;
    const std::string& text = texts.text(Field::units);
    // The length is checked before any comparison, so a text over longest_value gets the phrase
    // about its length and is never matched against keywords or labels.
    if (const std::string why = length_refusal(text); !why.empty()) return unreadable(Field::units, "--units: " + why);
    std::optional<Units> units;
    for (const auto& word : words)
        if (is_keyword(text, word.name)) units = word.units;
    if (!units) {
        // The labels of the window's hidden choice work too: "Binary Bytes".
        const LabelMatch match = match_label(Table::units, text);
        // Only a single matching row counts. An ambiguous match leaves `units` empty, just as no
        // match does, and both end in the message below.
        if (match.kind == LabelMatch::Kind::row) units = units_from_row(match.row);
    }
    if (!units)
        return unreadable(Field::units, field_title(Field::units, texts.wording) + ": " + quoted(text) +
                                            " is none of decimal, binary or bits");
    r.units = *units;
    // The name is looked up from the unit, not copied from the text, so a label or a keyword in
    // another case still yields one of the three plain names.
    for (const auto& word : words)
        if (word.units == *units) r.units_name = word.name;
    return std::nullopt;
}

// The video rows the window opens with: its initial preset applied.
VideoRows initial_video_rows() { return apply_preset({0, 0, 0}, initial_selection.preset); }

// The numbers behind the readings: the rows' table values, then each free value in place of its row's.
Inputs inputs_for(const Request& r, const InputReading& frame_size, const InputReading& frame_rate,
                  const InputReading& compression, bool whole_stream_free, bool sound_in_video = false) {
    // Rows of -1 go into the selection as they are. Their numbers from inputs_of are placeholders,
    // and each one is replaced below by the free value, so a new input that allows free values
    // needs its own line here.
    const Selection selection{frame_size.row,    frame_rate.row, compression.row, r.sample_rate.row,
                              r.sample_size.row, r.channels.row, r.time.row};
    Inputs inputs = inputs_of(selection);
    if (frame_size.row < 0) inputs.pixels = frame_size.value;
    if (frame_rate.row < 0) inputs.frame_rate = frame_rate.value;
    // The whole-stream flag is set only together with a free compression value. For a table row
    // the flag stays as inputs_of left it, and the argument has no effect.
    if (compression.row < 0) {
        inputs.compression = compression.value;
        inputs.whole_stream = whole_stream_free;
    }
    if (r.sample_rate.row < 0) inputs.sample_rate = r.sample_rate.value;
    if (r.sample_size.row < 0) inputs.sample_bytes = r.sample_size.value;
    if (r.channels.row < 0) inputs.channels = r.channels.value;
    // This has to follow the line for free channels. In a table of codecs the request may carry a
    // free count such as 6, and setting 0 any earlier would let that count come back and add the
    // sound a second time.
    if (sound_in_video) inputs.channels = 0;  // the codec's rate holds it: counted once
    // A typed duration is kept in r.seconds; r.time.value stays 0 for it, as row_reading left it
    // for row -1.
    if (r.time.row < 0) inputs.seconds = r.seconds;
    return inputs;
}

// A multiplier text whose number is more than 0 but too small for a float.
bool stored_as_zero(const Request& r) {
    // Only a stored 0 can have lost its number, so other multipliers leave at once. "1e-60" is 0
    // as a float but not as a decimal, which gives true; "0.0" is zero both ways, which gives
    // false.
    if (r.multiplier != 0.0f) return false;
    const std::string_view text = trimmed(r.multiplier_text);
    // A leading plus is removed before the scan, so "+1e-60" is judged just as "1e-60" is.
    const std::string_view body = !text.empty() && text.front() == '+' ? text.substr(1) : text;
    return !scan_decimal(body, true).value.is_zero();
}

// Which factors of (audio + video) x seconds x multiplier make a total that is
// not a number: a zero times an infinity, at the first step that meets one.
RequestError not_a_number(const Quantities& q, double seconds, float multiplier) {
    const auto error = [](Field field, const char* cause) {
        return RequestError{RequestError::Kind::no_answer, field,
                            std::string("the storage total has no value: ") + cause + " is not a number"};
    };
    // The tests below follow the steps of the total in order and rely on this one: once both rates
    // are numbers, a later NaN has to come from the step where it first shows up.
    if (std::isnan(q.video_rate) || std::isnan(q.audio_rate)) return error(Field::multiplier, "a rate that");
    const double rate = ieee::add(static_cast<double>(q.audio_rate), static_cast<double>(q.video_rate));
    // The sum is multiplied by the seconds first and the multiplier is left for last. The order
    // matters for the cause that is named: the same three factors multiplied in another order
    // could overflow or reach 0 at a different step.
    const double product = ieee::multiply(rate, seconds);
    if (std::isnan(product)) return error(Field::duration, "an infinite rate times a zero duration");
    // The product so far is a number, so with an infinite multiplier the total can fail only if
    // that product is 0. Three cases give that: no seconds, no rate, or both above 0 with a
    // product too small for a double, such as 1e-30 times 1e-300.
    if (std::isinf(multiplier)) {
        if (seconds == 0) return error(Field::multiplier, "a zero duration times an infinite multiplier");
        if (rate == 0)
            return error(Field::multiplier, "a zero rate (video and audio together) times an infinite multiplier");
        return error(Field::multiplier, "a rate times a duration that is 0 as a double, times an infinite multiplier");
    }
    // With a finite multiplier the total can fail only as infinity times 0. Either the rate was
    // infinite already, or a finite rate times the seconds went past the largest double, which is
    // the case left for the last line.
    if (std::isinf(rate)) return error(Field::multiplier, "an infinite rate times a zero multiplier");
    return error(Field::multiplier, "a rate times a duration beyond the double range, times a zero multiplier");
}

// The plan of one camera's day, its rates counted in bytes as for a capacity.
Plan plan_for(const Request& request, const Inputs& inputs, const Quantities& bytes) {
    // `bytes` holds rates counted in bytes, while request.units is passed on separately. Passing
    // rates counted in the display units here would make the plan's amounts wrong for a request in
    // bits.
    Plan plan = make_plan(bytes.video_rate, bytes.audio_rate, inputs.seconds, request.multiplier, request.units,
                          request.plan, request.capacity);
    if (request.plan.card) {
        const Reading<std::uint64_t> fit =
            fit_seconds(bytes.video_rate, bytes.audio_rate, request.multiplier, *request.plan.card);
        // Both the time and the phrase are kept, so a card without a time does not fail the whole
        // plan; plan_lines prints the phrase in its place.
        plan.card_time = {fit.value, fit.error};
        // A time of 0 seconds is a value and has a reason as well. plan_lines depends on that
        // pair: it prints `why` when the seconds are set but 0.
        if (fit.value && *fit.value == 0) plan.card_time.why = "a card holds less than one second of the recording";
    }
    return plan;
}

// The answer for these inputs. A capacity without a longest time is the
// answer's error, or with `fit_in_row` (a row of the table whose multiplier
// allows a time) the answer's no_fit.
Answered<Answer> answer_for(const Request& request, const Inputs& inputs, bool fit_in_row,
                            bool sound_in_video = false) {
    // The answer is created first and filled in place. Each path that sets an error therefore has
    // to reset the value, since callers tell success from failure by whether a value is there.
    Answered<Answer> out;
    Answer& a = out.value.emplace();
    a.quantities = compute_quantities(inputs, request.units, request.multiplier);
    // Only NaN stops the answer here. Infinite rates and totals go on to be shown as texts, and
    // the check comes before result_texts so that no text is made from a NaN.
    if (std::isnan(a.quantities.video_rate) || std::isnan(a.quantities.audio_rate) ||
        std::isnan(a.quantities.storage_total)) {
        out.error = not_a_number(a.quantities, inputs.seconds, request.multiplier);
        out.value.reset();
        return out;
    }
    a.texts = result_texts(a.quantities, request.units);
    // inputs_for has set the channels to 0 for such a codec, so the computed audio text would show
    // a rate of nothing; a fixed text takes its place.
    if (sound_in_video) a.texts.audio_rate = sound_in_video_text;
    // Capacities and plans are bytes: the rates as counted in decimal bytes, whatever the display units.
    const Quantities bytes = request.units == Units::decimal_bytes || !(request.capacity || request.planned)
                                 ? a.quantities
                                 : compute_quantities(inputs, Units::decimal_bytes, request.multiplier);
    if (request.capacity) {
        const Reading<std::uint64_t> fit =
            fit_seconds(bytes.video_rate, bytes.audio_rate, request.multiplier, *request.capacity);
        if (fit.value) {
            a.fit_seconds = *fit.value;
        } else if (fit_in_row) {
            // In a table only the longest time is missing: the row keeps its rates and total, and
            // the other rows are still answered.
            a.no_fit = fit.error;
        } else {
            // For a text such as "1e-60" the phrase explains where the 0 comes from, because the
            // user typed a number above 0. A multiplier typed as 0 keeps the phrase from
            // fit_seconds.
            const std::string why = stored_as_zero(request) ? "the multiplier " + quoted(request.multiplier_text) +
                                                                  " is stored as 0, the float nearest to it (the "
                                                                  "smallest above 0 is about 1.4e-45)"
                                                            : fit.error;
            // Named as the option, or as the page's result.
            const std::string fits = request.wording == Wording::page ? "Fits" : option_name(Field::fit);
            out.error = {RequestError::Kind::no_answer, Field::fit, fits + ": " + why};
            out.value.reset();
            return out;
        }
    }
    // The plan is made last, once a capacity without a time has already returned as an error. In a
    // table this runs for each row, with that row's own rates.
    if (request.planned) a.plan = std::make_unique<const Plan>(plan_for(request, inputs, bytes));
    return out;
}

// A multiplier that allows no time (0, negative, infinite) leaves every row of a
// table without one: that is the table's error, and no row's.
bool allows_a_time(float multiplier) { return std::isfinite(multiplier) && multiplier > 0; }

// The frame rate as a message names it, one way for rows and free values: its number and "fps".
std::string rate_words(const InputReading& frame_rate) {
    // The view points into the table's label or into the reading's free text, so it is valid only
    // as long as the reading passed in; the return value is a copy.
    std::string_view number = frame_rate.row >= 0 ? table_info(Table::frame_rate).rows[frame_rate.row].label
                                                  : trimmed(frame_rate.free_text);
    // The length test guards the subtraction: for a shorter text such as "25" the unsigned size
    // minus 3 would wrap round to a huge position.
    if (number.size() >= 3) {
        const std::string_view unit = number.substr(number.size() - 3);
        // Case does not count and spaces before the unit are trimmed, so "25fps", "25 FPS" and
        // "25" all come out as "25 fps", without the unit appearing twice.
        if (is_keyword(unit, "fps")) number = trimmed(number.substr(0, number.size() - 3));
    }
    // A free frame rate that was read holds only digits, a point, an exponent, a slash and spaces.
    return std::string(number) + " fps";
}

// Why a codec is not defined at the request's raster and frame rate: only what is wrong, and what
// would be accepted.
std::string codec_refusal_text(const Codec& codec, const Request& r, float lookup_rate) {
    // The refusal is worked out from the same raster and lookup rate that found the codec
    // undefined. A different rate here could name a cause that does not fit the figure.
    const CodecRefusal why = codec_refusal(codec, r.raster, lookup_rate);
    const std::string name = "codec " + quoted(codec.name);
    const std::string rate = rate_words(r.frame_rate);
    const std::string raster = raster_text(r.raster);
    const std::string everywhere = "; it is defined at " + codec_defined_at(codec);
    if (why.field_rate)
        return name + " is interlaced and defined in frames a second: it records " + why.frames_text + " frames (" +
               why.fields_text + " fields) a second, and " + rate + " is its field rate; give " +
               field_title(Field::frame_rate, r.wording) + " " + why.frames_text;
    // A codec defined per frame-rate family takes each NTSC rate in more than its row's spelling.
    const std::string spellings = why.ntsc_rates
                                      ? "; an NTSC rate may also be given as its ratio, such as 24000/1001, or as a "
                                        "longer decimal of it, such as 23.976023976"
                                      : "";
    // The order of these tests is part of the result. When both are wrong, testing the rate or the
    // raster alone first would name just one, and the user would correct it only to be refused
    // again.
    if (why.raster && why.rate)
        return name + " is defined neither at " + raster + " nor at " + rate + everywhere + spellings;
    if (why.rate) return name + " is not defined at " + rate + everywhere + spellings;
    if (why.raster) {
        std::string out = name + " is not defined at " + raster;
        // `thin` is a second raster that the codec uses for pictures of the size asked for. When
        // it is set, the message can name the exact frame size to give.
        if (why.thin)
            out += "; it codes " + raster + " pictures at " + raster_text(*why.thin) + ": give " +
                   field_title(Field::frame_size, r.wording) + " " + raster_text(*why.thin);
        return out + everywhere;
    }
    // This point is reached when the raster and the rate are each accepted somewhere but not
    // together, so the message lists the rates that go with this raster.
    return name + " is not defined at " + raster + " at " + rate + "; at " + raster + " it is defined at " +
           why.rates_at_raster + spellings;
}

// With a codec or a table of codecs: the raster of the frame size, and the codec named, which must
// be defined at that raster and frame rate. The codec stands in for the compression: its text as
// typed and its video rate, a whole stream's bytes per second.
std::optional<RequestError> read_codec_input(const RequestTexts& texts, Request& r) {
    std::optional<Raster> raster = raster_of(r.frame_size.row, r.frame_size.free_text);
    if (!raster)
        return unreadable(Field::frame_size, "frame size " + quoted(r.frame_size.free_text) + ": beyond " +
                                                 raster_text({largest_codec_side, largest_codec_side}) +
                                                 ", the largest raster a codec of the catalogue writes");
    // The raster is stored before the return below, because answer_codecs looks up every codec's
    // figure with it.
    r.raster = *raster;
    if (r.codecs) return std::nullopt;
    const Reading<std::size_t> named = read_codec(texts.text(Field::codec));
    if (!named.value) return unreadable(Field::codec, named.error);
    const Codec& codec = codec_at(*named.value);
    // A camera mode records one raster, which its name sets as a preset does.
    const Raster mode = codec_mode_raster(codec);
    // A width of 0 marks a codec without a raster of its own, which takes the request's. Otherwise
    // both sides must agree with the request's raster.
    if (mode.width != 0 && (mode.width != raster->width || mode.height != raster->height)) {
        // A frame size the user typed is never replaced: the conflict is reported. Without one,
        // the size came from the preset, and the mode's raster takes its place below.
        if (r.frame_size.given)
            return unreadable(Field::frame_size, "codec " + quoted(codec.name) + " records " + raster_text(mode) +
                                                     ", not " + raster_text(*raster) + ": give that frame size or " +
                                                     "none, or name a codec that takes any raster");
        // The raster is read through read_field as if it had been typed, so it ends up as a table
        // row if a label matches it and as a free W x H otherwise. It also marks the frame size as
        // given.
        RequestTexts mode_texts;
        mode_texts.set(Field::frame_size, raster_text(mode));
        if (auto e = read_field(mode_texts, Field::frame_size, Input::frame_size, "frame_size", Table::frame_size, 0,
                                r.frame_size))
            return e;
        // Both copies have to change: the local raster feeds codec_figure, while r.raster is what
        // the refusal text and the request go on using.
        r.raster = mode;
        raster = mode;
    }
    // The lookup rate decides only which figure of the codec applies. The video rate further down
    // is computed from the stored frame rate value instead, so the two must not be exchanged.
    const float lookup = codec_lookup_rate(r.frame_rate.row, r.frame_rate.free_text, r.frame_rate.value);
    const CodecFigure figure = codec_figure(codec, *raster, lookup);
    if (!figure.defined) return unreadable(Field::codec, codec_refusal_text(codec, r, lookup));
    r.codec = CodecReading{*named.value, figure};
    // A row of -1 makes inputs_for take the value set here, and the form `codec` makes answer
    // treat it as the rate of a whole stream, not as bytes per pixel.
    r.compression = row_reading("compression", Table::compression, -1);
    r.compression.given = true;
    r.compression.free_text = texts.text(Field::codec);
    r.compression.value = codec_video_rate(figure, r.frame_rate.value);
    r.compression_form = CompressionForm::codec;
    return std::nullopt;
}

// The plan's inputs: counts in their ranges, a card as a capacity, an offload as a rate.
std::optional<RequestError> read_plan(const RequestTexts& texts, Request& r) {
    // Each entry names where its count and its text are stored through pointers to members, so one
    // loop reads all three. Another count needs only an entry here, with its range and its two
    // members.
    static constexpr struct {
        Field field;
        const char* what;
        std::uint32_t most;
        std::optional<std::uint32_t> PlanInputs::*count;
        std::string Request::*text;
    } counts[] = {{Field::cameras, "cameras", most_cameras, &PlanInputs::cameras, &Request::cameras_text},
                  {Field::days, "days", most_days, &PlanInputs::days, &Request::days_text},
                  {Field::copies, "copies", most_copies, &PlanInputs::copies, &Request::copies_text}};
    for (const auto& c : counts) {
        if (!texts.given(c.field)) continue;
        const Reading<std::uint32_t> read = read_count(texts.text(c.field), c.what, c.most);
        if (!read.value) return unreadable(c.field, read.error);
        // The member c.count is taken first and then applied to r.plan, so this writes cameras,
        // days or copies according to the entry.
        r.plan.*c.count = *read.value;
        r.*c.text = texts.text(c.field);
        r.planned = true;
    }
    if (texts.given(Field::card)) {
        // A bare number would be bytes: for a card that is a slip ("64" for 64GB), so the unit is asked for.
        const std::string_view typed = trimmed(texts.text(Field::card));
        // A text that ends in a digit has no unit, so "64" is refused here and "64GB" goes on. A
        // text over longest_value is let through on purpose, so that read_capacity refuses it with
        // the phrase about its length.
        if (!typed.empty() && is_digit(typed.back()) && texts.text(Field::card).size() <= longest_value)
            return unreadable(Field::card, "card " + quoted(texts.text(Field::card)) +
                                               ": give its unit, such as 64GB, 1TB or 512GiB (a bare number "
                                               "would be bytes: write B for that)");
        Reading<Capacity> card = read_capacity(texts.text(Field::card), "card");
        if (!card.value) return unreadable(Field::card, card.error);
        r.plan.card = std::move(*card.value);
        r.card_text = texts.text(Field::card);
        r.planned = true;
    }
    if (texts.given(Field::offload)) {
        Reading<Capacity> speed = read_exact_rate(texts.text(Field::offload), "offload");
        if (!speed.value) return unreadable(Field::offload, speed.error);
        r.plan.offload = std::move(*speed.value);
        r.offload_text = texts.text(Field::offload);
        // Any one of the plan's inputs is enough to set `planned`, which makes answer_for build a
        // plan; a capacity to fit does not set it.
        r.planned = true;
    }
    return std::nullopt;
}

}  // namespace

const std::array<FieldRow, field_count>& field_rows() { return field_table; }

// There is no range check: the argument has to be one of the enumerators, and the order check on
// the table makes the cast give the right row.
const FieldRow& field_row(Field field) { return field_table[static_cast<std::size_t>(field)]; }

const char* field_name(Field field) { return field_row(field).name; }

// One field is named in two ways: "Frame Size" on a page and "--frame-size" on a command line.
// Messages that may reach either should take their name from here.
std::string field_title(Field field, Wording wording) {
    if (wording == Wording::page) return field_row(field).page_title;
    return "--" + std::string(field_name(field));
}

// The name must be exact, in lower case and without the dashes: "frame-size" is found, while
// "--frame-size" and "Frame-Size" are not.
std::optional<Field> field_named(std::string_view name) {
    for (const FieldRow& row : field_table)
        if (name == row.name) return row.field;
    return std::nullopt;
}

// The outer loop runs over Field, so the result follows that order whatever order the caller
// lists. Callers report the first element, which keeps the field they blame the same for the same
// set of inputs.
std::vector<Field> RequestTexts::given_among(const std::vector<Field>& fields) const {
    std::vector<Field> found;
    for (std::size_t i = 0; i < field_count; ++i)
        for (Field field : fields)
            if (field == static_cast<Field>(i) && given(field)) found.push_back(field);
    return found;
}

// The texts are read in a fixed order and the first failure ends the reading. Conflicts between
// inputs come first, before any value is read, so two inputs that exclude each other are reported
// even if one of them is also malformed. Later steps use earlier ones: the preset gives the video
// defaults, and a codec needs the frame size and rate.
Answered<Request> read_request(const RequestTexts& texts) {
    Answered<Request> out;
    // The lambda returns a copy of `out`, whose value is still empty because it is set only at the
    // very end. A failed request therefore never carries a half-read one.
    auto fail = [&out](RequestError error) {
        out.error = std::move(error);
        return out;
    };
    if (auto e = at_most_one(texts, {Field::compression, Field::bytes_per_pixel, Field::stream_rate, Field::codec}))
        return fail(*e);
    if (auto e = at_most_one(texts, {Field::time, Field::duration})) return fail(*e);
    if (texts.codecs && !texts.table)
        return fail(unreadable(std::nullopt, "option --codecs is given only with --table"));
    // A plain table takes its video inputs from the presets, so a given one could have no effect
    // and is refused. Audio inputs, units, multiplier, capacity and plan still apply to its rows.
    if (texts.table && !texts.codecs) {
        const std::vector<Field> given =
            texts.given_among({Field::preset, Field::frame_size, Field::frame_rate, Field::compression,
                               Field::bytes_per_pixel, Field::stream_rate, Field::codec, Field::time,
                               Field::duration});
        if (!given.empty())
            return fail(unreadable(given[0], "option " + option_name(given[0]) +
                                                 " cannot be given with --table, which has a row for every "
                                                 "preset and one hour"));
    }
    // A table of codecs replaces just the compression. The preset, frame size, frame rate and time
    // stay allowed, since they decide which codecs are listed and what they store.
    if (texts.table && texts.codecs) {
        const std::vector<Field> given =
            texts.given_among({Field::compression, Field::bytes_per_pixel, Field::stream_rate, Field::codec});
        if (!given.empty())
            return fail(unreadable(given[0], "option " + option_name(given[0]) +
                                                 " cannot be given with --table --codecs, which has a row for "
                                                 "every codec defined at the frame size and rate"));
    }

    Request r;
    r.table = texts.table;
    r.wording = texts.wording;
    r.codecs = texts.codecs;
    if (auto e = read_units(texts, r)) return fail(*e);
    // The text is kept along with the number, because a message may have to quote it when the
    // float has become 0. The default goes through the same reader as a typed text.
    r.multiplier_text = texts.given(Field::multiplier) ? texts.text(Field::multiplier) : initial_selection.multiplier;
    // `whole_number` means that the whole text must be one number, not that it must be an integer:
    // "2.5" passes and "2x" is refused. The other branch has no error path and takes whatever
    // float read_multiplier gives.
    if (texts.multiplier_reading == MultiplierReading::whole_number) {
        const Reading<float> multiplier = read_whole_multiplier(r.multiplier_text, texts.wording);
        if (!multiplier.value) return fail(unreadable(Field::multiplier, multiplier.error));
        r.multiplier = *multiplier.value;
    } else {
        r.multiplier = read_multiplier(r.multiplier_text);
    }

    // The preset sets the three video rows; any video input given overrides its row, and the
    // preset then reads "(Custom)", whatever the order of the inputs.
    if (auto e = read_field(texts, Field::preset, Input::preset, "preset", Table::preset, initial_selection.preset,
                            r.preset))
        return fail(*e);
    const VideoRows video = apply_preset(initial_video_rows(), r.preset.row);
    if (auto e = read_field(texts, Field::frame_size, Input::frame_size, "frame_size", Table::frame_size,
                            video.frame_size, r.frame_size))
        return fail(*e);
    if (auto e = read_field(texts, Field::frame_rate, Input::frame_rate, "frame_rate", Table::frame_rate,
                            video.frame_rate, r.frame_rate))
        return fail(*e);
    // All three forms fill the one compression reading. The label stands last because it is also
    // the fallback: it is never skipped, so with none given it stores the preset's row.
    static constexpr struct {
        Field field;
        Input input;
        CompressionForm form;
    } compression_forms[] = {{Field::bytes_per_pixel, Input::bytes_per_pixel, CompressionForm::bytes_per_pixel},
                             {Field::stream_rate, Input::stream_rate, CompressionForm::stream_rate},
                             {Field::compression, Input::compression, CompressionForm::label}};
    for (const auto& form : compression_forms) {
        if (!texts.given(form.field) && form.form != CompressionForm::label) continue;
        if (auto e = read_field(texts, form.field, form.input, "compression", Table::compression, video.compression,
                                r.compression))
            return fail(*e);
        r.compression_form = form.form;
        // Without this the loop would go on to the label form, which would overwrite a free value
        // with the preset's row. With a stream rate given, the first form is skipped, the second
        // is read and the loop ends.
        break;
    }
    // This follows the frame size and frame rate because it looks the codec up by both, and it
    // replaces the compression row stored by the loop above.
    if (texts.given(Field::codec) || r.codecs) {
        if (auto e = read_codec_input(texts, r)) return fail(*e);
    }
    // The test has to come after the codec, which marks the compression as given and may set the
    // frame size as well; any earlier, the preset would keep its name although its compression was
    // replaced.
    if (r.frame_size.given || r.frame_rate.given || r.compression.given) {
        // row_reading builds a new reading, so whether the user gave a preset is saved first and
        // put back.
        const bool given = r.preset.given;
        r.preset = row_reading("preset", Table::preset, custom_preset_row);
        r.preset.given = given;
    }

    const InitialSelection& initial = initial_selection;
    if (auto e = read_field(texts, Field::sample_rate, Input::sample_rate, "sample_rate", Table::sample_rate,
                            initial.sample_rate, r.sample_rate))
        return fail(*e);
    if (auto e = read_field(texts, Field::sample_size, Input::sample_size, "sample_size", Table::bits_per_sample,
                            initial.bits_per_sample, r.sample_size))
        return fail(*e);
    if (auto e = read_field(texts, Field::channels, Input::channels, "channels", Table::channels, initial.channels,
                            r.channels))
        return fail(*e);
    // The sound settings are refused only if they were typed; their defaults stay in the request,
    // and inputs_for sets the channels to 0 for such a codec. In a table of codecs r.codec is
    // empty, so the settings are accepted there and serve the codecs without sound.
    if (r.codec && codec_covers_sound(codec_at(r.codec->codec))) {
        const std::vector<Field> audio = texts.given_among({Field::sample_rate, Field::sample_size, Field::channels});
        if (!audio.empty())
            return fail(unreadable(audio[0], field_title(audio[0], texts.wording) + " cannot be given with codec " +
                                                 quoted(codec_at(r.codec->codec).name) +
                                                 ": its maker's rate is picture and sound together, so the sound "
                                                 "is in the video rate"));
    }
    if (texts.given(Field::duration)) {
        const Reading<double> duration = read_duration(texts.text(Field::duration));
        if (!duration.value) return fail(unreadable(Field::duration, duration.error));
        // A duration is stored as a free time: row -1 and the typed text in the reading, the
        // number in r.seconds. Time and duration cannot both be given, so no label is lost here.
        r.time = row_reading("time", Table::time, -1);
        r.time.given = true;
        r.time.free_text = texts.text(Field::duration);
        r.seconds = *duration.value;
    } else {
        if (auto e = read_field(texts, Field::time, Input::time, "time", Table::time, initial.time, r.time))
            return fail(*e);
        r.seconds = r.time.value;
    }

    if (texts.given(Field::fit)) {
        const Reading<Capacity> capacity = read_capacity(texts.text(Field::fit));
        if (!capacity.value) return fail(unreadable(Field::fit, capacity.error));
        r.capacity = *capacity.value;
        r.capacity_text = texts.text(Field::fit);
    }
    if (auto e = read_plan(texts, r)) return fail(*e);
    out.value = std::move(r);
    return out;
}

// Each word of the typed text is added after exactly one space: "Kept in" with "  2   TB " gives
// "Kept in 2 TB". `space` starts as true to part the first word from `out`, and trailing white
// space adds nothing. Bytes are copied without escaping, so this is for texts a reader has already
// accepted, not for raw input.
std::string with_typed(std::string out, const std::string& typed) {
    bool space = true;
    for (const char c : typed) {
        if (is_space(c)) {
            space = true;
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// An empty `why` is the sign that the text holds a figure; otherwise the reason is shown in its
// place.
std::string figure_text(const PlanAmount& a) { return a.why.empty() ? a.text : "no answer: " + a.why; }
std::string figure_text(const PlanCount& c) { return c.why.empty() ? c.count : "no answer: " + c.why; }
// A time is judged by its seconds and not by `why`, so 0 seconds still reads as a time, "0 s (0
// s)".
std::string figure_text(const PlanTime& t) { return t.seconds ? fit_text(*t.seconds) : "no answer: " + t.why; }

namespace {

// The text begins with its own space, so callers add it straight after "for" or "in": 1 gives " 1
// camera" and 3 gives " 3 cameras".
std::string counted(std::uint32_t n, const char* one, const char* many) {
    return " " + std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// The lines come in a fixed order, and a figure the plan does not hold adds no line. The counts
// are dereferenced without a test, so the plan has to be one made from this same request: a figure
// per day needs the cameras, the shoot needs the days and the copies kept need their count.
std::vector<PlanLine> plan_lines(const Request& r, const Plan& p) {
    std::vector<PlanLine> lines;
    const PlanInputs& in = r.plan;
    if (p.per_day) lines.push_back({"per_day", "Per day", figure_text(*p.per_day) + " for" + counted(*in.cameras, "camera", "cameras")});
    if (p.shoot) lines.push_back({"shoot", "Shoot", figure_text(*p.shoot) + " for" + counted(*in.days, "day", "days")});
    if (p.kept) lines.push_back({"kept", "Kept", figure_text(*p.kept) + " in" + counted(*in.copies, "copy", "copies")});
    if (p.cards) {
        std::string text = figure_text(*p.cards);
        // The card's text is added only to a real count. With a reason instead, "of 64GB a camera
        // a day" would be attached to the words that say there is no answer.
        if (p.cards->why.empty()) text = with_typed(text + " of", r.card_text) + " a camera a day";
        const PlanTime& holds = p.card_time;
        // The time of one card has three outcomes: a time above 0, a 0 explained by its reason,
        // and no time at all. It is appended even when the number of cards itself has no answer.
        if (holds.seconds && *holds.seconds > 0) text += "; one holds " + fit_text(*holds.seconds);
        else if (holds.seconds) text += "; " + holds.why;  // less than one second
        else text += "; the time one holds: no answer: " + holds.why;
        lines.push_back({"cards", "Cards", text});
    }
    if (p.offload_once) {
        std::string text = figure_text(*p.offload_once) + " a day";
        // The time for all copies is shown only as an addition to the time for one, so it never
        // makes a line by itself.
        if (p.offload_all) text += "; " + figure_text(*p.offload_all) + " for" + counted(*in.copies, "copy", "copies");
        lines.push_back({"offload", "Offload", text});
    }
    if (p.days_fit) {
        std::string text = figure_text(*p.days_fit);
        if (p.days_fit->why.empty()) text = with_typed(text + " in", r.capacity_text);
        // The count is a text, so 0 is recognised by comparing strings. A count without an answer
        // is not "0" and gets its reason alone.
        if (p.days_fit->count == "0") text += " (it holds less than one shoot day)";
        lines.push_back({"days_fit", "Days that fit", text});
    }
    return lines;
}

Answered<Answer> answer(const Request& request) {
    // A stream rate and a codec both give bytes per second for the whole picture stream. Bytes per
    // pixel is free as well but still has to be multiplied by the pixels and the frame rate, so it
    // is left out here.
    const bool whole_stream = request.compression_form == CompressionForm::stream_rate ||
                              request.compression_form == CompressionForm::codec;
    const bool sound = request.codec && codec_covers_sound(codec_at(request.codec->codec));
    // The `false` makes a capacity without a longest time the error of the whole answer, since
    // there are no other rows to show.
    return answer_for(
        request, inputs_for(request, request.frame_size, request.frame_rate, request.compression, whole_stream, sound),
        false, sound);
}

Answered<std::vector<TableRow>> answer_table(const Request& request) {
    Answered<std::vector<TableRow>> out;
    std::vector<TableRow> rows;
    const TableInfo& presets = table_info(Table::preset);
    // This is the same for all rows, so it is worked out once. With a multiplier such as 0 it is
    // false, and the first row's missing time becomes the error of the table.
    const bool fit_in_row = allows_a_time(request.multiplier);
    for (int row = 0; row < presets.size; ++row) {
        // The custom row stands for a mix of inputs and not for a preset, so it would add a row
        // without settings of its own.
        if (row == custom_preset_row) continue;
        // Each row starts again from the initial video rows, so nothing carries over from the
        // preset before it or from the request's own video inputs.
        const VideoRows video = apply_preset(initial_video_rows(), row);
        const Inputs inputs = inputs_for(request, row_reading("frame_size", Table::frame_size, video.frame_size),
                                         row_reading("frame_rate", Table::frame_rate, video.frame_rate),
                                         row_reading("compression", Table::compression, video.compression), false);
        Answered<Answer> a = answer_for(request, inputs, fit_in_row);
        if (!a.value) {
            // One row's error gives up the whole table. The rows are collected in a local list and
            // stored only at the end, so a caller never sees part of them.
            out.error = std::move(a.error);
            return out;
        }
        rows.push_back({row, presets.rows[row].label, std::move(*a.value)});
    }
    out.value = std::move(rows);
    return out;
}

Answered<std::vector<CodecRow>> answer_codecs(const Request& request) {
    Answered<std::vector<CodecRow>> out;
    std::vector<CodecRow> rows;
    const bool fit_in_row = allows_a_time(request.multiplier);
    // The raster and the lookup rate belong to the request, so they are the same for every codec;
    // only the figure changes from row to row.
    const float lookup =
        codec_lookup_rate(request.frame_rate.row, request.frame_rate.free_text, request.frame_rate.value);
    for (std::size_t c = 0; c < codec_count(); ++c) {
        const CodecFigure figure = codec_figure(codec_at(c), request.raster, lookup);
        // A codec undefined at this raster and rate is passed over and is no error. If none is
        // defined, the result is an empty list that still counts as a value.
        if (!figure.defined) continue;
        InputReading compression = row_reading("compression", Table::compression, -1);
        // The reading is built as read_codec_input builds it, with row -1 and the codec's video
        // rate as its value. A codec thus has the same numbers in the table as when it is named
        // alone.
        compression.value = codec_video_rate(figure, request.frame_rate.value);
        const bool sound = codec_covers_sound(codec_at(c));
        Answered<Answer> a = answer_for(
            request, inputs_for(request, request.frame_size, request.frame_rate, compression, true, sound), fit_in_row,
            sound);
        if (!a.value) {
            out.error = std::move(a.error);
            return out;
        }
        // The codec's index in the catalogue is stored with the row, because skipped codecs make
        // the position in the list differ from it.
        rows.push_back({c, figure, std::move(*a.value)});
    }
    out.value = std::move(rows);
    return out;
}

}  // namespace calc
