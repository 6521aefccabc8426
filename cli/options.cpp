// Splitting the arguments into options and their texts; no value is interpreted here.
#include "cli/options.h"

#include <string_view>

#include "calc/reading/quoting.h"

namespace cli {
namespace {

// Splits the arguments into known options and their texts, stopping at the first mistake with a
// sentence for the user. The parser looks a name up in this table, and the row's argument kind
// decides whether a text is refused, demanded or optional; the result is stored in a CommandLine
// under the row's Opt. Rows must stand in the order of Opt, because known_option uses the
// enumerator as an index, and given_among reports in table order.
constexpr std::array<KnownOption, option_count> options_table{{
    {Opt::preset, "preset", Arg::required, "LABEL", "video preset: sets frame size, frame rate and compression"},
    {Opt::frame_size, "frame-size", Arg::required, "LABEL|WxH", "frame size, or width x height in pixels"},
    {Opt::frame_rate, "frame-rate", Arg::required, "LABEL|FPS", "frame rate, or frames per second"},
    {Opt::compression, "compression", Arg::required, "LABEL", "compression"},
    {Opt::bytes_per_pixel, "bytes-per-pixel", Arg::required, "X", "compression as bytes per pixel"},
    {Opt::stream_rate, "stream-rate", Arg::required, "RATE",
     "compression as a whole stream's rate (150Mbit/s, 18.75MB/s)"},
    {Opt::codec, "codec", Arg::required, "NAME",
     "compression as a recording codec by name, at the frame size and rate (see --list codecs)"},
    {Opt::sample_rate, "sample-rate", Arg::required, "LABEL|HZ", "audio sample rate (48, 44100, 192kHz)"},
    {Opt::sample_size, "sample-size", Arg::required, "LABEL|BITS", "audio sample size in bits, 1 to 64"},
    {Opt::channels, "channels", Arg::required, "LABEL|N", "audio channels, 0 to 1024"},
    {Opt::time, "time", Arg::required, "LABEL", "recording time (\"1 hour\", \"1 day\")"},
    {Opt::duration, "duration", Arg::required, "D", "recording time: 90m, 1h30m, 5400s, 2d, 1.5h"},
    {Opt::multiplier, "multiplier", Arg::required, "X", "storage multiplier (default 1)"},
    {Opt::units, "units", Arg::required, "UNITS", "decimal (default), binary or bits"},
    {Opt::fit, "fit", Arg::required, "CAPACITY", "longest time that fits: 64GB, 1.5TiB, 500000000000"},
    {Opt::table, "table", Arg::none, nullptr, "one row per preset, with the given audio"},
    {Opt::codecs, "codecs", Arg::none, nullptr,
     "with --table: one row per codec defined at the frame size and rate, for the time"},
    {Opt::format, "format", Arg::required, "FORMAT", "text (default), csv or json"},
    {Opt::list, "list", Arg::optional, "TABLE", "print the labels of one table, or of all; codecs: the codec catalogue"},
    {Opt::help, "help", Arg::none, nullptr, "print this help and exit"},
    {Opt::version, "version", Arg::none, nullptr, "print the version and exit"},
}};

const KnownOption* find_known(std::string_view name) {
    // Names must match in full, so "--dur" does not stand for "--duration". A table row left out
    // would still compile but hold a null name, which this comparison cannot take.
    for (const KnownOption& entry : options_table)
        if (name == entry.name) return &entry;
    return nullptr;
}

}  // namespace

const std::array<KnownOption, option_count>& known_options() { return options_table; }

const KnownOption& known_option(Opt opt) { return options_table[static_cast<std::size_t>(opt)]; }

std::vector<Opt> CommandLine::given_among(const std::vector<Opt>& opts) const {
    std::vector<Opt> found;
    // The table is the outer loop so that its order, not the caller's, decides the result; an
    // option listed twice in opts would appear twice.
    for (const KnownOption& entry : options_table)
        for (Opt opt : opts)
            if (opt == entry.opt && given(opt)) found.push_back(opt);
    return found;
}

Parsed parse_command_line(const std::vector<std::string>& args) {
    Parsed parsed;
    // Returns a copy of parsed, including the options accepted before the mistake, so a caller
    // must look at error before using the line.
    auto fail = [&parsed](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            // Nothing may follow "--", as the program takes no positional arguments; a final "--"
            // is accepted.
            if (i + 1 < args.size()) return fail("unexpected argument " + calc::quoted(args[i + 1]));
            break;
        }
        std::string_view name;
        std::optional<std::string> value;
        if (arg == "-h") {
            name = "help";
        } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            // The view points into args, which outlives the loop, so name stays valid without a
            // copy.
            const std::string_view body = std::string_view(arg).substr(2);
            const std::size_t equals = body.find('=');
            // The first "=" splits, so a value may contain more of them. Without one, equals is
            // npos and substr takes the whole rest.
            name = body.substr(0, equals);
            // "--fit=" yields an empty text, which differs from no value: the next argument is not
            // consumed.
            if (equals != std::string_view::npos) value = std::string(body.substr(equals + 1));
        } else if (arg.size() > 1 && arg[0] == '-') {
            // Other short options end here, while a lone "-" falls through to the unexpected
            // arguments.
            return fail("unknown option " + calc::quoted(arg));
        } else {
            return fail("unexpected argument " + calc::quoted(arg));
        }

        // Reached by an argument such as "--=5", whose name is empty.
        if (name.empty()) return fail("no option name before the \"=\" of " + calc::quoted(arg));
        const KnownOption* entry = find_known(name);
        if (entry == nullptr) return fail("unknown option " + calc::quoted("--" + std::string(name)));
        const std::string option = "--" + std::string(entry->name);
        // Checked before the text is stored, since set() would silently overwrite the first one.
        // "-h" with "--help" counts as twice.
        if (parsed.line.given(entry->opt)) return fail("option " + option + " is given twice");
        switch (entry->arg) {
        case Arg::none:
            // "--table=" is refused too, because an empty text is still a value.
            if (value) return fail("option " + option + " takes no value");
            // The empty text marks the flag as given; given() only asks whether a text is present.
            value = std::string();
            break;
        case Arg::required:
            if (!value) {
                if (i + 1 == args.size()) return fail("option " + option + " needs a value");
                // Takes the next argument whatever it looks like, which lets "--multiplier -1"
                // work, and moves i past it.
                value = args[++i];
            }
            break;
        case Arg::optional:
            if (!value) {
                value = std::string();
                // Looks ahead and moves i only when the argument is taken, so in "--list --help"
                // the second is still read as an option.
                if (i + 1 < args.size() && (args[i + 1].empty() || args[i + 1][0] != '-')) value = args[++i];
            }
            break;
        }
        // The cases above have either filled value or returned, so it can be dereferenced here.
        parsed.line.set(entry->opt, std::move(*value));
    }
    return parsed;
}

}  // namespace cli
