// Command-line benchmark: the whole brimlo-rate process for one calculation, and for the codec table,
// against a program that only prints three lines, run interleaved and compared pair by pair; then
// --table --fit in each format.
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// fork + exec to the end of the process, its output to /dev/null; a negative time when it failed.
double run_ms(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const double start = now_ms();
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd >= 0) dup2(null_fd, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    const double elapsed = now_ms() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Paired {
    std::vector<double> program_ms, floor_ms, ratio;
};

// Runs the two commands in pairs, alternating which goes first so that neither gains from its place;
// empty when a run failed.
Paired run_pairs(const std::vector<std::string>& program, const std::vector<std::string>& floor, int pairs) {
    Paired p;
    for (int i = 0; i < pairs; ++i) {
        double a = 0, f = 0;
        if (i % 2 == 0) {
            a = run_ms(program);
            f = run_ms(floor);
        } else {
            f = run_ms(floor);
            a = run_ms(program);
        }
        if (a < 0 || f < 0) {
            std::fprintf(stderr, "pair %d: a run failed (%s)\n", i + 1, a < 0 ? program[0].c_str() : floor[0].c_str());
            return {};
        }
        p.program_ms.push_back(a);
        p.floor_ms.push_back(f);
        p.ratio.push_back(a / f);
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    int pairs = 300;
    std::string program = BRIMLO_CLI_PATH;
    std::string floor = BRIMLO_FLOOR_PATH;
    if (argc > 1) pairs = std::atoi(argv[1]);
    if (argc > 3) {
        program = argv[2];
        floor = argv[3];
    }
    if (pairs < 1 || argc == 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s [pairs [brimlo-rate three-lines-program]]\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> one{program};
    const std::vector<std::string> bare{floor};

    // Untimed runs first, so both start from warm caches.
    for (int i = 0; i < 5; ++i) {
        run_ms(one);
        run_ms(bare);
    }
    const Paired one_run = run_pairs(one, bare, pairs);
    if (one_run.ratio.empty()) return 1;
    std::printf("one calculation, whole process, over %d interleaved pairs (medians; ratio pair by pair)\n", pairs);
    std::printf("%-34s %10s\n", "", "time (ms)");
    std::printf("%-34s %10.3f\n", "brimlo-rate (defaults)", median(one_run.program_ms));
    std::printf("%-34s %10.3f\n", "three-line floor", median(one_run.floor_ms));
    const double r = median(one_run.ratio);
    std::printf("%-34s %10.3f   goal <= 1.3: %s\n", "ratio", r, r <= 1.3 ? "met" : "NOT met");

    // Every codec at one camera setting, with the time that fits: the comparison a user makes. Its 34
    // rows each take a calculation, three texts and an exact search for the time: about ten times the
    // work of one calculation, which the goal allows within twice the floor.
    const std::vector<std::string> codecs{program,       "--table",      "--codecs", "--frame-size", "1920x1080",
                                          "--frame-rate", "25",          "--fit",    "1TB"};
    const Paired codec_run = run_pairs(codecs, bare, pairs);
    if (codec_run.ratio.empty()) return 1;
    std::printf("\n--table --codecs at 1920x1080, 25 fps, --fit 1TB, over %d interleaved pairs\n", pairs);
    std::printf("%-34s %10.3f\n", "brimlo-rate --table --codecs", median(codec_run.program_ms));
    std::printf("%-34s %10.3f\n", "three-line floor", median(codec_run.floor_ms));
    const double rc = median(codec_run.ratio);
    std::printf("%-34s %10.3f   goal <= 2: %s\n", "ratio", rc, rc <= 2 ? "met" : "NOT met");

    const int runs = std::max(pairs / 3, 1);
    std::printf("\n--table --fit 64GB, %d runs per format (median per run)\n", runs);
    for (const char* format : {"text", "csv", "json"}) {
        const std::vector<std::string> table{program, "--table", "--fit", "64GB", "--format", format};
        run_ms(table);
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const double t = run_ms(table);
            if (t < 0) {
                std::fprintf(stderr, "--table --format %s failed\n", format);
                return 1;
            }
            times.push_back(t);
        }
        const double m = median(times);
        std::printf("%-34s %10.3f   goal < 5 ms: %s\n", (std::string("--format ") + format).c_str(), m,
                    m < 5 ? "met" : "NOT met");
    }
    return 0;
}
