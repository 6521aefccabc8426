// Runs of the program set against the status and the exact texts worked out for them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "process.h"

namespace cli_test {

using Args = std::vector<std::string>;

// The arguments as a test's trace shows them, each in brackets.
inline std::string shown(const Args& args) {
    std::string text;
    for (const std::string& a : args) text += "[" + a + "] ";
    return text;
}

struct Run {
    Args args;  // none: the case is left out on this system
    int status;
    std::string out;  // stdout, exactly
    std::string err;  // stderr, exactly
};

inline void expect_runs(const std::vector<Run>& cases) {
    std::vector<Args> arg_lists;
    for (const Run& c : cases) arg_lists.push_back(c.args);
    const std::vector<Result> runs = run_programs(arg_lists);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].args.empty()) continue;
        SCOPED_TRACE(shown(cases[i].args));
        EXPECT_EQ(runs[i].status, cases[i].status);
        EXPECT_EQ(runs[i].out, cases[i].out);
        EXPECT_EQ(runs[i].err, cases[i].err);
    }
}

inline std::string three(const char* video, const char* audio, const char* storage) {
    return std::string("Video rate:    ") + video + "\nAudio rate:    " + audio + "\nStorage total: " + storage + "\n";
}

inline Run usage_error(Args args, const std::string& message) {
    return {std::move(args), 2, "", "brimlo-rate: " + message + "\n"};
}

inline Run no_answer(Args args, const std::string& message) {
    return {std::move(args), 1, "", "brimlo-rate: " + message + "\n"};
}

// A usage error of the option parser, which points to the help.
inline Run parser_error(Args args, const std::string& message) {
    return {std::move(args), 2, "", "brimlo-rate: " + message + "\nTry 'brimlo-rate --help' for more information.\n"};
}

// Texts of one option that must read as one value: each gives, in CSV, exactly what the first gives.
struct Spellings {
    const char* option;
    std::vector<std::string> texts;
};

inline void expect_same_as_the_first(const std::vector<Spellings>& groups) {
    std::vector<Args> arg_lists;
    for (const Spellings& g : groups)
        for (const std::string& text : g.texts) arg_lists.push_back({g.option, text, "--format", "csv"});
    const std::vector<Result> runs = run_programs(arg_lists);
    std::size_t at = 0;
    for (const Spellings& g : groups) {
        const Result& first = runs[at];
        ASSERT_EQ(first.status, 0) << first.err;
        for (const std::string& text : g.texts) {
            SCOPED_TRACE(std::string(g.option) + " " + text);
            EXPECT_EQ(runs[at].status, 0) << runs[at].err;
            EXPECT_EQ(runs[at].out, first.out);
            ++at;
        }
    }
}

}  // namespace cli_test
