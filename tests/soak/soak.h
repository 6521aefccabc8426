// The two soak runs: the window built in this process, and the real program driven from outside.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soak {

struct Options {
    std::uint64_t seed;
    int actions;        // random actions before the final Escape
    int batch;          // actions between two checks of the results (in-process run)
    double seconds;     // the random phase stops early after this long
    double tick;        // seconds between two input steps
    std::string trace;  // file to record every input into, or empty
    std::string replay; // a recorded trace to send instead of random input, or empty
};

// A temporary folder whose "xdg-open" does nothing, put first on PATH, so the
// logo button opens no browser. Removed by the destructor.
class StubOpener {
public:
    StubOpener();
    ~StubOpener();
    StubOpener(const StubOpener&) = delete;
    StubOpener& operator=(const StubOpener&) = delete;

private:
    std::string dir_;
};

// Both return the process exit status: 0 when every check held.
int run_in_process(const Options& options);
int run_external(const Options& options, const std::vector<std::string>& command);

}  // namespace soak
