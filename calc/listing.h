// Items joined as a sentence lists them: "a", "a and b", "a, b and c".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace calc {

inline std::string listed(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
        out += items[i];
    }
    return out;
}

}  // namespace calc
