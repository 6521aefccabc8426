// Strict readers for the program's machine formats, so that tests check structure, not only substrings.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cli_test {

// A JSON value. Numbers keep their text, so that exact decimals compare as written.
struct Json {
    enum class Kind { null, boolean, number, string, array, object } kind = Kind::null;
    bool boolean = false;
    std::string text;  // a number's digits, or a string's decoded content
    std::vector<Json> items;
    std::map<std::string, Json> members;

    // The member or item; throws std::out_of_range when there is none.
    const Json& operator[](const std::string& key) const { return members.at(key); }
    const Json& operator[](std::size_t index) const { return items.at(index); }
    bool has(const std::string& key) const { return members.count(key) != 0; }
};

// Parses a whole document (RFC 8259): throws std::runtime_error at the first fault,
// trailing garbage and duplicate keys included.
Json parse_json(const std::string& document);

// RFC 4180 records: quoted fields with doubled quotes, lines ending in LF or CRLF.
// Throws std::runtime_error on a malformed quote.
std::vector<std::vector<std::string>> parse_csv(const std::string& document);

}  // namespace cli_test
