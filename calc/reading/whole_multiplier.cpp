// The multiplier as a command line and a paste take it: one whole number, read to the same float as the window's field.
#include <string>

#include "calc/exact/exact_number.h"
#include "calc/multiplier.h"
#include "calc/reading/phrases.h"
#include "calc/reading/reading.h"

namespace calc {
namespace {

// The length of the number the window's reading takes from the start of the
// text: [sign] digits [. digits] [e [sign] digits], at least one mantissa
// digit, an exponent only with a digit; 0 for none.
std::size_t number_length(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const DecimalScan scan = scan_decimal(text.substr(i), true);
    return scan.length == 0 ? 0 : i + scan.length;
}

constexpr const char* multiplier_form = "give one number, such as 2.5, 0.5, -1 or 1e3, with a point and no comma";

}  // namespace

Reading<float> read_whole_multiplier(std::string_view text, Wording wording) {
    const auto failure = [&](const std::string& why) { return failed_reading<float>("multiplier", text, true, why); };
    if (text.size() > longest_value) return failure(too_long(text));
    const std::string_view body = trimmed(text);
    if (body.empty()) return failure(std::string("empty; ") + multiplier_form);
    if (number_length(body) != body.size()) {
        // "--multiplier --table" takes "--table" as the multiplier.
        const bool option_like = wording == Wording::command_line && body.size() > 1 && body[0] == '-' &&
                                 !is_digit(body[1]) && body[1] != '.';
        return failure(std::string("not a number; ") + multiplier_form +
                       (option_like ? " (the value of --multiplier is the next argument, even an option)" : ""));
    }
    Reading<float> r;
    r.value = read_multiplier(text);
    return r;
}

Reading<std::string> read_multiplier_paste(std::string_view text) {
    Reading<std::string> r;
    const std::string_view body = trimmed(text);
    if (body.size() > longest_value) {
        r.malformed = true;
        r.error = "paste refused: " + std::to_string(body.size()) + " bytes, and the multiplier holds at most " +
                  std::to_string(longest_value);
        return r;
    }
    // One number as read_whole_multiplier takes it holds only signs, digits, a point and e or E,
    // which typing gives; hexadecimal, which typing also gives, is no such number.
    const Reading<float> number = read_whole_multiplier(body, Wording::page);
    if (!number.value) {
        r.malformed = true;
        r.error = "paste refused: " + number.error;
        return r;
    }
    r.value = std::string(body);
    return r;
}

}  // namespace calc
