// Starts the built program and watches it from outside, as a window manager and a user would.
#include "tests/ui/x_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <thread>

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

// Runs a program as a child process and examines it from outside over the test's own X connection.
// Program's constructor starts the child and waits for a mapped window; its other methods then
// send XTest input to that window, read its properties and pixels, or collect the child's wait
// status. A Program keeps a reference to its XClient, so the client must be connected first and
// outlive it. run_to_end shares the same start code but follows a pipe instead of a window. Timed
// waits poll against deadlines from seconds_now(), and the temporary directory and stub opener at
// the end supply files for such runs.
extern char** environ;

namespace uitest {

namespace {

// Xlib's default handler ends the process; a window that vanished is an outcome to report instead.
int last_x_error = 0;
// Xlib calls this for the whole process and ignores the result. Errors can arrive well after the
// request that caused them, so a caller that needs the outcome clears last_x_error, sends its
// requests, calls XSync and only then reads it, as capture_window does.
int record_x_error(Display*, XErrorEvent* event) {
    last_x_error = event->error_code;
    return 0;
}

void pause_briefly() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

// Counts the zero bits below the lowest set bit: 0xff00 gives 8. An empty mask gives 0; without
// the test for it the loop would never end.
int mask_shift(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Scales a colour field of whatever width to 0..255. With the 5-bit mask 0xf800 the shift is 11
// and top is 31, so a field of 16 becomes 16 * 255 / 31 = 131. An empty mask gives 0 rather than a
// division by zero.
int channel(unsigned long pixel, unsigned long mask) {
    const unsigned long value = (pixel & mask) >> mask_shift(mask);
    const unsigned long top = mask >> mask_shift(mask);
    return top == 0 ? 0 : static_cast<int>(value * 255 / top);
}

// Forks and starts the program with the launch's arguments, and the test's environment with the
// launch's variables on top and those in `unset` removed. With `output` >= 0, the program's
// standard output and error both go there. Returns the child's id, or -1 when fork failed.
pid_t start_program(const Launch& launch, const std::vector<std::string>& unset, int output) {
    // Keyed by name so that later steps replace earlier ones. The order matters: inherited values,
    // then the launch's, then the removals, so a name in `unset` is gone even when the launch sets
    // it.
    std::map<std::string, std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        // The first '=' ends the name, so "A=b=c" is A with the value "b=c".
        const std::size_t eq = entry.find('=');
        if (eq != std::string::npos) variables[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [key, value] : launch.environment) variables[key] = value;
    for (const std::string& key : unset) variables.erase(key);
    std::vector<std::string> env_strings;
    for (const auto& [key, value] : variables) env_strings.push_back(key + "=" + value);
    // envp points into env_strings, which must therefore be complete before this and stay
    // unchanged until execve; argv depends on arg_strings in the same way. Both arrays need the
    // closing null pointer.
    std::vector<char*> envp;
    for (std::string& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    // execve does not search PATH, so this has to be a usable path. It also serves as the
    // program's argv[0].
    std::string program = BRIMLO_TEST_PROGRAM;
    std::vector<std::string> arg_strings{program};
    arg_strings.insert(arg_strings.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<char*> argv;
    for (std::string& s : arg_strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    // All strings and arrays are built before the fork. The child may then only make plain system
    // calls: an allocation there could hang on a heap lock that another thread held at the fork.
    const pid_t pid = fork();
    if (pid == 0) {
        if (output >= 0) {
            // The copies made by dup2 do not inherit close-on-exec, so the output stays open in
            // the program even though run_to_end's pipe ends are closed by execve.
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
        }
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve failed. _exit skips the exit handlers and the stdio buffers
        // copied from the test, which would otherwise run or print twice.
        _exit(127);
    }
    return pid;
}

// Takes the raw status from waitpid, not an exit code: a program that returned 3 reads "exit
// status 3", one that was killed reads "signal 9".
std::string describe_status(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

}  // namespace

double seconds_now() {
    // The steady clock keeps deadlines right when the system time is changed. Only differences
    // between two readings mean anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

std::string Screenshot::difference(const Screenshot& o) const {
    // Sizes are compared first because at() has no bounds check and the loops below use this
    // picture's size for both.
    if (width != o.width || height != o.height)
        return std::to_string(width) + "x" + std::to_string(height) + " against " + std::to_string(o.width) + "x" +
               std::to_string(o.height);
    // The count rises only for pixels that differ, since && skips the increment otherwise, and its
    // old value of 0 picks out the first one for the message.
    std::size_t count = 0;
    std::ostringstream first;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (at(x, y) != o.at(x, y) && count++ == 0)
                first << "first at (" << x << ", " << y << "): " << at(x, y) << " against " << o.at(x, y);
    if (count == 0) return "same";
    return std::to_string(count) + " pixels differ, " + first.str();
}

// --- XClient -------------------------------------------------------------------------------------

XClient::XClient() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        error_ = "no X display: run the window tests through scripts/with-xvfb.sh (make test)";
        return;
    }
    // Xlib reads DISPLAY itself here; `name` serves only the messages. On failure display_ stays
    // null, so error() must be checked before anything that uses the display.
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        error_ = std::string("cannot open X display ") + name;
        return;
    }
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
        error_ = "the X server has no XTest extension";
        return;
    }
    // The handler belongs to the process, not to this connection, and it stays installed after the
    // client is gone.
    XSetErrorHandler(record_x_error);
    // The program must not inherit this connection.
    fcntl(ConnectionNumber(display_), F_SETFD, FD_CLOEXEC);
    park();
}

XClient::~XClient() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

void XClient::pointer_away() {
    const int screen = DefaultScreen(display_);
    XTestFakeMotionEvent(display_, screen, DisplayWidth(display_, screen) - 2, DisplayHeight(display_, screen) - 2,
                         CurrentTime);
    // Fake input is only queued in Xlib's buffer. XSync sends it and waits until the server has
    // processed it, so the next step starts from the new state.
    XSync(display_, False);
}

void XClient::park() {
    pointer_away();
    // With PointerRoot, keys go to the window under the pointer, which is why the pointer is moved
    // away first.
    XSetInputFocus(display_, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

// --- Program -------------------------------------------------------------------------------------

Program::Program(XClient& x, const Launch& launch) : x_(x) {
    Display* d = x_.display();
    x_.park();
    // Selected before the start, so the window's MapNotify cannot be missed.
    XSelectInput(d, x_.root(), SubstructureNotifyMask);
    // The server must have the event selection before the child exists; left in the buffer, it
    // could arrive after the window was mapped.
    XSync(d, False);

    pid_ = start_program(launch, {}, -1);
    if (pid_ < 0) {
        error_ = std::string("fork failed: ") + std::strerror(errno);
        return;
    }

    const double deadline = seconds_now() + 10.0;
    while (window_ == 0 && seconds_now() < deadline) {
        // Empties Xlib's own queue before the select below: events already read from the socket
        // would not wake it.
        while (XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            // Only direct children of the root are reported this way. Override-redirect windows,
            // such as menus and tooltips, are passed over.
            if (event.type == MapNotify && event.xmap.event == x_.root() && !event.xmap.override_redirect) {
                window_ = event.xmap.window;
                break;
            }
        }
        if (window_ != 0) break;
        // running() also stores the end status that the message reads, so it has to come first.
        if (!running()) {
            error_ = "the program ended before showing its window (" + describe_status(end_status_) + ")";
            break;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(d), &fds);
        // Sleeps until the server sends something, but at most 10 ms, so that an early end of the
        // program and the deadline are noticed too. select may change both the set and the time,
        // so they are filled anew each round.
        timeval wait{0, 10000};
        select(ConnectionNumber(d) + 1, &fds, nullptr, nullptr, &wait);
    }
    // Deselect, sync, then drain, in this order: afterwards no old MapNotify is left for the next
    // Program on this connection to take for its own window.
    XSelectInput(d, x_.root(), NoEventMask);
    XSync(d, False);
    while (XPending(d) > 0) {
        XEvent ignored;
        XNextEvent(d, &ignored);
    }
    if (window_ == 0 && error_.empty()) error_ = "the program's window was not mapped within 10 s";
}

Program::~Program() {
    // Once reaped, the process id may belong to an unrelated process, so it must not be signalled.
    // The wait after the kill keeps the child from staying a zombie.
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

std::string Program::wm_name() const {
    XTextProperty property;
    if (XGetWMName(x_.display(), window_, &property) == 0 || property.value == nullptr) return {};
    std::string name(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return name;
}

std::optional<std::string> Program::utf8_property(const char* name) const {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so at most 16384 bytes are read.
    if (XGetWindowProperty(x_.display(), window_, x_.atom(name), 0, 4096, False, x_.atom("UTF8_STRING"), &type,
                           &format, &items, &after, &data) != Success ||
        data == nullptr)
        return std::nullopt;
    std::string value(reinterpret_cast<const char*>(data), items);
    XFree(data);
    if (format != 8) return std::nullopt;
    return value;
}

std::optional<XSizeHints> Program::size_hints() const {
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(x_.display(), window_, &hints, &supplied) == 0) return std::nullopt;
    // Only the fields whose bits are set in hints.flags carry values from the window; the caller
    // has to check them.
    return hints;
}

std::optional<std::pair<std::string, std::string>> Program::wm_class() const {
    XClassHint hint{};
    if (XGetClassHint(x_.display(), window_, &hint) == 0) return std::nullopt;
    std::pair<std::string, std::string> names{hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return names;
}

std::vector<WindowIcon> Program::icons() const {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<WindowIcon> result;
    if (XGetWindowProperty(x_.display(), window_, x_.atom("_NET_WM_ICON"), 0, 1L << 20, False, XA_CARDINAL, &type,
                           &format, &items, &after, &data) != Success ||
        data == nullptr)
        return result;
    // Format 32 arrives as one long per item: width, height, then width * height ARGB values, per image.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    std::size_t at = 0;
    // Each round needs two items for the header. A 16x16 image takes 2 + 256 items, so the next
    // header is at index 258. A size that is not positive or runs past the data ends the loop and
    // keeps the images read so far.
    while (format == 32 && at + 2 <= items) {
        WindowIcon icon;
        icon.width = static_cast<int>(values[at]);
        icon.height = static_cast<int>(values[at + 1]);
        at += 2;
        const std::size_t count = static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height);
        if (icon.width <= 0 || icon.height <= 0 || at + count > items) break;
        // Where long has 64 bits, Xlib extends the sign of each 32-bit item, so an opaque pixel
        // has its upper half filled with ones. The mask makes the values comparable with those of
        // as_argb.
        for (std::size_t i = 0; i < count; ++i) icon.argb.push_back(values[at + i] & 0xffffffffUL);
        at += count;
        result.push_back(std::move(icon));
    }
    XFree(data);
    return result;
}

bool Program::size(int& width, int& height) const {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x_.display(), window_, &attributes) == 0) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

std::optional<Screenshot> Program::capture() const { return capture_window(x_.display(), window_); }

std::optional<Screenshot> capture_window(Display* d, Window window) {
    XWindowAttributes attributes;
    last_x_error = 0;
    // XGetImage fails on a window that is not viewable, so this is asked first. The window can
    // still vanish between the two calls, which the check after XSync catches.
    if (XGetWindowAttributes(d, window, &attributes) == 0 || attributes.map_state != IsViewable) return std::nullopt;
    XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    XSync(d, False);
    if (image == nullptr || last_x_error != 0) {
        if (image != nullptr) XDestroyImage(image);
        return std::nullopt;
    }
    Screenshot shot;
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.pixels.reserve(static_cast<std::size_t>(shot.width * shot.height));
    const Visual* visual = attributes.visual;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            // XGetPixel deals with the image's byte order and depth; the visual's masks then
            // separate the colours.
            const unsigned long p = XGetPixel(image, x, y);
            shot.pixels.push_back({channel(p, visual->red_mask), channel(p, visual->green_mask),
                                   channel(p, visual->blue_mask)});
        }
    XDestroyImage(image);
    return shot;
}

std::optional<Screenshot> Program::capture_settled(double seconds) const {
    // Drawn: not one flat colour; settled: the same picture twice, 50 ms apart.
    const double deadline = seconds_now() + seconds;
    std::optional<Screenshot> previous;
    while (seconds_now() < deadline) {
        std::optional<Screenshot> shot = capture();
        if (shot) {
            const bool flat = std::all_of(shot->pixels.begin(), shot->pixels.end(),
                                          [&](const Rgb& c) { return c == shot->pixels.front(); });
            if (!flat && previous && *previous == *shot) return shot;
            // A flat picture clears the memory, so the two equal pictures must follow it. A failed
            // capture leaves it alone. At least two captures are needed, so a limit below about 50
            // ms gives nullopt.
            previous = flat ? std::nullopt : shot;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

bool Program::shows(const Screenshot& want, double seconds) const {
    const double deadline = seconds_now() + seconds;
    // The picture is tested at least once, even with a limit of 0.
    do {
        std::optional<Screenshot> shot = capture();
        if (shot && *shot == want) return true;
        pause_briefly();
    } while (seconds_now() < deadline);
    return false;
}

bool Program::shows_other_than(const Screenshot& old, double seconds) const {
    const double deadline = seconds_now() + seconds;
    do {
        std::optional<Screenshot> shot = capture();
        // A failed capture does not count as a different picture, but a changed window size does.
        if (shot && *shot != old) return true;
        pause_briefly();
    } while (seconds_now() < deadline);
    return false;
}

void Program::move_to(int x, int y) {
    Display* d = x_.display();
    int rx = 0, ry = 0;
    Window child = 0;
    // Translated anew for each move, since the window may have changed its place on the screen.
    XTranslateCoordinates(d, window_, x_.root(), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(d, DefaultScreen(d), rx, ry, CurrentTime);
    XSync(d, False);
}

void Program::glide_to(int from_x, int from_y, int x, int y) {
    constexpr int steps = 10;
    for (int i = 1; i <= steps; ++i) {
        // Computed from the start each time, multiplying before dividing, so rounding does not add
        // up: from 10 to 35 the first step is 12 and the tenth is exactly 35.
        move_to(from_x + (x - from_x) * i / steps, from_y + (y - from_y) * i / steps);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void Program::flick_to(int x, int y) {
    Display* d = x_.display();
    int rx = 0, ry = 0;
    Window child = 0;
    // This call waits for a reply, so it comes before the press. The three events after it then
    // stay in the buffer together until XSync.
    XTranslateCoordinates(d, window_, x_.root(), x, y, &rx, &ry, &child);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeMotionEvent(d, DefaultScreen(d), rx, ry, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
}

void Program::press() {
    XTestFakeButtonEvent(x_.display(), 1, True, CurrentTime);
    XSync(x_.display(), False);
}

void Program::release() {
    XTestFakeButtonEvent(x_.display(), 1, False, CurrentTime);
    XSync(x_.display(), False);
}

void Program::click(int x, int y) {
    move_to(x, y);
    press();
    release();
}

void Program::key(KeySym sym, KeySym modifier) {
    Display* d = x_.display();
    // A key code names a key, not a character: XK_a and XK_A usually give the same one, and Shift
    // is not added. A caller who wants the shifted symbol passes the modifier.
    const KeyCode code = XKeysymToKeycode(d, sym);
    const KeyCode held = modifier == NoSymbol ? 0 : XKeysymToKeycode(d, modifier);
    if (held != 0) XTestFakeKeyEvent(d, held, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (held != 0) XTestFakeKeyEvent(d, held, False, CurrentTime);
    XSync(d, False);
}

void Program::take_focus() {
    // The window must be viewable; otherwise the server reports an error, which record_x_error
    // only notes.
    XSetInputFocus(x_.display(), window_, RevertToPointerRoot, CurrentTime);
    XSync(x_.display(), False);
}

void Program::close_box() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = x_.atom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(x_.atom("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. It is only a request, so wait_exit tells whether the program followed it.
    XSendEvent(x_.display(), window_, False, NoEventMask, &event);
    XSync(x_.display(), False);
}

bool Program::running() {
    if (pid_ <= 0 || reaped_) return false;
    int status = 0;
    // Gives 0 while the child runs. A status can be collected only once, so it is kept here
    // together with the mark that it was taken.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        end_status_ = status;
        return false;
    }
    return true;
}

std::optional<int> Program::wait_exit(double seconds) {
    // Also nullopt when the end was already collected, by running() or an earlier call.
    if (pid_ <= 0 || reaped_) return std::nullopt;
    const double deadline = seconds_now() + seconds;
    do {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            reaped_ = true;
            return status;
        }
        pause_briefly();
    } while (seconds_now() < deadline);
    return std::nullopt;
}

std::vector<pid_t> Program::zombie_children() const {
    std::vector<pid_t> zombies;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return zombies;
    while (dirent* entry = readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        // A process can disappear between the listing and this read; it is skipped.
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        // For "42 (a) b) Z 7" the text after the last parenthesis gives state Z and parent 7.
        // Orphans get a new parent, so the result is meaningful only while the program itself is
        // alive.
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        long parent = 0;
        rest >> state >> parent;
        if (parent == pid_ && state == 'Z') zombies.push_back(static_cast<pid_t>(std::atol(entry->d_name)));
    }
    closedir(proc);
    return zombies;
}

Outcome run_to_end(const Launch& launch, const std::vector<std::string>& unset, double seconds) {
    Outcome outcome;
    int fds[2];
    // Close-on-exec keeps the program from holding the pipe's own descriptors. When the pipe or
    // the fork fails, the outcome has no status and no output.
    if (pipe2(fds, O_CLOEXEC) != 0) return outcome;
    const pid_t pid = start_program(launch, unset, fds[1]);
    // The test must drop its copy of the writing end, or the read below would never report the end
    // of the output.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return outcome;
    }
    // Only the reading end stops blocking, so the loop can watch the child and the deadline; the
    // program's writes behave as usual.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    const double deadline = seconds_now() + seconds;
    bool open = true;
    int status = 0;
    bool ended = false;
    // Waits for both the end of the output and the end of the program, because either can come
    // first: a child of the program may hold the pipe open after it.
    while (seconds_now() < deadline && (open || !ended)) {
        char buffer[4096];
        ssize_t got = 0;
        // Draining at every round keeps the program from stalling on a full pipe. A result of -1
        // means nothing to read yet, 0 that all writers have closed.
        while (open && (got = read(fds[0], buffer, sizeof buffer)) > 0)
            outcome.output.append(buffer, static_cast<std::size_t>(got));
        if (open && got == 0) open = false;
        if (!ended && waitpid(pid, &status, WNOHANG) == pid) ended = true;
        if (open || !ended) pause_briefly();
    }
    close(fds[0]);
    // Killed at the limit: the status stays empty and the output is returned unfiltered.
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return outcome;
    }
    outcome.status = status;
    // Under valgrind --trace-children the program's own lines come with the checker's, which all
    // start "==PID==": those are not the program's to print.
    std::istringstream lines(outcome.output);
    std::string own;
    for (std::string line; std::getline(lines, line);) {
        // For "==123== text" the search from index 2 finds 5, which is also the first non-digit,
        // so the line is dropped. "==== x" has no digits between the signs and "==12a==" has a
        // letter, so both stay.
        const std::size_t close = line.find("==", 2);
        const bool checker = line.rfind("==", 0) == 0 && close != std::string::npos && close > 2 &&
                             line.find_first_not_of("0123456789", 2) == close;
        // At the end of the text the last line had no newline, so none is added.
        if (!checker) own += line + (lines.eof() ? "" : "\n");
    }
    outcome.output = own;
    return outcome;
}

// --- Files ---------------------------------------------------------------------------------------

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/brimlo-ui-XXXXXX";
    // mkdtemp fills in the X's inside `pattern` itself. On failure path_ stays empty, and the
    // destructor then removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ignored;
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    // A file that is missing gives no lines; a last line without a newline still counts.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<unsigned long> as_argb(const unsigned char* pixels, int size, int depth) {
    std::vector<unsigned long> argb;
    for (int i = 0; i < size * size; ++i) {
        // depth is the number of bytes per pixel, so the buffer must hold size * size * depth
        // bytes. The RGB pixel 16, 32, 48 becomes 0xff102030.
        const unsigned char* p = pixels + i * depth;
        const unsigned long alpha = depth == 4 ? p[3] : 0xffUL;
        argb.push_back(alpha << 24 | static_cast<unsigned long>(p[0]) << 16 | static_cast<unsigned long>(p[1]) << 8 |
                       p[2]);
    }
    return argb;
}

StubOpener::StubOpener() {
    const std::string script = dir_.path() + "/xdg-open";
    // printf repeats its format for each argument, and >> keeps the lines of earlier runs. The
    // temporary stream closes at the end of the statement, so the script is complete before it can
    // be run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log() << "'\n";
    chmod(script.c_str(), 0755);
}

std::vector<std::string> StubOpener::lines_once(std::size_t count, double seconds, double linger) const {
    const double deadline = seconds_now() + seconds;
    // Ends early once enough lines are there. With a count of 0 only the linger time is waited,
    // and the final read can return more than `count` lines, or fewer after the limit.
    while (read_lines(log()).size() < count && seconds_now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::duration<double>(linger));
    return read_lines(log());
}

}  // namespace uitest
