// Soak test of the calculator under random real input in an X server; see usage() for the two runs.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/soak/soak.h"

namespace soak {

// Exits with 2 when the folder can't be made, the status main also gives for wrong arguments, so
// it stays apart from the 1 of a failed run.
StubOpener::StubOpener() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/brimlo-soak-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    dir_ = pattern;
    const std::string opener = dir_ + "/xdg-open";
    // The temporary stream closes at the end of this statement, so the script is completely
    // written before chmod makes it executable.
    std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
    chmod(opener.c_str(), 0755);
    const char* path = std::getenv("PATH");
    setenv("PATH", (dir_ + ":" + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);
}

// rmdir removes only an empty folder, so the script has to go first. PATH keeps its changed value.
StubOpener::~StubOpener() {
    unlink((dir_ + "/xdg-open").c_str());
    rmdir(dir_.c_str());
}

}  // namespace soak

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: brimlo_soak [--replay TRACE]   build the window here, drive it and check its results\n"
                 "       brimlo_soak [--replay TRACE] --external PROGRAM [ARG...]\n"
                 "                            run PROGRAM (through any wrapper) and drive it from outside\n"
                 "  --replay sends a recorded trace instead of random input\n"
                 "environment: BRIMLO_SOAK_SEED, BRIMLO_SOAK_ACTIONS, BRIMLO_SOAK_SECONDS, BRIMLO_SOAK_TICK_MS,\n"
                 "  BRIMLO_SOAK_TRACE (record the input sent into this file, for --replay)\n"
                 "needs DISPLAY: run it through scripts/with-xvfb.sh, never on a desktop in use\n");
}

// An unset and an empty variable both give the fallback; text that doesn't start with a number
// gives 0.
double number_from_env(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtod(text, nullptr) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    soak::Options options{};
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--replay") == 0) {
        options.replay = argv[2];
        first = 3;
    }
    const bool external = argc > first && std::strcmp(argv[first], "--external") == 0;
    // With --replay T, first is 3, so --external needs argc of at least 5 to have a program after
    // it. Anything else left over is refused too.
    if ((argc > first && !external) || (external && argc < first + 2)) {
        usage();
        return 2;
    }

    const char* seed_text = std::getenv("BRIMLO_SOAK_SEED");
    // Parsed as an integer because a double holds only 53 bits exactly and would change large
    // seeds. Base 0 also takes 0x values.
    options.seed = seed_text != nullptr && *seed_text != '\0' ? std::strtoull(seed_text, nullptr, 0) : 20240517u;
    options.actions = static_cast<int>(number_from_env("BRIMLO_SOAK_ACTIONS", external ? 400 : 4000));
    options.seconds = number_from_env("BRIMLO_SOAK_SECONDS", external ? 40 : 60);
    options.tick = number_from_env("BRIMLO_SOAK_TICK_MS", 2) / 1000.0;
    options.batch = 40;
    if (const char* trace = std::getenv("BRIMLO_SOAK_TRACE")) options.trace = trace;
    if (!options.replay.empty()) {
        std::printf("soak %s: replay of %s\n", external ? "of the program" : "in process", options.replay.c_str());
    } else {
        std::printf("soak %s: seed %llu (set BRIMLO_SOAK_SEED to repeat or vary), %d actions, at most %.0f s\n",
                    external ? "of the program" : "in process", static_cast<unsigned long long>(options.seed),
                    options.actions, options.seconds);
    }
    std::fflush(stdout);

    // A named object, so the stub stays on PATH until the run below has returned.
    const soak::StubOpener opener;
    if (external) return soak::run_external(options, std::vector<std::string>(argv + first + 1, argv + argc));
    return soak::run_in_process(options);
}
