// A recursive-descent JSON reader and an RFC 4180 CSV reader, both refusing what the formats refuse.
#include "formats.h"

#include <stdexcept>

namespace cli_test {
namespace {

// Reads JSON and CSV texts into values that can be compared, throwing std::runtime_error at the
// first thing it refuses. For JSON, document() starts parse_value(), which picks the kind from the
// next character and calls itself for members and items. The parsing methods share one cursor, i_,
// which only moves forward, so a parser object reads its text once. CSV has no nesting, so
// parse_csv() does without the class and walks the fields in a single loop.
class JsonParser {
public:
    explicit JsonParser(const std::string& text) : s_(text) {}

    Json document() {
        Json value = parse_value(0);
        skip_space();
        // Only white space may follow the value, so "{} x" is refused.
        if (i_ != s_.size()) fail("trailing characters");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error("JSON: " + why + " at offset " + std::to_string(i_));
    }
    void skip_space() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    // Skips white space even when the character does not match, so it is for use between tokens,
    // not inside a string.
    bool take(char c) {
        skip_space();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    void expect(char c) {
        if (!take(c)) fail(std::string("expected '") + c + "'");
    }
    // Unlike take(), skips no white space. Text that ends too early simply does not match. What
    // follows the word is left to the caller: in "truex" the x is refused as a trailing character.
    bool take_word(const char* word) {
        const std::string w(word);
        if (s_.compare(i_, w.size(), w) != 0) return false;
        i_ += w.size();
        return true;
    }

    Json parse_value(int depth) {
        // Bounds the recursion, so deep input ends in an exception rather than a stack overflow.
        // The outermost value has depth 0.
        if (depth > 64) fail("nested too deep");
        skip_space();
        if (i_ >= s_.size()) fail("unexpected end");
        Json v;
        const char c = s_[i_];
        if (c == '{') {
            ++i_;
            v.kind = Json::Kind::object;
            // The empty object is settled first, because the loop demands a key on each pass; that
            // also refuses a comma before the closing brace.
            if (take('}')) return v;
            do {
                skip_space();
                if (i_ >= s_.size() || s_[i_] != '"') fail("expected a key");
                const std::string key = parse_string();
                if (v.members.count(key) != 0) fail("duplicate key " + key);
                expect(':');
                v.members.emplace(key, parse_value(depth + 1));
            } while (take(','));
            expect('}');
        } else if (c == '[') {
            ++i_;
            v.kind = Json::Kind::array;
            // As with objects, "[]" is settled here. In "[1,]" the comma asks for another value,
            // and the bracket then fails as a bad number.
            if (take(']')) return v;
            do v.items.push_back(parse_value(depth + 1));
            while (take(','));
            expect(']');
        } else if (c == '"') {
            v.kind = Json::Kind::string;
            v.text = parse_string();
        } else if (take_word("true") || take_word("false")) {
            v.kind = Json::Kind::boolean;
            // Both words end in 'e'; the letter before it is 'u' in "true" and 's' in "false".
            v.boolean = s_[i_ - 1] == 'e' && s_[i_ - 2] == 'u';
        } else if (take_word("null")) {
            v.kind = Json::Kind::null;
        } else {
            v.kind = Json::Kind::number;
            // Kept as written, without conversion, so "1.10" stays distinct from "1.1".
            v.text = parse_number();
        }
        return v;
    }

    std::string parse_number() {
        const std::size_t start = i_;
        auto digits = [this] {
            const std::size_t from = i_;
            while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
            return i_ - from;
        };
        if (i_ < s_.size() && s_[i_] == '-') ++i_;
        // A leading zero stands alone: "01" yields "0" and leaves the 1, which the caller then
        // refuses.
        if (i_ < s_.size() && s_[i_] == '0') {
            ++i_;
        } else if (digits() == 0) {
            fail("bad number");
        }
        if (i_ < s_.size() && s_[i_] == '.') {
            ++i_;
            if (digits() == 0) fail("bad fraction");
        }
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            ++i_;
            if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
            if (digits() == 0) fail("bad exponent");
        }
        return s_.substr(start, i_ - start);
    }

    // Writes one to four bytes, six bits in each byte after the first. For 0xe9 the top bits give
    // 0xc3 and the low six give 0xa9.
    static void append_utf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xc0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xe0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        }
    }

    // Checks for four characters up front, so the loop can read without testing the end. Each
    // digit shifts the earlier ones up by four bits: "00e9" gives 0xe9.
    unsigned hex4() {
        if (i_ + 4 > s_.size()) fail("short \\u escape");
        unsigned code = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = s_[i_++];
            code <<= 4;
            if (h >= '0' && h <= '9') code |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f') code |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') code |= static_cast<unsigned>(h - 'A' + 10);
            else fail("bad \\u escape");
        }
        return code;
    }

    // Must be called with the cursor on the opening quote; returns with it just past the closing
    // one.
    std::string parse_string() {
        ++i_;  // the opening quote
        std::string out;
        for (;;) {
            if (i_ >= s_.size()) fail("unterminated string");
            // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and
            // fail the control character test.
            const auto c = static_cast<unsigned char>(s_[i_++]);
            if (c == '"') return out;
            if (c < 0x20) fail("raw control character in a string");
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (i_ >= s_.size()) fail("unterminated escape");
            const char e = s_[i_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned code = hex4();
                if (code >= 0xd800 && code <= 0xdbff) {
                    if (!take_word("\\u")) fail("lone high surrogate");
                    const unsigned low = hex4();
                    if (low < 0xdc00 || low > 0xdfff) fail("bad low surrogate");
                    // Each half carries ten bits: d83d and de00 give 0x10000 + 0xf400 + 0x200,
                    // which is 0x1f600.
                    code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                } else if (code >= 0xdc00 && code <= 0xdfff) {
                    fail("lone low surrogate");
                }
                append_utf8(out, code);
                break;
            }
            default: fail("bad escape");
            }
        }
    }

    // A reference, not a copy: the text has to outlive the parser.
    const std::string& s_;
    std::size_t i_ = 0;
};

}  // namespace

Json parse_json(const std::string& document) { return JsonParser(document).document(); }

std::vector<std::vector<std::string>> parse_csv(const std::string& document) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    std::size_t i = 0;
    const std::size_t n = document.size();
    while (i < n) {
        // A quote opens a quoted field only as its first character; in such a field commas and
        // line breaks are plain text.
        if (document[i] == '"') {
            ++i;
            for (;;) {
                if (i >= n) throw std::runtime_error("CSV: unterminated quoted field");
                if (document[i] == '"') {
                    // Two quotes in a row stand for one, so "a""b" reads as a"b; a single one
                    // closes the field.
                    if (i + 1 < n && document[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += document[i++];
            }
            if (i < n && document[i] != ',' && document[i] != '\n' && document[i] != '\r')
                throw std::runtime_error("CSV: characters after a closing quote");
        }
        while (i < n && document[i] != ',' && document[i] != '\n' && document[i] != '\r') {
            if (document[i] == '"') throw std::runtime_error("CSV: quote inside an unquoted field");
            field += document[i++];
        }
        record.push_back(field);
        field.clear();
        if (i < n && document[i] == ',') {
            ++i;
            if (i == n) record.push_back("");
            continue;
        }
        // CR, LF and the pair CR LF each end one record. A break at the very end adds no empty
        // record, since the loop stops there, but a blank line gives a record with one empty
        // field.
        if (i < n && document[i] == '\r') ++i;
        if (i < n && document[i] == '\n') ++i;
        records.push_back(record);
        record.clear();
    }
    return records;
}

}  // namespace cli_test
