// The characters a message shows escaped, as read from the Unicode character database that Debian's unicode-data installs.
#pragma once

#include <string>
#include <vector>

namespace unicode_data {

// One flag per code point, U+0000 to U+10FFFF: whether a message shows it
// escaped. That is every control (Cc), every Default_Ignorable_Code_Point,
// every space separator (Zs) but U+0020, the line and paragraph separators
// (Zl, Zp), the interlinear annotation characters U+FFF9 to U+FFFB and the
// noncharacters U+FFFE and U+FFFF; read from DerivedCoreProperties.txt and
// UnicodeData.txt in the folder. Throws std::runtime_error when a file is
// missing or holds no such line.
std::vector<bool> escaped_code_points(const std::string& folder);

// The version in the first line of DerivedCoreProperties.txt ("15.0.0").
std::string version(const std::string& folder);

}  // namespace unicode_data
