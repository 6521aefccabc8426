// Fuzzes multiplier reading: never past the text, never NaN, the C library's decimal reading in any locale.
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <string>
#include <string_view>

#include "calc/multiplier.h"
#include "fuzz_check.h"

namespace {

locale_t classic_locale = nullptr;

std::uint32_t bits_of(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// glibc's strtod in the classic locale, minus the two forms the multiplier does
// not read: hexadecimal stops after its leading 0, and the words inf, infinity
// and nan are no number at all. The text ends at its first NUL, which is no part
// of a number either.
float reference(const std::string& text) {
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, classic_locale);
    const std::string_view consumed(text.c_str(), static_cast<std::size_t>(end - text.c_str()));
    if (consumed.find_first_of("xX") != std::string_view::npos) return std::signbit(value) ? -0.0f : 0.0f;
    if (consumed.find_first_of("iInN") != std::string_view::npos) return 0.0f;
    return static_cast<float>(value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    classic_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    if (classic_locale == nullptr) std::abort();
    // Reading must not follow the process locale: run under one whose decimal point is a comma.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) std::setlocale(LC_ALL, "de_DE.utf8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A heap block of exactly the text's size with no terminator, so any read
    // past the end of the view hits AddressSanitizer's redzone.
    const std::unique_ptr<char[]> block(new char[size]);
    if (size != 0) std::memcpy(block.get(), data, size);
    const std::string_view text(block.get(), size);

    const float value = calc::read_multiplier(text);
    FUZZ_CHECK(!std::isnan(value), "text of %zu bytes", size);

    if (text.find_first_of("0123456789") == std::string_view::npos) {
        FUZZ_CHECK(bits_of(value) == bits_of(0.0f), "no digit in the text, yet read %a", static_cast<double>(value));
    }

    const std::string up_to_nul(block.get(), strnlen(block.get(), size));
    const float expected = reference(up_to_nul);
    FUZZ_CHECK(bits_of(value) == bits_of(expected), "read %a, the C library reads %a from \"%s\"",
               static_cast<double>(value), static_cast<double>(expected), up_to_nul.c_str());
    return 0;
}
