// The command line of brimlo-rate as given: which options, with which texts, before any value is read.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace cli {

// Every option, in the order the help lists them.
enum class Opt {
    preset,
    frame_size,
    frame_rate,
    compression,
    bytes_per_pixel,
    stream_rate,
    codec,
    sample_rate,
    sample_size,
    channels,
    time,
    duration,
    multiplier,
    units,
    fit,
    table,
    codecs,
    format,
    list,
    help,
    version,
};
inline constexpr std::size_t option_count = static_cast<std::size_t>(Opt::version) + 1;

enum class Arg { none, required, optional };

struct KnownOption {
    Opt opt;
    const char* name;        // without the leading "--"
    Arg arg;
    const char* value_name;  // for the help: "LABEL", "CAPACITY"
    const char* help;
};

const std::array<KnownOption, option_count>& known_options();
const KnownOption& known_option(Opt opt);

// What was given: each option at most once, with its text ("" for a flag, or
// for --list without a table).
class CommandLine {
public:
    bool given(Opt opt) const { return values_[index(opt)].has_value(); }
    const std::string& text(Opt opt) const { return *values_[index(opt)]; }
    // The options given among these, in the order of Opt.
    std::vector<Opt> given_among(const std::vector<Opt>& opts) const;

    void set(Opt opt, std::string text) { values_[index(opt)] = std::move(text); }

private:
    static std::size_t index(Opt opt) { return static_cast<std::size_t>(opt); }
    std::array<std::optional<std::string>, option_count> values_;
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
