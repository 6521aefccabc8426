// The options' texts handed to calc's request; its errors become exit statuses. The program's only link to calc.
#include "cli/calculation.h"

#include <utility>

#include "calc/reading/quoting.h"

namespace cli {
namespace {

// The inputs as calc reads them, and what the command line asks of it.
calc::RequestTexts request_texts(const CommandLine& line) {
    calc::RequestTexts texts = line.inputs();
    texts.table = line.given(Opt::table);
    texts.codecs = line.given(Opt::codecs);
    // On a command line a multiplier is typed once and whole: "abc" or "2x" is a mistake, not 0 or 2.
    texts.multiplier_reading = calc::MultiplierReading::whole_number;
    return texts;
}

Failure failure_of(const calc::RequestError& error) {
    return {error.kind == calc::RequestError::Kind::no_answer ? exit_no_result : exit_usage, error.message};
}

template <typename T>
T value_or_throw(calc::Answered<T> answered) {
    if (!answered.value) throw failure_of(answered.error);
    return std::move(*answered.value);
}

}  // namespace

Format read_format(const CommandLine& line) {
    if (!line.given(Opt::format)) return Format::text;
    static constexpr struct {
        const char* name;
        Format format;
    } formats[] = {{"text", Format::text}, {"csv", Format::csv}, {"json", Format::json}};
    const std::string& text = line.text(Opt::format);
    if (const std::string why = calc::length_refusal(text); !why.empty()) throw Failure{exit_usage, "--format: " + why};
    for (const auto& f : formats)
        if (calc::is_keyword(text, f.name)) return f.format;
    throw Failure{exit_usage, "--format: " + calc::quoted(text) + " is none of text, csv or json"};
}

Request read_request(const CommandLine& line) {
    Request r;
    r.format = read_format(line);
    static_cast<calc::Request&>(r) = value_or_throw(calc::read_request(request_texts(line)));
    return r;
}

Answer answer(const Request& request) { return value_or_throw(calc::answer(request)); }

std::vector<TableRow> answer_table(const Request& request) { return value_or_throw(calc::answer_table(request)); }

std::vector<CodecRow> answer_codecs(const Request& request) { return value_or_throw(calc::answer_codecs(request)); }

}  // namespace cli
