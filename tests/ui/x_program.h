// Starts the built program and watches it from outside, as a window manager and a user would.
#pragma once

#include <sys/types.h>

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace uitest {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// A window's pixels, row by row.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    bool operator==(const Screenshot& o) const {
        return width == o.width && height == o.height && pixels == o.pixels;
    }
    bool operator!=(const Screenshot& o) const { return !(*this == o); }
    // "same" or where the first difference is.
    std::string difference(const Screenshot& o) const;
};

// The pixels of a mapped window; nullopt when it cannot be read.
std::optional<Screenshot> capture_window(Display* display, Window window);

// One image of _NET_WM_ICON, ARGB per pixel.
struct WindowIcon {
    int width = 0;
    int height = 0;
    std::vector<unsigned long> argb;
};

// The test's own connection to the X server.
class XClient {
public:
    XClient();
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    const std::string& error() const { return error_; }
    Display* display() const { return display_; }
    Window root() const { return DefaultRootWindow(display_); }
    Atom atom(const char* name) const { return XInternAtom(display_, name, False); }
    // The pointer to a far corner of the screen and the keyboard focus back to the pointer,
    // so that a new window starts untouched.
    void park();
    void pointer_away();

private:
    std::string error_;
    Display* display_ = nullptr;
};

struct Launch {
    std::vector<std::string> arguments;
    // Variables set (or replaced) on top of the test's own environment.
    std::vector<std::pair<std::string, std::string>> environment;
};

// A run of the program; killed when still running at the end.
class Program {
public:
    Program(XClient& x, const Launch& launch);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Empty when the program runs and its window was mapped.
    const std::string& error() const { return error_; }
    pid_t pid() const { return pid_; }
    Window window() const { return window_; }

    std::string wm_name() const;
    std::optional<std::string> utf8_property(const char* name) const;
    std::optional<XSizeHints> size_hints() const;
    std::optional<std::pair<std::string, std::string>> wm_class() const;  // name, class
    std::vector<WindowIcon> icons() const;
    bool size(int& width, int& height) const;

    std::optional<Screenshot> capture() const;
    // Waits until the window shows a picture that holds still; nullopt after the time limit.
    std::optional<Screenshot> capture_settled(double seconds = 10.0) const;
    // Waits until the window's picture equals `want`; false after the time limit.
    bool shows(const Screenshot& want, double seconds = 10.0) const;
    // Waits until the window's picture differs from `old`; false after the time limit.
    bool shows_other_than(const Screenshot& old, double seconds) const;

    // Real input through the server; positions are window coordinates.
    void move_to(int x, int y);
    void press();
    void release();
    void click(int x, int y);
    // Moves in steps, 20 ms apart, and rests 100 ms at the end, as a hand does. The toolkit
    // handles motion only after the events read with it, so a jump released at once is no drag.
    void glide_to(int from_x, int from_y, int x, int y);
    // A press where the pointer is, a move to (x, y) and the release, sent together: a quick
    // flick, which the program reads in one go.
    void flick_to(int x, int y);
    // Off the window, to a far corner of the screen.
    void pointer_away() { x_.pointer_away(); }
    // With `modifier` (a modifier key's symbol, XK_Control_L) held, when one is given.
    void key(KeySym sym, KeySym modifier = NoSymbol);
    void take_focus();
    // What a window manager sends when the user clicks the close box.
    void close_box();

    bool running();
    // The wait status once the program has ended; nullopt after the time limit.
    std::optional<int> wait_exit(double seconds = 10.0);
    // Children of the program that have ended but were never waited for.
    std::vector<pid_t> zombie_children() const;

private:
    XClient& x_;
    std::string error_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int end_status_ = 0;
    Window window_ = 0;
};

// A run of the program that shows no window: what it printed (standard output and error
// together, less the lines of a memory checker that follows it) and its wait status, nullopt
// when it still ran after `seconds` and was killed.
struct Outcome {
    std::optional<int> status;
    std::string output;
};
// The launch as for Program, with the variables named in `unset` removed from the environment.
Outcome run_to_end(const Launch& launch, const std::vector<std::string>& unset, double seconds = 10.0);

// A directory that is removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::vector<std::string> read_lines(const std::string& path);

double seconds_now();

// Square RGB or RGBA pixels as _NET_WM_ICON carries them: ARGB, opaque where they have no alpha.
std::vector<unsigned long> as_argb(const unsigned char* pixels, int size, int depth);

// A stand-in for the desktop's opener (xdg-open, which Wine's browser launcher runs too):
// it appends each argument it gets to a log, one a line. Put path_variable() in PATH.
class StubOpener {
public:
    StubOpener();
    std::string log() const { return dir_.path() + "/opened"; }
    std::string path_variable() const { return dir_.path() + ":/usr/bin:/bin"; }

    // Waits up to `seconds` for `count` lines, then watches `linger` seconds longer for
    // more: an absence needs some wait.
    std::vector<std::string> lines_once(std::size_t count, double seconds = 10.0, double linger = 0.3) const;

private:
    TempDir dir_;
};

}  // namespace uitest
