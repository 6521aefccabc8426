// Running the built brimlo-rate as a real process, through the cross-build emulator when there is one.
#pragma once

#include <string>
#include <vector>

namespace cli_test {

struct Result {
    std::string out;
    std::string err;
    int status = -1;  // exit status; -1 when the process did not exit normally
};

// One run of the program with these arguments (no shell in between). With
// `stdout_path` its standard output is that file instead of a pipe ("/dev/full").
Result run_program(const std::vector<std::string>& args, const char* stdout_path = nullptr);

// Many runs, a few at a time side by side; the results in the order of the argument lists.
std::vector<Result> run_programs(const std::vector<std::vector<std::string>>& arg_lists);

// The program's stdout split into lines (without their '\n').
std::vector<std::string> lines_of(const std::string& text);

}  // namespace cli_test
