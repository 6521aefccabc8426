// Spawned children with two pipes each; the children of a batch are read with poll so none blocks on a full pipe.
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "cli_program.h"  // generated: the program's path and the emulator's command

namespace cli_test {
namespace {

struct Child {
    pid_t pid = -1;
    int out_fd = -1;
    int err_fd = -1;
    std::size_t index = 0;
};

std::vector<std::string> command_for(const std::vector<std::string>& args) {
    std::vector<std::string> command;
    for (const char* item : brimlo_test::emulator) command.emplace_back(item);
    command.emplace_back(brimlo_test::program);
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

Child start(const std::vector<std::string>& args, std::size_t index, const char* stdout_path) {
    std::vector<std::string> command = command_for(args);
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // posix_spawn rather than fork: qemu-i386 hangs in a forked child of an emulated process.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdout_path != nullptr) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdout_path, O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    }
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    // The emulator is named as on PATH.
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + command.front());
    close(out[1]);
    close(err[1]);
    return {pid, out[0], err[0], index};
}

// Reads whatever a pipe holds; closes it at its end.
void drain(int& fd, std::string& into) {
    char buffer[65536];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
        close(fd);
        fd = -1;
    }
}

int wait_status(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}


std::vector<Result> run_batch(const std::vector<std::vector<std::string>>& arg_lists, const char* stdout_path) {
    constexpr std::size_t side_by_side = 6;
    std::vector<Result> runs(arg_lists.size());
    std::vector<Child> children;
    std::size_t next = 0;
    while (next < arg_lists.size() || !children.empty()) {
        while (next < arg_lists.size() && children.size() < side_by_side) {
            children.push_back(start(arg_lists[next], next, stdout_path));
            ++next;
        }
        std::vector<pollfd> fds;
        for (const Child& c : children) {
            if (c.out_fd >= 0) fds.push_back({c.out_fd, POLLIN, 0});
            if (c.err_fd >= 0) fds.push_back({c.err_fd, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) throw std::runtime_error("poll failed");
        for (const pollfd& p : fds) {
            if (p.revents == 0) continue;
            for (Child& c : children) {
                if (c.out_fd == p.fd) drain(c.out_fd, runs[c.index].out);
                if (c.err_fd == p.fd) drain(c.err_fd, runs[c.index].err);
            }
        }
        for (auto it = children.begin(); it != children.end();) {
            if (it->out_fd < 0 && it->err_fd < 0) {
                runs[it->index].status = wait_status(it->pid);
                it = children.erase(it);
            } else {
                ++it;
            }
        }
    }
    return runs;
}

// Under Wine a start has, once in some thousands, ended with status 1 and not a word, the program
// never having run (seen in CI only, beside the window tests under Wine). The program never ends so:
// its status 1 always comes with a message. Such a run is made once more, and the log says so.
bool under_wine() {
    for (const char* item : brimlo_test::emulator)
        if (std::string(item).find("wine") != std::string::npos) return true;
    return false;
}

std::vector<Result> run_batch_once_more_if_wine_failed(const std::vector<std::vector<std::string>>& arg_lists,
                                                       const char* stdout_path) {
    std::vector<Result> runs = run_batch(arg_lists, stdout_path);
    if (!under_wine()) return runs;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (runs[i].status == 1 && runs[i].out.empty() && runs[i].err.empty()) {
            std::fprintf(stderr, "under Wine: a start ended with status 1 and no output; started once more\n");
            runs[i] = run_batch({arg_lists[i]}, stdout_path).front();
        }
    return runs;
}

}  // namespace

std::vector<Result> run_programs(const std::vector<std::vector<std::string>>& arg_lists) {
    return run_batch_once_more_if_wine_failed(arg_lists, nullptr);
}

Result run_program(const std::vector<std::string>& args, const char* stdout_path) {
    return run_batch_once_more_if_wine_failed({args}, stdout_path).front();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace cli_test
