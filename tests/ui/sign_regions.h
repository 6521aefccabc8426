// Where the six "X" signs show, and the check that two pictures of the window agree there.
#pragma once

#include <sstream>
#include <string>

#include "tests/ui/x_program.h"

namespace uitest {

// In window coordinates at scale 1: from inside the sign's frame to the choice or field on its row,
// which is drawn over the rest of the sign's box. A caret left beside an X lies in here.
inline constexpr int sign_regions[][4] = {{24, 150, 56, 25}, {24, 180, 56, 25}, {24, 325, 151, 25},
                                          {24, 355, 151, 25}, {24, 470, 56, 25}, {24, 500, 151, 25}};

// "same", or the first sign (by its row) and pixel where the pictures differ; `scale` is the display's.
inline std::string sign_difference(const Screenshot& a, const Screenshot& b, double scale) {
    const auto at = [scale](int v) { return static_cast<int>(v * scale); };
    for (const auto& r : sign_regions)
        for (int y = at(r[1]); y < at(r[1] + r[3]); ++y)
            for (int x = at(r[0]); x < at(r[0] + r[2]); ++x)
                if (a.at(x, y) != b.at(x, y)) {
                    std::ostringstream where;
                    where << "the sign at y " << r[1] << ", at (" << x << ", " << y << "): " << a.at(x, y)
                          << " against " << b.at(x, y);
                    return where.str();
                }
    return "same";
}

}  // namespace uitest
