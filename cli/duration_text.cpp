// Splitting a count of seconds into the parts a reader takes in at a glance.
#include "cli/duration_text.h"

namespace cli {

std::string duration_text(std::uint64_t seconds) {
    static constexpr struct {
        std::uint64_t seconds;
        const char* unit;
    } parts[] = {{31536000, "y"}, {86400, "d"}, {3600, "h"}, {60, "min"}, {1, "s"}};
    std::string text;
    for (const auto& part : parts) {
        const std::uint64_t count = seconds / part.seconds;
        seconds %= part.seconds;
        if (count == 0) continue;
        if (!text.empty()) text += ' ';
        text += std::to_string(count) + " " + part.unit;
    }
    return text.empty() ? "0 s" : text;
}

}  // namespace cli
