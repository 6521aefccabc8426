// The options declared once: the completion's lists and the manual page's entries are calc's inputs and the command line's own.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calc/reading/request.h"
#include "cli/options.h"
#include "cli/program.h"

namespace {

std::string file_text(const char* path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The words of a text that begin with "--".
std::set<std::string> options_in(const std::string& text) {
    // "--" and the run of letters and hyphens after it (a plain scan: std::regex draws a false
    // maybe-uninitialized warning from GCC 12 in the sanitizer builds).
    std::set<std::string> found;
    const auto word = [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; };
    for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at)) {
        std::size_t end = at + 2;
        while (end < text.size() && word(text[end])) ++end;
        if (end > at + 2) found.insert(text.substr(at, end - at));
        at = end;
    }
    return found;
}

// The text between two markers, after the first `from` and before the next `to`.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t start = text.find(from);
    EXPECT_NE(start, std::string::npos) << from;
    if (start == std::string::npos) return {};
    const std::size_t end = text.find(to, start + from.size());
    return text.substr(start + from.size(), end - start - from.size());
}

std::set<std::string> options_where(bool (*pick)(const cli::KnownOption&)) {
    std::set<std::string> names;
    for (const cli::KnownOption& option : cli::known_options())
        if (pick(option)) names.insert("--" + std::string(option.name));
    return names;
}

bool has_form(const cli::KnownOption& o, calc::FieldForm form) {
    return o.field && calc::field_row(*o.field).form == form;
}

TEST(DeclaredOnce, CompletionListsAreTheOptions) {
    const std::string script = file_text(BRIMLO_COMPLETION_FILE);
    ASSERT_FALSE(script.empty());
    // Every option is offered.
    EXPECT_EQ(options_in(between(script, "local options=\"", "\"")), options_where([](const cli::KnownOption&) {
                  return true;
              }));
    // The flags, which take no value, are the words that do not take the next word as theirs.
    EXPECT_EQ(options_in(between(script, "elif [[ $word == --* &&", "]]; then")),
              options_where([](const cli::KnownOption& o) { return !o.field && o.opt != cli::Opt::format &&
                                                                       o.opt != cli::Opt::list; }));
    // Labels of the table of the option's name, the codecs' names, and values of their own form.
    EXPECT_EQ(options_in(between(script, "case $option in", "table=\"${option#--}\"")),
              options_where([](const cli::KnownOption& o) { return has_form(o, calc::FieldForm::label); }));
    EXPECT_EQ(options_in(between(script, "table=\"${option#--}\" ;;", "table=codecs")),
              options_where([](const cli::KnownOption& o) { return has_form(o, calc::FieldForm::codec); }));
    EXPECT_EQ(options_in(between(script, "[[ $cur == -* ]] || return ;;", "esac")),
              (options_where([](const cli::KnownOption& o) { return has_form(o, calc::FieldForm::free); })));
    // After --list, the options that go with it.
    EXPECT_EQ(options_in(between(script, "local with_list=\"", "\"")), options_where([](const cli::KnownOption& o) {
                  return o.with_list && (o.field || o.opt != cli::Opt::list);
              }));
    const calc::FieldRow& units = calc::field_row(calc::Field::units);
    EXPECT_NE(script.find(std::string("--units) COMPREPLY=($(compgen -W '") + units.keywords + "'"), std::string::npos);
}

// ".BI \-\-frame\-size " LABEL\fR|\fPW" x H" is "--frame-size" with "LABEL|WxH".
TEST(DeclaredOnce, ManualPageHasAnEntryForEveryOption) {
    const std::string page = file_text(BRIMLO_MANUAL_PAGE);
    ASSERT_FALSE(page.empty());
    const std::string options = between(page, ".SH OPTIONS", ".SH CODECS");
    std::set<std::string> entries;
    std::istringstream lines(options);
    std::string line;
    bool after_tp = false;
    for (std::string previous; std::getline(lines, line); previous = line) {
        after_tp = previous == ".TP";
        if (!after_tp) continue;
        std::string plain;
        for (std::size_t i = line.find(' ') + 1; i < line.size(); ++i) {
            if (line.compare(i, 2, "\\f") == 0) {
                i += 2;
            } else if (line[i] == '\\' || line[i] == '"' || line[i] == ' ') {
            } else {
                plain += line[i];
            }
        }
        entries.insert(plain);
    }
    std::set<std::string> expected;
    for (const cli::KnownOption& option : cli::known_options()) {
        std::string entry = (!option.field && option.opt == cli::Opt::help ? "-h,--" : "--") + std::string(option.name);
        if (option.arg != cli::Arg::none) entry += std::string(option.arg == cli::Arg::optional ? "[" : "") +
                                                   option.value_name + (option.arg == cli::Arg::optional ? "]" : "");
        expected.insert(entry);
    }
    EXPECT_EQ(entries, expected);
}

// The page's address keys are calc's names (the page reads its list from calc); each is the option's.
TEST(DeclaredOnce, EveryInputIsAnOptionOfItsName) {
    for (const calc::FieldRow& row : calc::field_rows()) {
        EXPECT_EQ(calc::field_named(row.name), row.field) << row.name;
        bool found = false;
        for (const cli::KnownOption& option : cli::known_options())
            found = found || (option.field == row.field && std::string(option.name) == row.name);
        EXPECT_TRUE(found) << row.name;
    }
}

// --list goes with the options declared to go with it (--format, and --help and --version, which answer
// first) and refuses every other, each by its name.
TEST(DeclaredOnce, ListGoesWithTheOptionsDeclaredSo) {
    for (const cli::KnownOption& option : cli::known_options()) {
        if (!option.field && option.opt == cli::Opt::list) continue;
        const std::string name = "--" + std::string(option.name);
        std::vector<std::string> args{"--list", "codecs", name};
        if (option.arg == cli::Arg::required) args.push_back(!option.field && option.opt == cli::Opt::format ? "csv" : "1");
        const cli::Outcome outcome = cli::run(args);
        if (option.with_list) {
            EXPECT_EQ(outcome.status, 0) << name << ": " << outcome.err;
        } else {
            EXPECT_EQ(outcome.status, 2) << name;
            EXPECT_NE(outcome.err.find("option --list cannot be given with " + name + "\n"), std::string::npos)
                << name << ": " << outcome.err;
        }
    }
}

}  // namespace
