// The option tables by name, and forgiving matching of a typed text against their labels.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "calc/exact/exact_number.h"
#include "calc/reading/phrases.h"
#include "calc/reading/reading.h"

namespace calc {
namespace {

template <std::size_t N>
TableInfo info(Table table, const char* name, const OptionTable<N>& rows) {
    return {table, name, rows.data(), static_cast<int>(N)};
}

// Lower case, surrounding white space dropped, inner runs of it one space.
std::string normalised(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pending_space = false;
    for (const char c : trimmed(text)) {
        if (is_space(c)) {
            pending_space = true;
            continue;
        }
        if (pending_space) out += ' ';
        pending_space = false;
        out += lower(c);
    }
    return out;
}

// A normalised text as a row of numbers and words: a number is digits with an
// optional point and fraction digits, kept without leading or trailing zeros
// ("15.00" and "015" are "15"); a word is a run of anything else but spaces.
// Spaces only separate, so "48khz" and "48 khz" are the same key.
struct Token {
    bool number;
    std::string text;
    friend bool operator==(const Token& a, const Token& b) { return a.number == b.number && a.text == b.text; }
};
using Key = std::vector<Token>;

std::string canonical_number(std::string_view digits) {
    std::string_view integer = digits.substr(0, digits.find('.'));
    std::string_view fraction = integer.size() < digits.size() ? digits.substr(integer.size() + 1) : "";
    while (integer.size() > 1 && integer.front() == '0') integer.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    std::string out(integer);
    if (!fraction.empty()) (out += '.') += fraction;
    return out;
}

Key key_of(std::string_view text) {
    Key key;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        if (is_digit(text[i])) {
            while (i < text.size() && is_digit(text[i])) ++i;
            if (i + 1 < text.size() && text[i] == '.' && is_digit(text[i + 1])) {
                for (++i; i < text.size() && is_digit(text[i]); ++i) {
                }
            }
            key.push_back({true, canonical_number(text.substr(begin, i - begin))});
        } else {
            while (i < text.size() && text[i] != ' ' && !is_digit(text[i])) ++i;
            key.push_back({false, std::string(text.substr(begin, i - begin))});
        }
    }
    return key;
}

// A label's forms: the whole, and without its last word when that is a unit
// word or a note ("fps", "KHz", "YUV", "minutes", "(HD)"): the part a user may
// leave off. A last word with a digit in it ("720p", "DV25") names the row.
struct LabelForms {
    std::string whole;
    std::string shortened;  // empty when nothing may be left off
};

LabelForms forms_of(const char* label) {
    LabelForms forms{normalised(label), {}};
    const std::size_t space = forms.whole.rfind(' ');
    if (space != std::string::npos) {
        const std::string_view last = std::string_view(forms.whole).substr(space + 1);
        const bool has_digit = std::any_of(last.begin(), last.end(), is_digit);
        if (!has_digit || last.front() == '(') forms.shortened = forms.whole.substr(0, space);
    }
    return forms;
}

std::size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// A canonical number as digits over 10^fraction_digits.
struct Fixed {
    BigUnsigned digits;
    std::size_t fraction_digits;
};

Fixed fixed_of(const std::string& canonical) {
    const std::size_t point = canonical.find('.');
    const DecimalScan scan = scan_decimal(canonical, false);
    return {scan.value.digits, point == std::string::npos ? 0 : canonical.size() - point - 1};
}

BigUnsigned distance(BigUnsigned a, BigUnsigned b) {
    if (a < b) std::swap(a, b);
    return a.subtract(b);
}

constexpr std::size_t nearest_count = 3;

// The nearest rows to a text that matches none: by the first number when the
// text and every label begin with one (frame sizes, rates, counts), else
// labels that hold the text first ("hdv" for "HDV 720p"), then by edit
// distance; ties go to the smaller edit distance, then to table order.
std::vector<int> nearest_rows(const TableInfo& info, const std::string& text, const Key& key) {
    struct Rank {
        int row;
        BigUnsigned numeric;
        bool holds_text;
        std::size_t edits;
    };
    std::vector<Rank> ranks;
    std::vector<Key> keys;
    bool numeric = !key.empty() && key.front().number;
    for (int r = 0; r < info.size; ++r) {
        const LabelForms forms = forms_of(info.rows[r].label);
        std::size_t edits = edit_distance(text, forms.whole);
        if (!forms.shortened.empty()) edits = std::min(edits, edit_distance(text, forms.shortened));
        const bool holds = !text.empty() && forms.whole.find(text) != std::string::npos;
        ranks.push_back({r, BigUnsigned(), holds, edits});
        keys.push_back(key_of(forms.whole));
        numeric = numeric && keys.back().front().number;
    }
    if (numeric) {
        std::vector<Fixed> numbers;
        std::size_t scale = 0;
        numbers.push_back(fixed_of(key.front().text));
        for (const Key& k : keys) numbers.push_back(fixed_of(k.front().text));
        for (const Fixed& f : numbers) scale = std::max(scale, f.fraction_digits);
        for (Fixed& f : numbers) f.digits.multiply_pow10(static_cast<unsigned>(scale - f.fraction_digits));
        for (std::size_t r = 0; r < ranks.size(); ++r) ranks[r].numeric = distance(numbers[0].digits, numbers[r + 1].digits);
    }
    std::stable_sort(ranks.begin(), ranks.end(), [](const Rank& a, const Rank& b) {
        const int by_number = compare(a.numeric, b.numeric);
        if (by_number != 0) return by_number < 0;
        if (a.holds_text != b.holds_text) return a.holds_text;
        return a.edits < b.edits;
    });
    std::vector<int> rows;
    for (std::size_t i = 0; i < ranks.size() && i < nearest_count; ++i) rows.push_back(ranks[i].row);
    return rows;
}

}  // namespace

const std::vector<TableInfo>& all_tables() {
    static const std::vector<TableInfo> tables{
        info(Table::preset, "preset", preset_table),
        info(Table::frame_size, "frame-size", frame_size_table),
        info(Table::frame_rate, "frame-rate", frame_rate_table),
        info(Table::compression, "compression", compression_table),
        info(Table::sample_rate, "sample-rate", sample_rate_table),
        info(Table::bits_per_sample, "sample-size", bits_per_sample_table),
        info(Table::channels, "channels", channels_table),
        info(Table::time, "time", time_table),
        info(Table::units, "units", units_table),
    };
    return tables;
}

const TableInfo& table_info(Table table) { return all_tables()[static_cast<std::size_t>(table)]; }

LabelMatch match_label(Table table, std::string_view text) {
    const TableInfo& info = table_info(table);
    const std::string typed = normalised(text);
    const Key typed_key = key_of(typed);

    // The closest kind of match decides: the same text, then the same key,
    // then the same key with the unit word left off.
    std::vector<int> same_text;
    std::vector<int> same_key;
    std::vector<int> shortened;
    for (int r = 0; r < info.size; ++r) {
        const LabelForms forms = forms_of(info.rows[r].label);
        if (typed == forms.whole) same_text.push_back(r);
        if (typed_key == key_of(forms.whole)) same_key.push_back(r);
        if (!forms.shortened.empty() && typed_key == key_of(forms.shortened)) shortened.push_back(r);
    }
    for (const std::vector<int>* found : {&same_text, &same_key, &shortened}) {
        if (found->size() == 1) return {LabelMatch::Kind::row, found->front(), {}};
        if (found->size() > 1) return {LabelMatch::Kind::ambiguous, -1, *found};
    }
    return {LabelMatch::Kind::none, -1, nearest_rows(info, typed, typed_key)};
}

std::string quoted(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    constexpr std::size_t longest = 64;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > longest) out += "...";
    return out += '"';
}

std::string label_list(Table table, const std::vector<int>& rows) {
    const TableInfo& info = table_info(table);
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) out += i + 1 == rows.size() ? " and " : ", ";
        out += quoted(info.rows[rows[i]].label);
    }
    return out;
}

}  // namespace calc
