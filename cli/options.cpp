// Splitting the arguments into options and their texts; no value is interpreted here.
#include "cli/options.h"

#include <string_view>

#include "calc/reading/quoting.h"

namespace cli {
namespace {

// A row is found by its name, never by its Opt's value, so the order here decides only the order
// of the help. The array's length comes from Opt: an enumerator added without a row would leave an
// entry whose name is null, which find_known would then compare.
constexpr struct {
    Opt opt;
    const char* name;
    Arg arg;
    const char* value_name;
    const char* help;
    bool with_list;
} own_options[own_option_count] = {
    {Opt::table, "table", Arg::none, nullptr, "one row per preset, with the given audio", false},
    {Opt::codecs, "codecs", Arg::none, nullptr,
     "with --table: one row per codec defined at the frame size and rate, for the time", false},
    {Opt::format, "format", Arg::required, "FORMAT", "text (default), csv or json", true},
    {Opt::list, "list", Arg::optional, "TABLE", "print the labels of one table, or of all; codecs: the codec catalogue",
     true},
    {Opt::help, "help", Arg::none, nullptr, "print this help and exit", true},
    {Opt::version, "version", Arg::none, nullptr, "print the version and exit", true},
};

std::vector<KnownOption> all_options() {
    std::vector<KnownOption> options;
    // Opt::table only fills the member: whoever uses an entry looks at field first and leaves opt
    // alone when field is set.
    for (const calc::FieldRow& row : calc::field_rows())
        options.push_back({row.field, Opt::table, row.name, Arg::required, row.value_name, row.help, false});
    for (const auto& own : own_options)
        options.push_back({std::nullopt, own.opt, own.name, own.arg, own.value_name, own.help, own.with_list});
    return options;
}

// Names match whole and case by case: "--form" is not taken for "--format". The pointer returned
// stays valid, since it points into the list known_options() keeps for the whole run.
const KnownOption* find_known(std::string_view name) {
    for (const KnownOption& entry : known_options())
        if (name == entry.name) return &entry;
    return nullptr;
}

}  // namespace

const std::vector<KnownOption>& known_options() {
    static const std::vector<KnownOption> options = all_options();
    return options;
}

Parsed parse_command_line(const std::vector<std::string>& args) {
    Parsed parsed;
    auto fail = [&parsed](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            if (i + 1 < args.size()) return fail("unexpected argument " + calc::quoted(args[i + 1]));
            break;
        }
        std::string_view name;
        std::optional<std::string> value;
        if (arg == "-h") {
            // Going on under the full name lets "-h --help" be caught as one option given twice.
            name = "help";
        } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            const std::string_view body = std::string_view(arg).substr(2);
            const std::size_t equals = body.find('=');
            // Only the first "=" splits: "--fit=a=b" has the name "fit" and the text "a=b".
            // Without one, equals is npos, so the whole body is the name and value stays unset,
            // which differs from the empty text of "--fit=".
            name = body.substr(0, equals);
            if (equals != std::string_view::npos) value = std::string(body.substr(equals + 1));
        } else if (arg.size() > 1 && arg[0] == '-') {
            return fail("unknown option " + calc::quoted(arg));
        } else {
            return fail("unexpected argument " + calc::quoted(arg));
        }

        if (name.empty()) return fail("no option name before the \"=\" of " + calc::quoted(arg));
        const KnownOption* entry = find_known(name);
        if (entry == nullptr) return fail("unknown option " + calc::quoted("--" + std::string(name)));
        const std::string option = "--" + std::string(entry->name);
        if (parsed.line.given(*entry)) return fail("option " + option + " is given twice");
        switch (entry->arg) {
        case Arg::none:
            if (value) return fail("option " + option + " takes no value");
            value = std::string();
            break;
        case Arg::required:
            // The next argument is taken whatever it looks like: in "--format --table" the text of
            // --format is "--table". The increment keeps the loop from reading it again as an
            // option.
            if (!value) {
                if (i + 1 == args.size()) return fail("option " + option + " needs a value");
                value = args[++i];
            }
            break;
        case Arg::optional:
            if (!value) {
                value = std::string();
                if (i + 1 < args.size() && (args[i + 1].empty() || args[i + 1][0] != '-')) value = args[++i];
            }
            break;
        }
        // By now each case has filled value or returned, so the dereference is sound.
        parsed.line.set(*entry, std::move(*value));
    }
    return parsed;
}

}  // namespace cli
