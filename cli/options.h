// The command line of brimlo-rate as given: which options, with which texts, before any value is read.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "calc/reading/request.h"

namespace cli {

// The command line's own options; every input of a calculation is calc's (calc::field_rows).
enum class Opt {
    table,
    codecs,
    format,
    list,
    help,
    version,
};
inline constexpr std::size_t own_option_count = static_cast<std::size_t>(Opt::version) + 1;

enum class Arg { none, required, optional };

// An option: one of calc's inputs (`field`), or one of the command line's own (`opt`).
struct KnownOption {
    std::optional<calc::Field> field;
    Opt opt;                 // when field is empty
    const char* name;        // without the leading "--"
    Arg arg;
    const char* value_name;  // for the help: "LABEL", "CAPACITY"
    const char* help;
    bool with_list;          // may be given with --list (--format: the catalogue's form)
};

// Every option, in the order the help lists them: calc's inputs, then the command line's own.
const std::vector<KnownOption>& known_options();

// What was given: each option at most once, with its text ("" for a flag, or
// for --list without a table). The inputs' texts are calc's request texts.
class CommandLine {
public:
    bool given(Opt opt) const { return own_[index(opt)].has_value(); }
    const std::string& text(Opt opt) const { return *own_[index(opt)]; }
    bool given(const KnownOption& option) const {
        return option.field ? inputs_.given(*option.field) : given(option.opt);
    }
    const calc::RequestTexts& inputs() const { return inputs_; }

    void set(const KnownOption& option, std::string text) {
        if (option.field)
            inputs_.set(*option.field, std::move(text));
        else
            own_[index(option.opt)] = std::move(text);
    }

private:
    static std::size_t index(Opt opt) { return static_cast<std::size_t>(opt); }
    calc::RequestTexts inputs_;
    std::array<std::optional<std::string>, own_option_count> own_;
};

// "--name value" and "--name=value"; "--list" takes its table from the next
// argument unless that begins with "-" (an empty one is taken, as "--list=");
// "-h" is "--help"; "--" ends the options.
// The error is a sentence for the user, empty on success.
struct Parsed {
    CommandLine line;
    std::string error;
};
Parsed parse_command_line(const std::vector<std::string>& args);

}  // namespace cli
