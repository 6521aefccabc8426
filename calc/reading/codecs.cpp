// Codec names read by one rule (spellings, FourCCs, parts of names, the nearest of a family), NTSC rates for codecs, and the raster behind a frame size.
#include "calc/reading/codecs.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "calc/exact/exact_number.h"
#include "calc/listing.h"
#include "calc/reading/phrases.h"
#include "calc/tables.h"

namespace calc {
namespace {

// The spellings of a family's word, the catalogue's first: a name that begins with one is also
// written with each of the others ("AVC-Intra 100", "AVCI 100"). Hyphens, underscores and spaces
// read alike, so these cover "AVC-I", "AVC Intra", "XAVC Intra", "D-10" and "MPEG-IMX" too.
struct FamilySpellings {
    CodecFamily family;
    std::vector<const char*> spellings;
};

const std::vector<FamilySpellings>& family_spellings() {
    static const std::vector<FamilySpellings> table{
        {CodecFamily::avc_intra, {"AVC-Intra", "AVCI"}},
        {CodecFamily::xavc_intra, {"XAVC Intra", "XAVC-I"}},
        {CodecFamily::d10, {"D10", "IMX", "MPEG IMX", "D10 (IMX)"}},
    };
    return table;
}

// Words in a text that tell which family it means, beyond its spellings: the first of them in the
// text picks the family whose entries an unknown name is offered.
struct FamilyHint {
    const char* word;  // lower case, without separators
    CodecFamily family;
};
constexpr FamilyHint family_hints[] = {
    {"xavc", CodecFamily::xavc_intra}, {"avc", CodecFamily::avc_intra}, {"xdcam", CodecFamily::xdcam_hd422},
    {"apc", CodecFamily::prores},      {"ap4", CodecFamily::prores},    {"dpx", CodecFamily::uncompressed},
};

// Hyphens and underscores as spaces.
std::string spaced(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '-' || c == '_') c = ' ';
    return out;
}

// Lower case, without spaces, hyphens and underscores: how names are compared for nearness.
std::string compact(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (!is_space(c) && c != '-' && c != '_') out += lower(c);
    return out;
}

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

const std::vector<const char*>& spellings_of(CodecFamily family) {
    static const std::vector<const char*> none;
    for (const FamilySpellings& f : family_spellings())
        if (f.family == family) return f.spellings;
    return none;
}

// The name written with each spelling of its family: the longest spelling it begins with is replaced.
std::vector<std::string> respelled(CodecFamily family, const std::string& name) {
    std::vector<std::string> out{name};
    const std::string words = spaced(name);
    std::size_t prefix = 0;
    for (const char* spelling : spellings_of(family)) {
        const std::string spelling_words = spaced(spelling);
        if (words.size() > spelling_words.size() && words.compare(0, spelling_words.size(), spelling_words) == 0 &&
            words[spelling_words.size()] == ' ')
            prefix = std::max(prefix, spelling_words.size());
    }
    if (prefix == 0) return out;
    for (const char* spelling : spellings_of(family)) out.push_back(spelling + words.substr(prefix));
    return out;
}

// Every name of an entry: its own, its aliases, its FourCC, each in every spelling of its family.
std::vector<std::string> all_names(const Codec& codec) {
    std::vector<std::string> own{codec.name};
    for (const char* alias : codec.aliases)
        if (alias != nullptr) own.emplace_back(alias);
    if (codec.fourcc != nullptr) own.emplace_back(codec.fourcc);
    std::vector<std::string> out;
    for (const std::string& name : own)
        for (std::string& spelling : respelled(codec.family, name)) out.push_back(std::move(spelling));
    return out;
}

// Every name's key, and the keys of the names with words left out, each with the entries they
// name, in catalogue order; and each entry's names compacted, for the nearest.
struct CodecNames {
    std::unordered_map<std::string, std::vector<std::size_t>> whole;
    std::unordered_map<std::string, std::vector<std::size_t>> part;
    std::vector<std::vector<std::string>> compacted;
};

void add_entry(std::vector<std::size_t>& entries, std::size_t c) {
    if (entries.empty() || entries.back() != c) entries.push_back(c);
}

CodecNames prepare_names() {
    CodecNames names;
    names.compacted.resize(codec_count());
    for (std::size_t c = 0; c < codec_count(); ++c) {
        for (const std::string& name : all_names(codec_at(c))) {
            names.compacted[c].push_back(compact(name));
            std::vector<std::string> keys;
            for (const std::string& word : words_of(spaced(name))) keys.push_back(label_key(word));
            const std::size_t n = keys.size();
            // Each choice of the words, in their order: all of them is the name, fewer a part.
            for (std::size_t mask = 1; mask < (std::size_t{1} << n); ++mask) {
                std::string key;
                for (std::size_t w = 0; w < n; ++w)
                    if ((mask >> w & 1) != 0) key += keys[w];
                add_entry(mask + 1 == (std::size_t{1} << n) ? names.whole[key] : names.part[key], c);
            }
        }
    }
    return names;
}

// Built on the first call and shared by later ones; the language guarantees a single
// initialization even with several threads.
const CodecNames& names() {
    static const CodecNames prepared = prepare_names();
    return prepared;
}

// Lists catalogue names even where an alias was what matched.
std::string name_list(const std::vector<std::size_t>& codecs) {
    std::vector<std::string> quoted_names;
    for (const std::size_t c : codecs) quoted_names.push_back(quoted(codec_at(c).name));
    return listed(quoted_names);
}

// The family a text names first, by its spellings and hints; none when it names none.
std::optional<CodecFamily> family_in(const std::string& text) {
    // At one place the longer word wins, so that "xavcintra" beats "xavc"; of two as long, the first listed.
    std::vector<std::pair<std::string, CodecFamily>> words;
    for (std::size_t c = 0; c < codec_count(); ++c) {
        const Codec& codec = codec_at(c);
        words.emplace_back(compact(family_name(codec.family)), codec.family);
        if (codec.family == CodecFamily::uncompressed) words.emplace_back(compact(codec.name), codec.family);
    }
    for (const FamilySpellings& f : family_spellings())
        for (const char* spelling : f.spellings) words.emplace_back(compact(spelling), f.family);
    for (const FamilyHint& hint : family_hints) words.emplace_back(hint.word, hint.family);
    std::size_t first = std::string::npos;
    std::size_t longest = 0;
    std::optional<CodecFamily> family;
    for (const auto& [word, f] : words) {
        const std::size_t at = text.find(word);
        if (at == std::string::npos) continue;
        if (at < first || (at == first && word.size() > longest)) {
            first = at;
            longest = word.size();
            family = f;
        }
    }
    return family;
}

constexpr std::size_t nearest_count = 3;

// The entries nearest to a text that names none: of the family it names first when it names one,
// those whose names hold the text first, then by the fewest edits, then in catalogue order.
std::vector<std::size_t> nearest_codecs(const std::string& text) {
    const std::optional<CodecFamily> family = family_in(text);
    struct Rank {
        std::size_t codec;
        bool holds;
        std::size_t edits;
    };
    std::vector<Rank> ranks;
    for (std::size_t c = 0; c < codec_count(); ++c) {
        if (family && codec_at(c).family != *family) continue;
        Rank rank{c, false, std::string::npos};
        for (const std::string& name : names().compacted[c]) {
            rank.holds = rank.holds || name.find(text) != std::string::npos;
            rank.edits = std::min(rank.edits, edit_distance(text, name));
        }
        ranks.push_back(rank);
    }
    std::vector<std::size_t> out;
    for (const std::size_t i : first_in_order(ranks.size(), nearest_count, [&](std::size_t x, std::size_t y) {
             const Rank& a = ranks[x];
             const Rank& b = ranks[y];
             if (a.holds != b.holds) return a.holds;
             return a.edits < b.edits;
         }))
        out.push_back(ranks[i].codec);
    return out;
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
    const auto fail = [&](const std::string& why) { return failed_reading<std::size_t>("codec", text, true, why); };
    if (text.size() > longest_value) return fail(too_long(text));
    const std::string typed = compact(text);
    const char* const everything = " (brimlo-rate --list codecs lists them all)";
    if (typed.empty()) return fail(std::string("empty: give a codec's name, such as \"DNxHR HQX\"") + everything);
    const std::string key = label_key(spaced(text));
    for (const auto* level : {&names().whole, &names().part}) {
        const auto found = level->find(key);
        if (found == level->end()) continue;
        if (found->second.size() == 1) {
            Reading<std::size_t> r;
            r.value = found->second.front();
            return r;
        }
        return fail("ambiguous, it names " + name_list(found->second) + "; give one of them");
    }
    return fail("no codec of that name; the nearest are " + name_list(nearest_codecs(typed)) + everything);
}

std::vector<std::string> codec_other_names(std::size_t index) {
    const Codec& codec = codec_at(index);
    std::vector<std::string> out;
    std::vector<std::string> keys{label_key(spaced(codec.name))};
    for (const std::string& name : all_names(codec)) {
        const std::string key = label_key(spaced(name));
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(key);
        out.push_back(name);
    }
    return out;
}

namespace {

// The NTSC rates of the formats rows: the ratio's numerator over 1001, the row's float, and the
// fraction digits of the row's decimal (23.976, 29.97, 59.94).
struct NtscRate {
    std::uint32_t numerator;
    float value;
    unsigned fraction_digits;
};
constexpr NtscRate ntsc_rates[] = {{24000, 23.976f, 3}, {30000, 29.97f, 2}, {60000, 59.94f, 2}};
constexpr std::uint32_t ntsc_denominator = 1001;

// Whether number / divisor is numerator / 1001, or that ratio cut or rounded to the number's own
// decimals, of at least the row's many. All in integers: a x 10^e / d against n / 1001.
bool names_ntsc_rate(const ExactRate& typed, const NtscRate& ntsc) {
    if (typed.number.exponent10 < -40 || typed.number.exponent10 > 40 || typed.number.exponent2 != 0) return false;
    BigUnsigned left = typed.number.digits;  // a x 1001 x 10^max(e, 0)
    BigUnsigned right(ntsc.numerator);       // n x d x 10^max(-e, 0)
    left.multiply(ntsc_denominator);
    right.multiply(typed.divisor);
    const std::int64_t e = typed.number.exponent10;
    if (e > 0) left.multiply_pow10(static_cast<unsigned>(e));
    if (e < 0) right.multiply_pow10(static_cast<unsigned>(-e));
    if (left == right) return true;
    if (typed.divisor != 1 || e >= 0) return false;
    // A decimal of k = -e fraction digits: n x 10^k / 1001, cut, or rounded half up.
    const auto k = static_cast<unsigned>(-e);
    if (k < ntsc.fraction_digits) return false;
    BigUnsigned cut(ntsc.numerator);
    cut.multiply_pow10(k);
    const std::uint32_t rest = cut.divide(ntsc_denominator);
    if (cut == typed.number.digits) return true;
    if (2 * rest < ntsc_denominator) return false;
    return cut.add(1u) == typed.number.digits;
}

}  // namespace

float codec_lookup_rate(int frame_rate_row, std::string_view free_text, float stored) {
    if (frame_rate_row >= 0) return stored;
    const std::optional<ExactRate> typed = exact_frame_rate(free_text);
    if (!typed) return stored;
    for (const NtscRate& ntsc : ntsc_rates)
        if (names_ntsc_rate(*typed, ntsc)) return ntsc.value;
    return stored;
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
