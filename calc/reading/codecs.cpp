// Codec names matched by the label rule, and the raster behind a frame size, for requests that name a codec.
#include "calc/reading/codecs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "calc/exact/exact_number.h"
#include "calc/listing.h"
#include "calc/reading/phrases.h"
#include "calc/tables.h"

namespace calc {
namespace {

// Every name, then every alias, each with its entry.
struct CodecNames {
    // Element k is the catalogue index of label k in the index below, so a matched row can be
    // looked up here directly.
    std::vector<std::size_t> codec_of;
    LabelIndex index;
};

// The two vectors must grow in step: a label pushed without its entry would shift the later rows
// onto the wrong codec.
CodecNames prepare_names() {
    std::vector<std::string> labels;
    std::vector<std::size_t> codec_of;
    for (std::size_t c = 0; c < codec_count(); ++c) {
        labels.emplace_back(codec_at(c).name);
        codec_of.push_back(c);
    }
    for (std::size_t c = 0; c < codec_count(); ++c)
        for (const char* alias : codec_at(c).aliases)
            if (alias != nullptr) {
                labels.emplace_back(alias);
                codec_of.push_back(c);
            }
    return {std::move(codec_of), LabelIndex(labels)};
}

// Built on the first call and shared by later ones; the language guarantees a single
// initialization even with several threads.
const CodecNames& names() {
    static const CodecNames prepared = prepare_names();
    return prepared;
}

// The entries of some matched labels, each once, in the order found.
std::vector<std::size_t> codecs_of(const std::vector<int>& rows) {
    // A codec's name and its alias can both match one text, and this folds them into a single
    // entry. read_codec depends on that when it counts what it found.
    std::vector<std::size_t> out;
    for (const int row : rows) {
        const std::size_t c = names().codec_of[static_cast<std::size_t>(row)];
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
}

// Lists catalogue names even where an alias was what matched.
std::string name_list(const std::vector<std::size_t>& codecs) {
    std::vector<std::string> quoted_names;
    for (const std::size_t c : codecs) quoted_names.push_back(quoted(codec_at(c).name));
    return listed(quoted_names);
}

// The exponent must not be negative, as frame_sides ensures. "3.84e3" arrives as 384 x 10^1 and
// becomes 3840. The limit is compared on the big number before narrowing, so an oversized side
// gives nothing instead of a wrapped value.
std::optional<std::uint32_t> side(const ExactNumber& whole) {
    if (whole.exponent10 > 5) return std::nullopt;  // 10^6 and more: past every codec's side
    BigUnsigned n = whole.digits;
    n.multiply_pow10(static_cast<unsigned>(whole.exponent10));
    if (BigUnsigned(largest_codec_side) < n) return std::nullopt;
    return static_cast<std::uint32_t>(n.bits_from(0));
}

}  // namespace

Reading<std::size_t> read_codec(std::string_view text) {
    if (text.size() > longest_value) return failed_reading<std::size_t>("codec", text, true, too_long(text));
    const LabelMatch match = names().index.match(text);
    // An exact row is put into the same form as a candidate list, so one path serves both
    // outcomes.
    const std::vector<std::size_t> found =
        codecs_of(match.kind == LabelMatch::Kind::row ? std::vector<int>{match.row} : match.candidates);
    // An ambiguous match still succeeds when its candidates all belong to one codec. A lone
    // candidate of a failed match is only the nearest name and must not be accepted.
    if (match.kind != LabelMatch::Kind::none && found.size() == 1) {
        Reading<std::size_t> r;
        r.value = found.front();
        return r;
    }
    if (match.kind == LabelMatch::Kind::ambiguous)
        return failed_reading<std::size_t>("codec", text, true, "ambiguous, it matches " + name_list(found));
    return failed_reading<std::size_t>("codec", text, true,
                                       "no codec of that name; the nearest are " + name_list(found) +
                                           " (brimlo-rate --list codecs lists them all)");
}

std::optional<Raster> raster_of(int frame_size_row, std::string_view free_text) {
    std::string_view text = trimmed(free_text);
    if (frame_size_row >= 0) {
        // A row that is not negative takes precedence and the free text is then ignored. The label
        // is cut at its first space, so "1920x1080 (HD)" leaves "1920x1080"; a label without a
        // space is used whole.
        const std::string_view label = table_info(Table::frame_size).rows[frame_size_row].label;
        text = label.substr(0, label.find(' '));
    }
    const std::optional<FrameSides> sides = frame_sides(text);
    // The height is stored without its minus, so the flag has to be checked here or "1920x-1080"
    // would pass as 1920x1080.
    if (!sides || sides->negative_height) return std::nullopt;
    const std::optional<std::uint32_t> width = side(sides->width);
    const std::optional<std::uint32_t> height = side(sides->height);
    if (!width || !height) return std::nullopt;
    return Raster{*width, *height};
}

}  // namespace calc
