// Reading Default_Ignorable_Code_Point from DerivedCoreProperties.txt and general categories from UnicodeData.txt.
#include "unicode_data.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace unicode_data {
namespace {

// Turns two text files of the Unicode character database into one flag per code point. Lines are
// cut into fields, the fields are trimmed or read as hexadecimal, and mark sets the flags, so its
// bounds check covers both files and the fixed ranges. A file that opens but yields no matching
// line is an error too, since the missing flags would otherwise pass for a result.
constexpr std::uint32_t code_points = 0x110000;

std::ifstream open(const std::string& folder, const char* name) {
    std::ifstream in(folder + "/" + name);
    if (!in) throw std::runtime_error("cannot read " + folder + "/" + name + " (Debian's unicode-data installs it)");
    return in;
}

std::uint32_t hex(const std::string& text) { return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16)); }

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Both ends are inclusive. The check runs before the first write, so a bad range changes no flag,
// and last stays below 0x110000, so ++c cannot wrap round.
void mark(std::vector<bool>& flags, std::uint32_t first, std::uint32_t last) {
    if (first > last || last >= code_points) throw std::runtime_error("a range beyond U+10FFFF");
    for (std::uint32_t c = first; c <= last; ++c) flags[c] = true;
}

}  // namespace

std::vector<bool> escaped_code_points(const std::string& folder) {
    std::vector<bool> flags(code_points, false);
    // "200B..200F    ; Default_Ignorable_Code_Point # Cf   [5] ZERO WIDTH SPACE..RIGHT-TO-LEFT MARK"
    std::ifstream derived = open(folder, "DerivedCoreProperties.txt");
    int ignorable = 0;
    for (std::string line; std::getline(derived, line);) {
        const std::string data = line.substr(0, line.find('#'));
        const std::size_t semicolon = data.find(';');
        if (semicolon == std::string::npos || trimmed(data.substr(semicolon + 1)) != "Default_Ignorable_Code_Point")
            continue;
        const std::string range = trimmed(data.substr(0, semicolon));
        const std::size_t dots = range.find("..");
        // For "200B..200F" dots is 4, which gives 0x200B and 0x200F. For a single code point dots
        // is npos, so the first substr takes the whole text and both ends are equal.
        mark(flags, hex(range.substr(0, dots)), hex(dots == std::string::npos ? range : range.substr(dots + 2)));
        ++ignorable;
    }
    if (ignorable == 0) throw std::runtime_error("no Default_Ignorable_Code_Point in " + folder);

    // "00A0;NO-BREAK SPACE;Zs;0;CS;<noBreak> 0020;;;;N;NON-BREAKING SPACE;;;;": the code point, then the category.
    std::ifstream data = open(folder, "UnicodeData.txt");
    int categorised = 0;
    for (std::string line; std::getline(data, line);) {
        const std::size_t first = line.find(';');
        const std::size_t second = line.find(';', first + 1);
        const std::size_t third = line.find(';', second + 1);
        if (third == std::string::npos) continue;
        const std::uint32_t c = hex(line.substr(0, first));
        const std::string category = line.substr(second + 1, third - second - 1);
        if (category == "Cc" || category == "Zl" || category == "Zp" || (category == "Zs" && c != 0x20)) {
            mark(flags, c, c);
            ++categorised;
        }
    }
    if (categorised == 0) throw std::runtime_error("no control or separator in " + folder + "/UnicodeData.txt");
    // Set by hand because neither loop reaches them: U+FFF9 to U+FFFB are format characters (Cf)
    // outside Default_Ignorable_Code_Point, and noncharacters have no line in UnicodeData.txt.
    mark(flags, 0xfff9, 0xfffb);
    mark(flags, 0xfffe, 0xffff);
    return flags;
}

std::string version(const std::string& folder) {
    std::ifstream derived = open(folder, "DerivedCoreProperties.txt");
    std::string line;
    std::getline(derived, line);
    // "# DerivedCoreProperties-15.0.0.txt"
    const std::size_t dash = line.find('-');
    const std::size_t end = line.rfind(".txt");
    // An unexpected first line is returned whole, so the caller's trace still shows what was read.
    if (dash == std::string::npos || end == std::string::npos || end <= dash) return line;
    return line.substr(dash + 1, end - dash - 1);
}

}  // namespace unicode_data
