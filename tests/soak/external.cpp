// Soak of the real program from outside: random input, then Escape; it must exit 0 with no sanitizer report.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "tests/soak/actions.h"
#include "tests/soak/soak.h"

namespace soak {
namespace {

using Clock = std::chrono::steady_clock;

// Program::track accepts a window only when its name equals this text exactly; with another title
// the run fails at startup with no window found.
constexpr char window_title[] = "Brimlo Data Rate Calculator";
// Where the window lays out its multiplier field, choices and result fields (window coordinates).
constexpr Rect multiplier_in_window{175, 500, 60, 20};
// The multiplier's rectangle is in this list as well, so general clicks also reach it.
// run_external shifts each entry by the window's position on the screen.
constexpr Rect widgets_in_window[] = {
    {50, 10, 251, 35},   {40, 85, 195, 20},   {40, 120, 195, 20}, {80, 150, 155, 20}, {80, 180, 155, 20},
    {80, 215, 155, 25},  {80, 295, 155, 20},  {175, 325, 60, 20}, {175, 355, 60, 20}, {80, 390, 155, 25},
    {80, 470, 155, 20},  {175, 500, 60, 20},  {80, 535, 155, 25},
};

// The program's windows come and go (menus, tooltips); a query about one that
// has just gone is no error of this test.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

// The child process as seen from outside: its exit, its standard error and its windows. These
// change only while pump or finish_output runs, so the getters tell the state as of the last such
// call.
class Program {
public:
    Program(Display* display, SelectionOwner& owner) : display_(display), owner_(owner) {}

    // Needs at least one word in the command. True means only that the fork worked: a program that
    // cannot be executed ends with status 127, which a later pump picks up.
    bool start(const std::vector<std::string>& command) {
        int pipe_fds[2];
        // Both ends close themselves at exec. The copy that dup2 puts on standard error does not
        // inherit the flag and stays open in the program.
        if (pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            dup2(pipe_fds[1], STDERR_FILENO);
            std::vector<char*> argv;
            for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            // Leaves without running exit handlers or flushing stdio buffers that the child has
            // copied from this process.
            _exit(127);
        }
        // As long as this process held a write end, reading would never reach the end of the
        // output.
        close(pipe_fds[1]);
        stderr_fd_ = pipe_fds[0];
        // read_stderr reads until nothing is left, and a blocking descriptor would hang it there.
        fcntl(stderr_fd_, F_SETFL, O_NONBLOCK);
        return true;
    }

    // Handles X events and the program's output for this long.
    void pump(double seconds) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        // The body runs at least once, so even a time of zero handles what is waiting.
        do {
            // XPending also flushes requests still buffered in Xlib when no event is queued, so
            // input sent just before reaches the server.
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                // The selection owner sees each event first; only those it does not take are
                // looked at as window changes.
                if (!owner_.handle(event)) track(event);
            }
            read_stderr();
            reap();
            pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {stderr_fd_, POLLIN, 0}};
            const auto left = std::chrono::duration<double>(until - Clock::now()).count();
            // Sleeps until the server or the program has something, or the time is up. The added
            // millisecond rounds up: 0.4 ms left would become a timeout of 0 and spin. Once the
            // pipe is closed, only the display is polled.
            poll(fds, stderr_fd_ >= 0 ? 2 : 1, left > 0 ? static_cast<int>(left * 1000) + 1 : 0);
        } while (Clock::now() < until);
    }

    bool exited() const { return exited_; }
    int status() const { return status_; }
    Window window() const { return window_; }
    bool window_gone() const { return window_gone_; }
    const std::string& errors() const { return stderr_text_; }

    // Positions are asked for afresh at each call. The tracked windows are children of the root,
    // so their coordinates are already root coordinates. A window that has gone meanwhile makes
    // the query return 0 and is skipped.
    std::vector<Rect> menus() const {
        std::vector<Rect> rects;
        for (const Window w : menus_) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(display_, w, &a) != 0 && a.map_state == IsViewable)
                rects.push_back({a.x, a.y, a.width, a.height});
        }
        return rects;
    }

    void kill_it() {
        // A process that has been reaped must not be signalled, since its number may belong to
        // another by then. The pump that follows collects the status of a killed one.
        if (!exited_) kill(pid_, SIGKILL);
        pump(0.5);
    }

    // Reads what is left of the output once the program has gone.
    void finish_output() {
        // At most 50 waits of 100 ms, about 5 seconds. The limit matters when a process started by
        // the program still holds the pipe open, as the end of the output would then not come.
        for (int i = 0; i < 50 && stderr_fd_ >= 0; ++i) {
            pollfd fd{stderr_fd_, POLLIN, 0};
            poll(&fd, 1, 100);
            read_stderr();
        }
    }

private:
    void track(const XEvent& event) {
        if (event.type == MapNotify) {
            const Window w = event.xmap.window;
            // Menus and tooltips bypass the window manager and carry this flag. Other windows are
            // examined only until the main one is found.
            if (event.xmap.override_redirect) {
                menus_.insert(w);
            } else if (window_ == 0) {
                char* name = nullptr;
                // The name is allocated by Xlib and has to be freed whether it matches or not.
                if (XFetchName(display_, w, &name) != 0 && name != nullptr) {
                    if (std::strcmp(name, window_title) == 0) window_ = w;
                    XFree(name);
                }
            }
        } else if (event.type == UnmapNotify || event.type == DestroyNotify) {
            const Window w = event.type == UnmapNotify ? event.xunmap.window : event.xdestroywindow.window;
            // Erasing a window that is not in the set does nothing, so no test of its kind is
            // needed.
            menus_.erase(w);
            // Stays set once the main window was unmapped or destroyed, even if it were mapped
            // again.
            if (w == window_ && window_ != 0) window_gone_ = true;
        }
    }

    void read_stderr() {
        if (stderr_fd_ < 0) return;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(stderr_fd_, buffer, sizeof buffer);
            if (n > 0) {
                stderr_text_.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            // Zero is the end of the output: the descriptor becomes -1, which stops further reads
            // and ends finish_output. A negative result, usually no data yet, leaves it open for
            // the next pump.
            if (n == 0) {
                close(stderr_fd_);
                stderr_fd_ = -1;
            }
            return;
        }
    }

    void reap() {
        // A child can be waited for only once, so nothing is asked after its status has been
        // stored.
        if (exited_ || pid_ <= 0) return;
        int status = 0;
        // WNOHANG makes the call return 0 at once while the program is still running.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            status_ = status;
        }
    }

    Display* display_;
    SelectionOwner& owner_;
    pid_t pid_ = -1;
    int stderr_fd_ = -1;
    bool exited_ = false;
    // The raw value from waitpid, to be read with the W macros; it stays 0 until reap has set
    // exited_.
    int status_ = 0;
    Window window_ = 0;
    bool window_gone_ = false;
    std::set<Window> menus_;
    std::string stderr_text_;
};

// Sends a trace recorded by an earlier run; false when it cannot be read.
bool replay(const std::string& path, XInput& input, SelectionOwner& owner, Program& program, const Rect& placed,
            double tick) {
    std::vector<TracedInput> inputs;
    if (!read_trace(path, inputs)) return false;
    for (const TracedInput& traced : inputs) {
        if (program.exited()) break;
        // A record of this kind sends nothing; it sets the pause used after the inputs that follow
        // it.
        if (traced.kind == 't') {
            tick = traced.tick;
            continue;
        }
        // This run's window position is passed along, as the window may lie elsewhere than when
        // the trace was recorded.
        send(traced, input, owner, placed.x, placed.y);
        program.pump(tick);
    }
    return true;
}

// Matches fragments shared by many reports: "Sanitizer" is found in "AddressSanitizer", for
// example. The same words printed by the program for another reason would count too.
bool has_report(const std::string& text) {
    return text.find("Sanitizer") != std::string::npos || text.find("runtime error") != std::string::npos ||
           text.find("Invalid read") != std::string::npos || text.find("Invalid write") != std::string::npos;
}

std::string describe(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
    return "status " + std::to_string(status);
}

}  // namespace

int run_external(const Options& options, const std::vector<std::string>& command) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "SOAK FAILURE: cannot open the display\n");
        return 1;
    }
    // Xlib's default handler ends the process on an error, which a query about a closed menu would
    // set off.
    XSetErrorHandler(ignore_x_errors);
    const Window root = DefaultRootWindow(display);
    // Selected and synchronised before the program starts, so that the mapping of its first window
    // cannot be missed.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    // The time limit counts from here, so waiting for the window uses up part of it.
    const Clock::time_point start = Clock::now();
    int result = 1;
    Trace trace;
    if (!options.trace.empty()) {
        trace.file = std::fopen(options.trace.c_str(), "w");
        if (trace.file == nullptr) {
            std::perror(options.trace.c_str());
            XCloseDisplay(display);
            return 1;
        }
    }
    {
        // The inner block makes the owner and the input go before the trace file and the display
        // they use are closed.
        SelectionOwner owner(display, trace.file != nullptr ? &trace : nullptr);
        XInput input(display, trace.file != nullptr ? &trace : nullptr);
        Program program(display, owner);
        std::deque<std::string> history;
        // Only prints; each caller sets ok itself where the run goes on to the cleanup below.
        auto fail = [&](const std::string& why) {
            std::fprintf(stderr, "SOAK FAILURE (seed %llu): %s\n  last actions, oldest first:\n",
                         static_cast<unsigned long long>(options.seed), why.c_str());
            for (const std::string& action : history) std::fprintf(stderr, "    %s\n", action.c_str());
        };

        if (!program.start(command)) {
            std::fprintf(stderr, "SOAK FAILURE: cannot start %s\n", command[0].c_str());
            XCloseDisplay(display);
            return 1;
        }
        // Generous: the program may run under valgrind.
        while (program.window() == 0 && !program.exited() && Clock::now() - start < std::chrono::seconds(90))
            program.pump(0.05);
        bool ok = program.window() != 0;
        if (!ok) fail(program.exited() ? "the program ended before it showed its window"
                                       : "the program's window did not appear");

        if (ok) {
            Window child = 0;
            int x = 0;
            int y = 0;
            XWindowAttributes a{};
            XGetWindowAttributes(display, program.window(), &a);
            // A window manager may have put the window into a frame, and its attributes then give
            // a position inside that frame. Translating its corner yields the position on the
            // screen.
            XTranslateCoordinates(display, program.window(), root, 0, 0, &x, &y, &child);
            const Rect placed{x, y, a.width, a.height};
            trace.origin_x = x;
            trace.origin_y = y;
            const Rect m = multiplier_in_window;
            // With the window at 100,50 the field starts at 275,550. The menus are passed as a
            // call, not a list, so that each plan sees those open at that time.
            Scene scene{placed, {x + m.x, y + m.y, m.w, m.h}, {}, [&program] { return program.menus(); }};
            for (const Rect& r : widgets_in_window) scene.widgets.push_back({x + r.x, y + r.y, r.w, r.h});
            Planner planner(options.seed, input, owner, scene);
            XSetInputFocus(display, program.window(), RevertToParent, CurrentTime);
            program.pump(0.2);

            int done = 0;
            if (!options.replay.empty()) {
                if (!replay(options.replay, input, owner, program, placed, options.tick)) {
                    fail("cannot read the trace " + options.replay);
                    ok = false;
                }
                program.pump(0.5);
                if (program.exited() || program.window_gone()) {
                    fail("the program ended before the final Escape, with " + describe(program.status()));
                    ok = false;
                }
                done = options.actions;  // no random input after a replay
            }
            // The limits are tested between actions, so one that has begun is carried out in full.
            for (; ok && done < options.actions &&
                   std::chrono::duration<double>(Clock::now() - start).count() < options.seconds;
                 ++done) {
                std::deque<Step> steps;
                // Planned only after the previous action has run, because the choice depends on
                // open menus. The description is stored before the steps run, so the action that
                // ends the program is the last one listed.
                history.push_back(planner.plan(steps));
                if (history.size() > 30) history.pop_front();
                for (Step& step : steps) {
                    while (!step.run()) program.pump(options.tick);
                    // Within a burst this pause is left out, but a step that returns false still
                    // pumps before it is tried again.
                    if (!step.burst) program.pump(options.tick);
                }
                if (program.exited() || program.window_gone()) {
                    fail("the program ended before the final Escape, with " + describe(program.status()));
                    ok = false;
                }
                // Clicks outside can take the focus away, and keys would then miss the program.
                // With a batch of 50 it is given back after actions 0, 50, 100 and so on; the
                // batch must not be 0.
                if (done % options.batch == 0) XSetInputFocus(display, program.window(), RevertToParent, CurrentTime);
            }

            if (ok) {
                // An open menu takes Escape itself: close it first, and try again if one was still open.
                for (int attempt = 0; attempt < 4 && !program.exited(); ++attempt) {
                    for (int i = 0; i < 10 && !program.menus().empty(); ++i) {
                        int ox = 0;
                        int oy = 0;
                        planner.outside_point(ox, oy);
                        input.move(ox, oy);
                        input.button(1, true);
                        input.button(1, false);
                        program.pump(0.1);
                    }
                    XSetInputFocus(display, program.window(), RevertToParent, CurrentTime);
                    program.pump(0.1);
                    input.tap(XK_Escape);
                    // Up to 3 seconds for the key to work before the next attempt.
                    for (int i = 0; i < 30 && !program.exited(); ++i) program.pump(0.1);
                }
                // Leak checking or valgrind can take a while at exit.
                for (int i = 0; i < 600 && !program.exited(); ++i) program.pump(0.1);
                if (!program.exited()) {
                    fail("Escape did not end the program");
                    ok = false;
                }
            }
            // A replay is left out because done was set to the full number there without any
            // action being planned.
            if (options.replay.empty())
                std::printf("soak of the program: %d actions (%d with a menu open), %d pastes served, %.1f s\n", done,
                            planner.menu_actions(), owner.served(),
                            std::chrono::duration<double>(Clock::now() - start).count());
            std::fflush(stdout);
        }
        // Does no more than pump when the program has already ended. The rest of the output must
        // be collected before it is searched for reports.
        program.kill_it();
        program.finish_output();
        // WEXITSTATUS has a meaning only after a normal exit, hence the order of the two tests.
        if (ok && (!WIFEXITED(program.status()) || WEXITSTATUS(program.status()) != 0)) {
            fail("the program ended with " + describe(program.status()));
            ok = false;
        }
        // Tested apart from the status, since a sanitizer can be set to report and carry on,
        // leaving an exit status of 0.
        if (ok && has_report(program.errors())) {
            fail("the program's standard error holds a sanitizer or memcheck report");
            ok = false;
        }
        if (!ok && !program.errors().empty())
            std::fprintf(stderr, "--- the program's standard error ---\n%s--- end ---\n", program.errors().c_str());
        std::printf("soak of the program: %s\n", ok ? "passed" : "FAILED");
        std::fflush(stdout);
        result = ok ? 0 : 1;
    }
    if (trace.file != nullptr) std::fclose(trace.file);
    XCloseDisplay(display);
    return result;
}

}  // namespace soak
