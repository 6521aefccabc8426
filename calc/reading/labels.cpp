// The option tables by name, and forgiving matching of a typed text against their labels.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calc/exact/exact_number.h"
#include "calc/listing.h"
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

// A normalised text as a row of numbers and words. A number is what a free
// value takes: digits with an optional point and fraction (".5" and "5."
// count), an optional exponent; it is kept as its exact value, significant
// digits times a power of ten ("15.00", "015" and "1.5e1" are all 15). A word
// is everything between two numbers with its spaces dropped, so spaces count
// only where they keep two numbers apart: "48khz" and "48 khz", "paldv25" and
// "pal dv25" are the same key, "2 5" and "25" are not.
struct Token {
    bool number;
    std::string text;           // a word, or a number's significant digits ("0" for zero)
    std::int64_t exponent = 0;  // a number's power of ten
    friend bool operator==(const Token& a, const Token& b) {
        return a.number == b.number && a.text == b.text && a.exponent == b.exponent;
    }
};
using Key = std::vector<Token>;

bool starts_number(std::string_view text, std::size_t i) {
    return is_digit(text[i]) || (text[i] == '.' && i + 1 < text.size() && is_digit(text[i + 1]));
}

// Exponents this large in magnitude only ever meet other out-of-range numbers.
constexpr std::int64_t exponent_cap = 1'000'000'000;

// The number at text[i], which starts_number; i moves past it.
Token number_token(std::string_view text, std::size_t& i) {
    Token t{true, {}, 0};
    std::int64_t fraction_digits = 0;
    bool in_fraction = false;
    for (; i < text.size() && (is_digit(text[i]) || (text[i] == '.' && !in_fraction)); ++i) {
        if (text[i] == '.') {
            in_fraction = true;
            continue;
        }
        if (in_fraction) ++fraction_digits;
        if (!t.text.empty() || text[i] != '0') t.text += text[i];
    }
    std::int64_t written = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        const bool negative = j < text.size() && text[j] == '-';
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && is_digit(text[j])) {
            for (; j < text.size() && is_digit(text[j]); ++j)
                if (written < exponent_cap) written = written * 10 + (text[j] - '0');
            if (negative) written = -written;
            i = j;
        }
    }
    if (t.text.empty()) {
        t.text = "0";
        return t;
    }
    t.exponent = written - fraction_digits;
    while (t.text.back() == '0') {
        t.text.pop_back();
        ++t.exponent;
    }
    return t;
}

Key key_of(std::string_view text) {
    Key key;
    key.reserve(6);  // a label's numbers and words, without growing
    std::string word;
    const auto end_word = [&] {
        if (!word.empty()) key.push_back({false, word, 0});
        word.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        if (starts_number(text, i)) {
            end_word();
            key.push_back(number_token(text, i));
        } else {
            if (text[i] != ' ') word += text[i];
            ++i;
        }
    }
    end_word();
    return key;
}

// A label's forms: the whole, and without its last word when that is a unit
// word or a note ("fps", "KHz", "YUV", "minutes", "(HD)"): the part a user may
// leave off. A last word with a digit in it ("720p", "DV25") names the row.
struct LabelForms {
    std::string whole;
    std::string shortened;  // empty when nothing may be left off
};

LabelForms forms_of(const std::string& label) {
    LabelForms forms{normalised(label), {}};
    const std::size_t space = forms.whole.rfind(' ');
    if (space != std::string::npos) {
        const std::string_view last = std::string_view(forms.whole).substr(space + 1);
        const bool has_digit = std::any_of(last.begin(), last.end(), is_digit);
        if (!has_digit || last.front() == '(') forms.shortened = forms.whole.substr(0, space);
    }
    return forms;
}

// A number token as digits over 10^fraction_digits. Beyond 10^40 or below
// 10^-40 the order of the distances to the labels (all well within) is that of
// 10^40 or of 0, which stand in for it.
struct Fixed {
    BigUnsigned digits;
    std::size_t fraction_digits;
};

Fixed fixed_of(const Token& number) {
    constexpr std::int64_t far = 40;
    const auto length = static_cast<std::int64_t>(number.text.size());
    std::string digits = number.text;
    std::int64_t exponent = number.exponent;
    if (digits == "0" || length + exponent < -far) {
        digits = "0";
        exponent = 0;
    } else if (length + exponent > far) {
        digits = "1";
        exponent = far;
    }
    Fixed f{scan_whole(digits).value.digits, 0};
    if (exponent >= 0) {
        f.digits.multiply_pow10(static_cast<unsigned>(exponent));
    } else {
        f.fraction_digits = static_cast<std::size_t>(-exponent);
    }
    return f;
}

BigUnsigned distance(BigUnsigned a, BigUnsigned b) {
    if (a < b) std::swap(a, b);
    return a.subtract(b);
}

constexpr std::size_t nearest_count = 3;

// A label's forms and their keys, worked out once.
struct PreparedLabel {
    LabelForms forms;
    Key whole_key;
    Key shortened_key;
};

// The nearest rows to a text that matches none: by the first number when the
// text and every label begin with one (frame sizes, rates, counts), else
// labels that hold the text first ("hdv" for "HDV 720p"), then by edit
// distance; ties go to the smaller edit distance, then to table order.
std::vector<int> nearest_rows(const std::vector<PreparedLabel>& labels, const std::string& text, const Key& key) {
    struct Rank {
        int row;
        BigUnsigned numeric;
        bool holds_text;
        std::size_t edits;
    };
    std::vector<Rank> ranks;
    bool numeric = !key.empty() && key.front().number;
    for (std::size_t r = 0; r < labels.size(); ++r) {
        const LabelForms& forms = labels[r].forms;
        std::size_t edits = edit_distance(text, forms.whole);
        if (!forms.shortened.empty()) edits = std::min(edits, edit_distance(text, forms.shortened));
        const bool holds = !text.empty() && forms.whole.find(text) != std::string::npos;
        ranks.push_back({static_cast<int>(r), BigUnsigned(), holds, edits});
        numeric = numeric && !labels[r].whole_key.empty() && labels[r].whole_key.front().number;
    }
    if (numeric) {
        std::vector<Fixed> numbers;
        std::size_t scale = 0;
        numbers.push_back(fixed_of(key.front()));
        for (const PreparedLabel& label : labels) numbers.push_back(fixed_of(label.whole_key.front()));
        for (const Fixed& f : numbers) scale = std::max(scale, f.fraction_digits);
        for (Fixed& f : numbers) f.digits.multiply_pow10(static_cast<unsigned>(scale - f.fraction_digits));
        for (std::size_t r = 0; r < ranks.size(); ++r) ranks[r].numeric = distance(numbers[0].digits, numbers[r + 1].digits);
    }
    std::vector<int> rows;
    for (const std::size_t i : first_in_order(ranks.size(), nearest_count, [&](std::size_t x, std::size_t y) {
             const Rank& a = ranks[x];
             const Rank& b = ranks[y];
             const int by_number = compare(a.numeric, b.numeric);
             if (by_number != 0) return by_number < 0;
             if (a.holds_text != b.holds_text) return a.holds_text;
             return a.edits < b.edits;
         }))
        rows.push_back(ranks[i].row);
    return rows;
}

std::vector<std::string> table_labels(const TableInfo& info) {
    std::vector<std::string> labels;
    for (int r = 0; r < info.size; ++r) labels.emplace_back(info.rows[r].label);
    return labels;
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

struct LabelIndex::Prepared {
    std::vector<PreparedLabel> labels;
};

LabelIndex::LabelIndex(const std::vector<std::string>& labels) : prepared_(std::make_unique<Prepared>()) {
    for (const std::string& label : labels) {
        PreparedLabel p{forms_of(label), {}, {}};
        p.whole_key = key_of(p.forms.whole);
        if (!p.forms.shortened.empty()) p.shortened_key = key_of(p.forms.shortened);
        prepared_->labels.push_back(std::move(p));
    }
}

LabelIndex::LabelIndex(LabelIndex&&) noexcept = default;
LabelIndex::~LabelIndex() = default;

LabelMatch LabelIndex::match(std::string_view text) const {
    const std::vector<PreparedLabel>& labels = prepared_->labels;
    const std::string typed = normalised(text);
    const Key typed_key = key_of(typed);

    // The closest kind of match decides: the same text, then the same key,
    // then the same key with the unit word left off.
    std::vector<int> same_text;
    std::vector<int> same_key;
    std::vector<int> shortened;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const PreparedLabel& label = labels[i];
        const int r = static_cast<int>(i);
        if (typed == label.forms.whole) same_text.push_back(r);
        if (typed_key == label.whole_key) same_key.push_back(r);
        if (!label.forms.shortened.empty() && typed_key == label.shortened_key) shortened.push_back(r);
    }
    for (const std::vector<int>* found : {&same_text, &same_key, &shortened}) {
        if (found->size() == 1) return {LabelMatch::Kind::row, found->front(), {}};
        if (found->size() > 1) return {LabelMatch::Kind::ambiguous, -1, *found};
    }
    return {LabelMatch::Kind::none, -1, nearest_rows(labels, typed, typed_key)};
}

namespace {

// Each table's index, prepared when the table is first matched: a run reads a few of them.
template <Table table>
const LabelIndex& index_of() {
    static const LabelIndex index(table_labels(table_info(table)));
    return index;
}

}  // namespace

LabelMatch match_label(Table table, std::string_view text) {
    switch (table) {
    case Table::preset: return index_of<Table::preset>().match(text);
    case Table::frame_size: return index_of<Table::frame_size>().match(text);
    case Table::frame_rate: return index_of<Table::frame_rate>().match(text);
    case Table::compression: return index_of<Table::compression>().match(text);
    case Table::sample_rate: return index_of<Table::sample_rate>().match(text);
    case Table::bits_per_sample: return index_of<Table::bits_per_sample>().match(text);
    case Table::channels: return index_of<Table::channels>().match(text);
    case Table::time: return index_of<Table::time>().match(text);
    case Table::units: break;
    }
    return index_of<Table::units>().match(text);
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

std::string label_key(std::string_view text) {
    std::string out;
    for (const Token& t : key_of(normalised(text))) {
        if (t.number) {
            out += '\x01' + t.text + 'e' + std::to_string(t.exponent) + '\x02';
            continue;
        }
        for (const char c : t.text) {
            if (c == '\x01' || c == '\x02' || c == '\\') out += '\\';  // no word reads as a number
            out += c;
        }
    }
    return out;
}

bool is_keyword(std::string_view text, std::string_view keyword) {
    const std::string_view body = trimmed(text);
    if (body.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < body.size(); ++i)
        if (lower(body[i]) != lower(keyword[i])) return false;
    return true;
}

std::string length_refusal(std::string_view text) {
    if (text.size() <= longest_value) return {};
    return quoted(text) + ": " + too_long(text);
}

std::string label_list(Table table, const std::vector<int>& rows) {
    const TableInfo& info = table_info(table);
    std::vector<std::string> labels;
    for (const int row : rows) labels.push_back(quoted(info.rows[row].label));
    return listed(labels);
}

}  // namespace calc
