// The quoting against the Unicode character database: every code point is escaped exactly when the database says
// it is a control, default-ignorable, a space separator other than the space, or a line or paragraph separator.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calc/reading/quoting.h"
#include "unicode_data.h"

namespace {

std::string utf8(std::uint32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3f));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
    return out;
}

std::string escaped(const std::string& bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += "\\x";
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

TEST(UnicodeData, EveryCodePointIsShownAsTheDatabaseSays) {
    const std::string folder = BRIMLO_UNICODE_DATA_DIR;
    SCOPED_TRACE("Unicode " + unicode_data::version(folder) + " in " + folder);
    std::vector<bool> hidden = unicode_data::escaped_code_points(folder);
    hidden['"'] = hidden['\\'] = true;  // so that the quoting cannot be closed early
    int wrong = 0;
    for (std::uint32_t c = 0; c <= 0x10ffff; ++c) {
        if (c >= 0xd800 && c <= 0xdfff) continue;  // surrogates are no UTF-8
        const std::string character = utf8(c);
        const std::string shown = hidden[c] ? escaped(character) : character;
        const std::string got = calc::quoted(character);
        if (got != "\"" + shown + "\"" && ++wrong <= 20)
            ADD_FAILURE() << "U+" << std::hex << std::uppercase << c << " is shown as " << got;
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
