// Reading what a user types for an input: a label of its table, matched forgivingly, or a free value; durations and capacities.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/exact/big_unsigned.h"
#include "calc/tables.h"

namespace calc {

// The option tables by name, in the order a full listing prints them.
enum class Table { preset, frame_size, frame_rate, compression, sample_rate, bits_per_sample, channels, time, units };

struct TableInfo {
    Table table;
    const char* name;  // "preset", "frame-size", "frame-rate", "compression", "sample-rate",
                       // "sample-size", "channels", "time", "units"
    const OptionEntry* rows;
    int size;
};

// All nine, in the order of Table.
const std::vector<TableInfo>& all_tables();
const TableInfo& table_info(Table table);

// Matching a text against one table's labels. Case and spaces do not count,
// but a space between two numbers keeps them apart ("HDV1080i", "PALDV25",
// "2K(1080)" and "8-bitYUV" match; "2 5" is not 25). Numbers compare as
// exact decimals in every spelling a free value takes ("25", "25.0", "2.5e1"
// and "025" are "25 fps"; "4.41e1" is "44.1 KHz"; "8" is " 8"). The label's
// last word may be left off when it has no digit or is in brackets ("fps",
// "KHz", "YUV", "(HD)"). The closest kind of match decides: the same text,
// then the same numbers and words, then with the word left off; two rows at
// that level are ambiguous. The nearest rows of no match are at most three: by
// the first number when the text and every label begin with one, else labels
// that hold the text first, then by edit distance, then in table order.
struct LabelMatch {
    enum class Kind { row, none, ambiguous };
    Kind kind = Kind::none;
    int row = -1;                 // when kind is row
    std::vector<int> candidates;  // ambiguous: the rows that match; none: the nearest rows, nearest first
};
LabelMatch match_label(Table table, std::string_view text);

// A list of labels prepared once for matching by the same rule; the rows of a
// match are indices into the list. For names matched often: the codecs'.
class LabelIndex {
public:
    explicit LabelIndex(const std::vector<std::string>& labels);
    LabelIndex(LabelIndex&&) noexcept;
    ~LabelIndex();
    LabelMatch match(std::string_view text) const;

private:
    struct Prepared;
    std::unique_ptr<Prepared> prepared_;
};

// A text as the label rule compares it, as one string: two texts that the
// rule takes for the same label have the same key, and others differ. The
// key of two texts joined by a space is their keys joined.
std::string label_key(std::string_view text);

// The fewest single-byte insertions, deletions and changes that turn one text into the other.
std::size_t edit_distance(std::string_view a, std::string_view b);

// The first `count` of the positions 0 to n - 1 in the order `before(a, b)` gives, ties in position
// order: a stable sort's first `count`, for the nearest of a few, without sorting all of them (and
// without a sort's code for each kind of list, which the page's download carries).
template <typename Before>
std::vector<std::size_t> first_in_order(std::size_t n, std::size_t count, Before before) {
    std::vector<std::size_t> left(n);
    for (std::size_t i = 0; i < n; ++i) left[i] = i;
    std::vector<std::size_t> out;
    while (out.size() < count && !left.empty()) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < left.size(); ++i)
            if (before(left[i], left[best])) best = i;
        out.push_back(left[best]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return out;
}

// A keyword of an option (--units, --format, --list): case and white space
// around the text do not count, as for labels.
bool is_keyword(std::string_view text, std::string_view keyword);

// The most bytes a reader reads: every real value is far shorter, and a longer
// text is refused with a phrase that says so (the window's multiplier field
// holds as many).
inline constexpr std::size_t longest_value = 1024;

// What a message says of a text longer than longest_value, as every reader
// says it: `"1111...": too long: 5000 bytes, and a value has at most 1024`;
// empty for a text within. For the keywords of options.
std::string length_refusal(std::string_view text);

// A value read from text, or a phrase for the user that says why not.
// `malformed` tells a text of the wrong form from a well-formed value that
// crosses a limit (zero, negative, beyond the float range, an overflowing product).
template <typename T>
struct Reading {
    std::optional<T> value;
    bool malformed = false;
    std::string error;  // empty when value is set
};

// The inputs of a calculation that a user can give.
enum class Input {
    preset,           // label only
    frame_size,       // label, or WxH in whole pixels
    frame_rate,       // label, or frames per second
    compression,      // label only
    bytes_per_pixel,  // free only
    stream_rate,      // free only: a whole stream's rate with its unit, "150Mbit/s", "18.75MB/s"
    sample_rate,      // label, or a frequency, "192kHz", "44100"
    sample_size,      // label, or whole bits 1 to 64
    channels,         // label, or a whole number 0 to 1024
    time,             // label only
};

// What an input holds: a table row (row >= 0, value its table value), or a
// free value (row -1) stored as a float the way a table value is.
struct Choice {
    int row = -1;
    float value = 0;
};

// A label when one matches, else a free value where the input takes one.
// The error names the nearest labels and the free form. Free values are read
// exactly and rounded once to the nearest float (ties to even), by integer
// arithmetic only: decimals take an optional exponent ("1e2"); a frame size is
// W x H in whole pixels (x, X or the multiplication sign, spaces around it),
// its exact product rounded; a frame rate may end in "fps"; a stream rate needs
// its unit: a prefix k/K, M, G, T, P, E or Ki ... Ei, then b, bit(s) or B,
// byte(s), then /s or /sec ("ps" right after b or B); bits are divided by 8
// exactly; a sample rate is Hz, or kHz with that unit, and a bare number
// below 1000 that is no label is refused with its kHz form ("192" -> "192kHz":
// nothing records at less than 1000 Hz; "500 Hz" with its unit is read); a
// sample size is whole bits 1 to 64, optionally "bits", stored as
// ceil(bits / 8) bytes; channels a whole number 0 to 1024. The phrase starts
// with the input's name and the text in quotes. A leading minus is read only
// to say that negatives are refused, on 0 too ("-0").
Reading<Choice> read_input(Input input, std::string_view text);

// "90m", "1h30m", "5400s", "5400", "2d", "1.5h": seconds, the double nearest
// to the exact value; never negative. Parts are a decimal (no exponent) and a
// unit d (86400 s), h, m or s, in that order, each unit at most once ("1h1h"
// and "30m1h" are errors); a bare number is seconds, but only as the whole
// text. Spaces may stand between parts and between a number and its unit;
// white space around the text is ignored. 0 is a duration, "-0" is refused as
// negative.
Reading<double> read_duration(std::string_view text);

// A byte count, exactly: bytes = numerator / denominator, more than 0.
// "64GB", "1.5TiB", "500000000000", "2 TB": a decimal (no exponent), optional
// white space, an optional prefix k/K, M, G, T, P, E (powers of 1000) or Ki
// ... Ei (powers of 1024), an optional B, Byte(s) or byte(s); so the
// program's own texts ("76.20 GBytes", "70.97 GiBytes") read back. The
// denominator is a power of ten.
using Capacity = Fraction;
// `what` names the value in the message: "capacity", "card".
Reading<Capacity> read_capacity(std::string_view text, std::string_view what = "capacity");

// A whole number from 1 to `most` in any spelling a decimal takes ("3", "3.0", "3e0"), for the
// counts of a plan; `what` names it in the message, which gives the range.
Reading<std::uint32_t> read_count(std::string_view text, std::string_view what, std::uint32_t most);

// A rate with its unit, as a stream rate is written ("800MB/s", "6.4Gbit/s"), read exactly as
// bytes per second, more than 0, over a power of ten as a capacity is; `what` names it in the message.
Reading<Capacity> read_exact_rate(std::string_view text, std::string_view what);

// Whose words a message uses for the inputs: a command line's options
// ("--fit"), or a page's fields ("Capacity").
enum class Wording { command_line, page };

// The multiplier as a command line takes it: the whole text, white space
// around it aside, must be one number as the window's field reads it (an
// optional sign, digits with an optional point, an optional exponent with at
// least one digit: "2.5", "-1", ".5", "1e3"), and its value is the window's
// float for that text (read_multiplier). Empty text, "abc", "2x", "1,000",
// "0x10", "inf" or an option name are refused; on a command line the message
// for a text that looks like an option says that it was taken as the value.
Reading<float> read_whole_multiplier(std::string_view text, Wording wording = Wording::command_line);

// A paste into a multiplier field, which replaces the whole text: white space
// around it is dropped, and the rest is taken when it is a text that typing
// into the field can produce and that reads as one number (read_whole_multiplier:
// "0.5", ".5", "2.", "1e3", "1E3", "-1", "1e400"), at most longest_value bytes.
// The value is the text the field then holds; the error says why the paste
// was refused.
Reading<std::string> read_multiplier_paste(std::string_view text);

// Reverse sizing: the largest whole number of seconds s whose storage total
// storage_total(video_rate, audio_rate, s, multiplier), in bytes, does not
// exceed the capacity, compared exactly; the total for s + 1 exceeds it or
// is infinite. The multiplier must be finite and more than 0, the rates finite
// and not negative. s stays within 2^53, where every whole number is a
// double: a capacity that holds 2^53 seconds is an error, as is a total that
// is 0 for any duration. A total infinite from the first second gives 0.
Reading<std::uint64_t> fit_seconds(float video_rate, float audio_rate, float multiplier, const Capacity& capacity);

// A whole number of seconds in words: years of 365 days (as the time table's
// "1 year"), days, hours, minutes and seconds, the parts that are 0 left out,
// joined by single spaces; 0 reads "0 s". 90061 -> "1 d 1 h 1 min 1 s".
std::string duration_text(std::uint64_t seconds);

// The time that fits, as the command line's "Fits:" line and the page show it:
// the words, then the seconds in brackets. 90061 -> "1 d 1 h 1 min 1 s (90061 s)".
std::string fit_text(std::uint64_t seconds);

}  // namespace calc
