// A request's texts read as the command line and a page read them: the multiplier's two readings and its paste,
// keyword case, the words of each, the multiplier that a capacity cannot use.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "calc/multiplier.h"
#include "calc/reading/request.h"

namespace {

// Feeds texts to the calc readers and compares the value, or the error's kind, field and exact
// message, with rows written out by hand. The request tests fill a RequestTexts field by field,
// pass it to read_request, and most hand the resulting Request on to answer or answer_table, so a
// refusal is pinned to the step that gives it. The multiplier is also tested by itself, because it
// has two readings that disagree on texts such as "2x". Multipliers from the two readings are
// compared through bits_of, since == takes -0 and 0 as equal.
std::uint32_t bits_of(float f) {
    std::uint32_t b = 0;
    // Copying the bytes is the defined way to see a float's bits; reading it through a cast
    // pointer would break the aliasing rules. The copy takes sizeof b bytes, so float must be 32
    // bits wide.
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Texts the window's field reads whole: the command line's reading gives the window's float for each.
TEST(WholeMultiplier, IsTheWindowsFloatForEveryWholeNumber) {
    const std::string many_digits = "3.14159265358979323846264338327950288419716939937510582097494459230781640628";
    // The list covers signs, a bare point on either side, exponents and outer white space, then
    // the edges of float: 1e400 overflows, 1e-46 rounds to 0, and 16777217 is 2^24 + 1, halfway
    // between two floats, so both readings must break the tie alike.
    for (const std::string& text :
         {std::string("1"), std::string("2.5"), std::string("-1"), std::string("-0"), std::string("+2"),
          std::string(".5"), std::string("5."), std::string("1e3"), std::string("1E+3"), std::string("2.5e-1"),
          std::string(" 7 "), std::string("\t3\n"), std::string("0.1"), std::string("1e400"), std::string("-1e400"),
          std::string("1e-46"), std::string("16777217"), std::string("007"), many_digits}) {
        SCOPED_TRACE(text);
        const calc::Reading<float> r = calc::read_whole_multiplier(text);
        // An assertion, not an expectation: the next line dereferences the value, which must not
        // happen when the text was refused.
        ASSERT_TRUE(r.value.has_value()) << r.error;
        EXPECT_EQ(bits_of(*r.value), bits_of(calc::read_multiplier(text)));
    }
    // The loop shows only that the two readings agree. This line and the next fix the results
    // themselves: the sign of -0 survives, and overflow gives infinity instead of an error.
    EXPECT_EQ(bits_of(*calc::read_whole_multiplier("-0").value), bits_of(-0.0f));
    EXPECT_EQ(*calc::read_whole_multiplier("1e400").value, std::numeric_limits<float>::infinity());
}

TEST(WholeMultiplier, RefusesWhatIsNotOneNumber) {
    const std::string form = "give one number, such as 2.5, 0.5, -1 or 1e3, with a point and no comma";
    // Expected only for "--table" and "-x", which look like options; "-" and "+-1" get the plain
    // message.
    const std::string option = " (the value of --multiplier is the next argument, even an option)";
    // White space alone counts as empty, and a tab is quoted as \x09. "0x10", "inf" and "nan" are
    // refused although strtof would take them. The last row is all digits but one byte over the
    // limit of 1024: its length is the error, and the quote stops after 64 characters.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "multiplier \"\": empty; " + form},
        {" \t", "multiplier \" \\x09\": empty; " + form},
        {"abc", "multiplier \"abc\": not a number; " + form},
        {"2x", "multiplier \"2x\": not a number; " + form},
        {"1,000", "multiplier \"1,000\": not a number; " + form},
        {"0x10", "multiplier \"0x10\": not a number; " + form},
        {"inf", "multiplier \"inf\": not a number; " + form},
        {"nan", "multiplier \"nan\": not a number; " + form},
        {"1e", "multiplier \"1e\": not a number; " + form},
        {"1e+", "multiplier \"1e+\": not a number; " + form},
        {".", "multiplier \".\": not a number; " + form},
        {"-", "multiplier \"-\": not a number; " + form},
        {"+-1", "multiplier \"+-1\": not a number; " + form},
        {"1 2", "multiplier \"1 2\": not a number; " + form},
        {"--table", "multiplier \"--table\": not a number; " + form + option},
        {"-x", "multiplier \"-x\": not a number; " + form + option},
        {std::string(1025, '1'),
         "multiplier \"" + std::string(64, '1') + "...\": too long: 1025 bytes, and a value has at most 1024"},
    };
    for (const auto& c : cases) {
        const calc::Reading<float> r = calc::read_whole_multiplier(c.text);
        EXPECT_FALSE(r.value.has_value()) << c.text;
        // A text that is empty or too long counts as malformed too, not just one that is no
        // number.
        EXPECT_TRUE(r.malformed) << c.text;
        EXPECT_EQ(r.error, c.error);
    }
}

// A paste takes every text that typing into the field can produce and that reads as one number.
TEST(MultiplierPaste, TakesEveryTypableTextThatIsOneNumber) {
    // White space is dropped at the ends only: " 3.5\n" keeps "3.5", while "2\n3" is refused. A
    // "2" with 1023 zeros is exactly 1024 bytes and passes; 1025 sevens do not. The text with a
    // NUL is built with its length, since a plain literal would stop at the NUL and become the
    // acceptable "2".
    const struct {
        std::string pasted;
        std::string kept;  // empty: refused
    } cases[] = {
        {"0.5", "0.5"},     {".5", ".5"},         {"2.", "2."},         {"1e3", "1e3"},
        {"1E3", "1E3"},     {"1e400", "1e400"},   {"-1", "-1"},         {"+2", "+2"},
        {"3.4e38", "3.4e38"}, {"-.5e-3", "-.5e-3"}, {" 3.5\n", "3.5"}, {"\t7 ", "7"},
        {"-0", "-0"},       {"2" + std::string(1023, '0'), "2" + std::string(1023, '0')},
        {"abc", ""},        {"1,5", ""},          {"0x10", ""},         {"1e", ""},
        {"", ""},           {" ", ""},            {"--", ""},           {"e5", ""},
        {"1 2", ""},        {"2\n3", ""},         {std::string("2\0", 2), ""}, {"inf", ""},
        {std::string(1025, '7'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        const calc::Reading<std::string> r = calc::read_multiplier_paste(c.pasted);
        if (c.kept.empty()) {
            EXPECT_FALSE(r.value.has_value());
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(r.error.rfind("paste refused: ", 0), 0u) << r.error;
        } else {
            ASSERT_TRUE(r.value.has_value()) << r.error;
            // The kept text is what was pasted, less the outer white space, not a number printed
            // again: "1E3" keeps its capital and "2." its point.
            EXPECT_EQ(*r.value, c.kept);
            // What the field then holds reads as the command line reads it.
            EXPECT_TRUE(calc::read_whole_multiplier(*r.value).value.has_value());
        }
    }
    EXPECT_EQ(calc::read_multiplier_paste("1,5").error,
              "paste refused: multiplier \"1,5\": not a number; give one number, such as 2.5, 0.5, -1 or 1e3, with "
              "a point and no comma");
    // An overlong paste gets a message of its own, with the byte count and no quote of the text.
    EXPECT_EQ(calc::read_multiplier_paste(std::string(40000, '7')).error,
              "paste refused: 40000 bytes, and the multiplier holds at most 1024");
}

// Sets one field and leaves the others, the reading and the wording at their defaults; callers
// change the copy they get back when they need more.
calc::RequestTexts texts_with(calc::Field field, const std::string& text) {
    calc::RequestTexts texts;
    texts.set(field, text);
    return texts;
}

// The page reads its multiplier field as the window does; the command line reads one whole number.
TEST(Request, MultiplierReadingIsChosenByTheCaller) {
    for (const char* text : {"abc", "2x", "", "1,5"}) {
        SCOPED_TRACE(text);
        calc::RequestTexts texts = texts_with(calc::Field::multiplier, text);
        // multiplier_reading is still at its default here, and under it even "abc" and the empty
        // text give a request.
        const calc::Answered<calc::Request> field = calc::read_request(texts);
        ASSERT_TRUE(field.value.has_value()) << field.error.message;
        EXPECT_EQ(bits_of(field.value->multiplier), bits_of(calc::read_multiplier(text)));
        // Only the reading changes on the same texts, so the refusal below can come from nothing
        // else.
        texts.multiplier_reading = calc::MultiplierReading::whole_number;
        const calc::Answered<calc::Request> whole = calc::read_request(texts);
        EXPECT_FALSE(whole.value.has_value());
        EXPECT_EQ(whole.error.kind, calc::RequestError::Kind::unreadable);
        EXPECT_EQ(whole.error.field, calc::Field::multiplier);
    }
}

TEST(Request, UnitsKeywordsIgnoreCase) {
    // The last text is the label "Binary Bytes" of the units table in lower case, so a label is
    // accepted as well as the short keyword.
    for (const char* text : {"binary", "BINARY", " Binary ", "binary bytes"}) {
        const calc::Answered<calc::Request> r = calc::read_request(texts_with(calc::Field::units, text));
        ASSERT_TRUE(r.value.has_value()) << text << ": " << r.error.message;
        EXPECT_EQ(r.value->units, calc::Units::binary_bytes) << text;
        // The name is the short keyword whichever form was typed, even for "binary bytes".
        EXPECT_STREQ(r.value->units_name, "binary");
    }
    // The escape character must appear in the message as the four characters \x1b, so printing the
    // error sends no control sequence to a terminal.
    const calc::Answered<calc::Request> r = calc::read_request(texts_with(calc::Field::units, "\x1b[0m"));
    ASSERT_FALSE(r.value.has_value());
    EXPECT_EQ(r.error.message, "--units: \"\\x1b[0m\" is none of decimal, binary or bits");
    // Within 1024 bytes white space around the keyword does not count; beyond, the text is too long.
    const std::string padded = std::string(1018, ' ') + "binary";
    // 1018 spaces and the 6 letters of "binary" make exactly 1024 bytes, the longest text
    // accepted.
    ASSERT_TRUE(calc::read_request(texts_with(calc::Field::units, padded)).value.has_value());
    // One more space makes 1025 bytes. The refusal shows that the length is taken before white
    // space is trimmed; trimmed first, this would still read as "binary".
    const calc::Answered<calc::Request> long_text = calc::read_request(texts_with(calc::Field::units, " " + padded));
    ASSERT_FALSE(long_text.value.has_value());
    EXPECT_EQ(long_text.error.message,
              "--units: \"" + std::string(64, ' ') + "...\": too long: 1025 bytes, and a value has at most 1024");
}

// Throws when the texts cannot be read, so an error in the result comes from calc::answer and not
// from reading. ASSERT macros cannot be used here because they need a function that returns void.
calc::Answered<calc::Answer> answer_to(const calc::RequestTexts& texts) {
    const calc::Answered<calc::Request> request = calc::read_request(texts);
    if (!request.value) throw std::runtime_error(request.error.message);
    return calc::answer(*request.value);
}

// A total that is not a number names the factor that is 0 and the one that is infinite, and the field of the first.
TEST(Request, NotANumberNamesItsFactors) {
    // 10^300 alone fits a double, whose largest value is about 1.8 * 10^308. Times a rate of 10^38
    // it is 10^338, so it is the product that overflows, as the last row's message says.
    const std::string eons = "1" + std::string(300, '0') + "s";  // beyond the double range times 10^38 B/s
    // Each row brings 0 and infinity together, whose product is not a number. In the third, 3e38
    // bytes are 2.4e39 bits, above the largest float of about 3.4e38, so the rate is infinite. The
    // expected field is the multiplier wherever it is one of the two factors, and the duration in
    // the one row without it.
    const struct {
        std::vector<std::pair<calc::Field, std::string>> texts;
        calc::Field field;
        const char* cause;
    } cases[] = {
        {{{calc::Field::duration, "0"}, {calc::Field::multiplier, "1e400"}},
         calc::Field::multiplier,
         "a zero duration times an infinite multiplier"},
        // The smallest float of bytes per pixel times 10^-10 frames per second is 0 as a float.
        {{{calc::Field::bytes_per_pixel, "1e-45"}, {calc::Field::frame_rate, "1e-10"}, {calc::Field::channels, "0"},
          {calc::Field::multiplier, "-1e400"}},
         calc::Field::multiplier,
         "a zero rate (video and audio together) times an infinite multiplier"},
        {{{calc::Field::stream_rate, "3e38B/s"}, {calc::Field::units, "bits"}, {calc::Field::multiplier, "0"}},
         calc::Field::multiplier,
         "an infinite rate times a zero multiplier"},
        {{{calc::Field::bytes_per_pixel, "3e38"}, {calc::Field::duration, "0"}},
         calc::Field::duration,
         "an infinite rate times a zero duration"},
        {{{calc::Field::stream_rate, "1e38B/s"}, {calc::Field::duration, eons}, {calc::Field::multiplier, "-0"}},
         calc::Field::multiplier,
         "a rate times a duration beyond the double range, times a zero multiplier"},
    };
    for (const auto& c : cases) {
        calc::RequestTexts texts;
        texts.multiplier_reading = calc::MultiplierReading::whole_number;
        for (const auto& [field, text] : c.texts) texts.set(field, text);
        SCOPED_TRACE(c.cause);
        const calc::Answered<calc::Answer> a = answer_to(texts);
        ASSERT_FALSE(a.value.has_value());
        EXPECT_EQ(a.error.kind, calc::RequestError::Kind::no_answer);
        EXPECT_EQ(a.error.field, c.field);
        EXPECT_EQ(a.error.message, std::string("the storage total has no value: ") + c.cause + " is not a number");
    }
}

// The rows whose time passes 2^53 s have none and say why; the others keep theirs; a multiplier that allows no
// time is the whole table's error.
TEST(Request, TableRowsWithoutATimeStandAlone) {
    calc::RequestTexts texts;
    texts.table = true;
    texts.set(calc::Field::fit, "100000000000000000000000");
    calc::Answered<calc::Request> request = calc::read_request(texts);
    ASSERT_TRUE(request.value.has_value()) << request.error.message;
    const calc::Answered<std::vector<calc::TableRow>> table = calc::answer_table(*request.value);
    ASSERT_TRUE(table.value.has_value()) << table.error.message;
    std::vector<std::string> without;
    for (const calc::TableRow& row : *table.value) {
        SCOPED_TRACE(row.preset_label);
        // Comparing the two flags for inequality demands exactly one of them: a row has a time or
        // a reason, never both and never neither.
        EXPECT_NE(row.answer.fit_seconds.has_value(), !row.answer.no_fit.empty());
        // A row has no time when 10^23 bytes would last 2^53 seconds or longer, about 9.007 *
        // 10^15. At 5 million bytes per second they would last 2 * 10^16, so such a row lands
        // here.
        if (!row.answer.fit_seconds) {
            without.push_back(row.preset_label);
            EXPECT_EQ(row.answer.no_fit,
                      "at least 9007199254740992 seconds fit, the longest duration that is counted exactly");
        }
        // The same row as one calculation: its time, or the same reason as its error.
        calc::RequestTexts one;
        // The label goes back in as the text of the preset, so it must be readable just as the
        // table prints it, double spaces included.
        one.set(calc::Field::preset, row.preset_label);
        one.set(calc::Field::fit, "100000000000000000000000");
        const calc::Answered<calc::Answer> single = answer_to(one);
        if (row.answer.fit_seconds) {
            ASSERT_TRUE(single.value.has_value()) << single.error.message;
            EXPECT_EQ(single.value->fit_seconds, row.answer.fit_seconds);
        } else {
            ASSERT_FALSE(single.value.has_value());
            // A single calculation has no row to hold the reason, so it becomes the error, with
            // the option's name in front.
            EXPECT_EQ(single.error.message, "--fit: " + row.answer.no_fit);
        }
    }
    // 10^23 / 2^53 is about 11.1 million bytes per second: the rows whose video and audio are slower.
    EXPECT_EQ(without, (std::vector<std::string>{"NTSC DV25", "PAL  DV25", "NTSC DV50", "PAL  DV50", "HDV 720p",
                                                 "HDV 1080i"}));

    // The table flag and the fit size stay set; only the multiplier is new. Reading still
    // succeeds, and the refusal comes from answer_table.
    texts.set(calc::Field::multiplier, "0");
    request = calc::read_request(texts);
    ASSERT_TRUE(request.value.has_value()) << request.error.message;
    const calc::Answered<std::vector<calc::TableRow>> none = calc::answer_table(*request.value);
    ASSERT_FALSE(none.value.has_value());
    EXPECT_EQ(none.error.kind, calc::RequestError::Kind::no_answer);
    EXPECT_EQ(none.error.message, "--fit: the multiplier must be more than 0");
}

// A page's messages name its fields, never an option.
TEST(Request, PageWordingNamesThePagesFields) {
    // A row with two different fields tests a clash between them. A row that names one field twice
    // just sets the same text again, so one loop serves both kinds.
    const struct {
        calc::Field first, second;
        std::string first_text, second_text;
        std::string command_line, page;
    } cases[] = {
        {calc::Field::compression, calc::Field::bytes_per_pixel, "DV25", "2",
         "options --compression and --bytes-per-pixel cannot be given together",
         "Compression and Bytes per pixel cannot be given together: give one of them"},
        {calc::Field::time, calc::Field::duration, "1 day", "5m",
         "options --time and --duration cannot be given together",
         "Time and Duration cannot be given together: give one of them"},
        {calc::Field::units, calc::Field::units, "furlongs", "furlongs",
         "--units: \"furlongs\" is none of decimal, binary or bits",
         "Display Units: \"furlongs\" is none of decimal, binary or bits"},
        {calc::Field::multiplier, calc::Field::multiplier, "--table", "--table",
         "multiplier \"--table\": not a number; give one number, such as 2.5, 0.5, -1 or 1e3, with a point and no "
         "comma (the value of --multiplier is the next argument, even an option)",
         "multiplier \"--table\": not a number; give one number, such as 2.5, 0.5, -1 or 1e3, with a point and no "
         "comma"},
    };
    for (const auto& c : cases) {
        calc::RequestTexts texts;
        // The multiplier row needs this reading, since the default one accepts texts that are not
        // numbers and would give no error to compare.
        texts.multiplier_reading = calc::MultiplierReading::whole_number;
        texts.set(c.first, c.first_text);
        texts.set(c.second, c.second_text);
        for (const calc::Wording wording : {calc::Wording::command_line, calc::Wording::page}) {
            texts.wording = wording;
            const calc::Answered<calc::Request> r = calc::read_request(texts);
            ASSERT_FALSE(r.value.has_value());
            // For a clash, the error belongs to the field listed second in the row, in both
            // wordings.
            EXPECT_EQ(r.error.field, c.second);
            EXPECT_EQ(r.error.message, wording == calc::Wording::page ? c.page : c.command_line);
        }
    }
    calc::RequestTexts texts = texts_with(calc::Field::multiplier, "0");
    texts.set(calc::Field::fit, "64GB");
    texts.wording = calc::Wording::page;
    // answer receives only the request, so the wording chosen on the texts has to travel inside it
    // for the message to begin with "Fits" and not "--fit".
    const calc::Answered<calc::Answer> a = calc::answer(*calc::read_request(texts).value);
    EXPECT_EQ(a.error.message, "Fits: the multiplier must be more than 0");
}

// A multiplier stored as 0 has no longest time, and the message says why, in either reading.
TEST(Request, FitWithAMultiplierStoredAsZero) {
    // The smallest float above 0 is about 1.4e-45, and what lies below half of it, about
    // 7.006e-46, rounds to 0; 7e-46 falls just short. A positive text lost this way is quoted in
    // full, even the "x" after "1e-46x". A typed zero, a negative number or a text without a
    // number gets the plain message.
    const struct {
        const char* multiplier;
        calc::MultiplierReading reading;
        const char* error;
    } cases[] = {
        {"1e-46", calc::MultiplierReading::whole_number,
         "--fit: the multiplier \"1e-46\" is stored as 0, the float nearest to it (the smallest above 0 is about "
         "1.4e-45)"},
        {"+7e-46", calc::MultiplierReading::whole_number,
         "--fit: the multiplier \"+7e-46\" is stored as 0, the float nearest to it (the smallest above 0 is about "
         "1.4e-45)"},
        {"1e-46x", calc::MultiplierReading::as_field,
         "--fit: the multiplier \"1e-46x\" is stored as 0, the float nearest to it (the smallest above 0 is about "
         "1.4e-45)"},
        {"0.0", calc::MultiplierReading::whole_number, "--fit: the multiplier must be more than 0"},
        {"-1e-46", calc::MultiplierReading::whole_number, "--fit: the multiplier must be more than 0"},
        {"x", calc::MultiplierReading::as_field, "--fit: the multiplier must be more than 0"},
    };
    for (const auto& c : cases) {
        calc::RequestTexts texts = texts_with(calc::Field::multiplier, c.multiplier);
        texts.set(calc::Field::fit, "64GB");
        texts.multiplier_reading = c.reading;
        const calc::Answered<calc::Request> request = calc::read_request(texts);
        // A multiplier of 0 is no reading error. The request must be made first, and it has to
        // carry the multiplier's text for answer to quote.
        ASSERT_TRUE(request.value.has_value()) << request.error.message;
        const calc::Answered<calc::Answer> a = calc::answer(*request.value);
        ASSERT_FALSE(a.value.has_value()) << c.multiplier;
        EXPECT_EQ(a.error.kind, calc::RequestError::Kind::no_answer);
        // The error belongs to the fit field, although the multiplier is what rules out a time.
        EXPECT_EQ(a.error.field, calc::Field::fit);
        EXPECT_EQ(a.error.message, c.error);
    }
}

}  // namespace
