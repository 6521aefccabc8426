// The whole program as a function of its arguments: what goes to stdout and stderr, and the exit status.
#pragma once

#include <string>
#include <vector>

namespace cli {

struct Outcome {
    int status;
    std::string out;  // empty unless the status is 0
    std::string err;
};

Outcome run(const std::vector<std::string>& args);

// Runs the program on argv and writes its outcome; returns the exit status.
int main(int argc, char** argv);

}  // namespace cli
