// Dispatch: help, version, label lists, one calculation or the preset table.
#include "cli/program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/calculation.h"
#include "cli/options.h"
#include "cli/output.h"

namespace cli {
namespace {

// Starts the error messages and names the command in the help hint, so the two stay the same.
constexpr const char* program_name = "brimlo-rate";

Outcome usage(std::string message, bool point_to_help) {
    std::string err = std::string(program_name) + ": " + message + "\n";
    if (point_to_help) err += std::string("Try '") + program_name + " --help' for more information.\n";
    return {exit_usage, {}, err};
}

}  // namespace

Outcome run(const std::vector<std::string>& args) {
    const Parsed parsed = parse_command_line(args);
    if (!parsed.error.empty()) return usage(parsed.error, true);
    const CommandLine& line = parsed.line;
    if (line.given(Opt::help)) return {exit_success, help_text(), {}};
    if (line.given(Opt::version)) return {exit_success, version_text(), {}};
    try {
        if (line.given(Opt::list)) {
            for (const KnownOption& entry : known_options())
                if (!entry.with_list && line.given(entry))
                    return usage("option --list cannot be given with --" + std::string(entry.name), true);
            return {exit_success, render_list(line.text(Opt::list), read_format(line)), {}};
        }
        const Request request = read_request(line);
        if (request.codecs) return {exit_success, render_codecs(request, answer_codecs(request)), {}};
        if (request.table) return {exit_success, render_table(request, answer_table(request)), {}};
        return {exit_success, render_answer(request, answer(request)), {}};
    } catch (const Failure& failure) {
        return {failure.status, {}, std::string(program_name) + ": " + failure.message + "\n"};
    }
}

int main(int argc, char** argv) {
    const Outcome outcome = run(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    // A full disk or a closed pipe must not pass for success: the reason is the first failed write's.
    errno = 0;
    int reason = 0;
    // The output is one block, handed to the system in one write: stdio's own buffer would only add
    // its allocation and a copy.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout) != outcome.out.size()) reason = errno;
    if (std::fflush(stdout) != 0 && reason == 0) reason = errno;
    const bool failed = std::ferror(stdout) != 0;
    std::fwrite(outcome.err.data(), 1, outcome.err.size(), stderr);
    if (failed) {
        if (reason != 0) {
            std::fprintf(stderr, "%s: cannot write the output: %s\n", program_name, std::strerror(reason));
        } else {
            std::fprintf(stderr, "%s: cannot write the output\n", program_name);
        }
        return exit_no_result;
    }
    return outcome.status;
}

}  // namespace cli
