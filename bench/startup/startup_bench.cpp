// Start-up benchmark: exec to the window's MapNotify (on Wayland, to sway's report of its first
// configured and drawn surface), and resident memory once shown, for the calculator against a bare
// FLTK window of the same size and that window with one line of text, run interleaved, compared round
// by round.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int map_timeout_ms = 10000;
// Time the program gets after its MapNotify to draw its first frame before its memory is read.
constexpr long settle_ms = 250;

struct Sample {
    double map_ms;        // fork+exec to MapNotify of the program's window
    long mapped_rss_kib;  // VmRSS at the MapNotify, before the first frame
    long rss_kib;         // VmRSS once the window is shown and drawn
};

double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void sleep_ms(long ms) {
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0) {
    }
}

// A window may vanish between its MapNotify and the property read; that is no reason to stop.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

long window_pid(Display* display, Window window, Atom net_wm_pid) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && type == XA_CARDINAL && format == 32 && count == 1) {
        // Xlib hands 32-bit items over as longs.
        pid = *reinterpret_cast<long*>(data);
    }
    if (data != nullptr) XFree(data);
    return pid;
}

long resident_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

// Starts the program with its output to /dev/null; -1 when it cannot.
pid_t start(const std::string& program) {
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        const int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd >= 0) dup2(null_fd, STDOUT_FILENO);
        execv(argv[0], argv);
        _exit(127);
    }
    return pid;
}

// Memory once the window is there, and after it has had time to draw; the program is ended after.
std::optional<Sample> finish(pid_t pid, std::optional<double> map_ms, bool exited) {
    std::optional<Sample> sample;
    if (map_ms) {
        const long mapped_rss = resident_kib(pid);
        sleep_ms(settle_ms);
        const long rss = resident_kib(pid);
        if (mapped_rss > 0 && rss > 0) sample = Sample{*map_ms, mapped_rss, rss};
    }
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return sample;
}

class Bench {
public:
    virtual ~Bench() = default;
    virtual std::optional<Sample> run(const std::string& program) = 0;
};

class XBench : public Bench {
public:
    explicit XBench(Display* display)
        : display_(display), root_(DefaultRootWindow(display)),
          net_wm_pid_(XInternAtom(display, "_NET_WM_PID", False)) {
        XSetErrorHandler(ignore_x_error);
        fcntl(ConnectionNumber(display_), F_SETFD, FD_CLOEXEC);
        // Selected once, before any fork, so no MapNotify can be missed.
        XSelectInput(display_, root_, SubstructureNotifyMask);
        XSync(display_, False);
    }

    std::optional<Sample> run(const std::string& program) override {
        const double start = now_ms();
        const pid_t pid = ::start(program);
        if (pid < 0) return std::nullopt;
        bool exited = false;
        std::optional<double> mapped = wait_for_map(pid, start, exited);
        if (mapped) *mapped -= start;
        return finish(pid, mapped, exited);
    }

private:
    // The time at which the MapNotify of a top-level window of this pid arrives; waits on the
    // connection, never polls the window tree. A child that ends first is reaped here.
    std::optional<double> wait_for_map(pid_t pid, double start, bool& exited) {
        const int fd = ConnectionNumber(display_);
        for (;;) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                const double at = now_ms();
                if (event.type == MapNotify && event.xmap.event == root_ &&
                    window_pid(display_, event.xmap.window, net_wm_pid_) == pid)
                    return at;
            }
            const double left = start + map_timeout_ms - now_ms();
            if (left <= 0) return std::nullopt;
            pollfd ready{fd, POLLIN, 0};
            poll(&ready, 1, static_cast<int>(left) + 1);
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                exited = true;
                return std::nullopt;
            }
        }
    }

    Display* display_;
    Window root_;
    Atom net_wm_pid_;
};

// sway's IPC (the i3 protocol): "i3-ipc", the payload's length and type as 32-bit numbers in the
// machine's order, the payload. Subscribed to window events, it reports each new window as it is
// mapped: once the client has answered the first configure with a drawn surface.
class SwayBench : public Bench {
public:
    // Empty error() when connected and subscribed.
    explicit SwayBench(const char* socket_path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd_ < 0 || std::strlen(socket_path) >= sizeof address.sun_path) {
            error_ = "cannot make a socket for sway's IPC";
            return;
        }
        std::strcpy(address.sun_path, socket_path);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            error_ = std::string("cannot connect to sway's IPC at ") + socket_path;
            return;
        }
        const std::string subscribe = R"(["window"])";
        std::uint32_t type = 0;
        std::string reply;
        if (!send_message(2, subscribe) || !read_message(type, reply, 5000) ||
            reply.find("\"success\": true") == std::string::npos)
            error_ = "sway did not take the subscription to window events: " + reply;
    }
    ~SwayBench() override {
        if (fd_ >= 0) close(fd_);
    }
    const std::string& error() const { return error_; }

    std::optional<Sample> run(const std::string& program) override {
        const double start = now_ms();
        const pid_t pid = ::start(program);
        if (pid < 0) return std::nullopt;
        const std::string wanted = "\"pid\": " + std::to_string(pid) + ",";
        std::optional<double> mapped;
        bool exited = false;
        for (;;) {
            const double left = start + map_timeout_ms - now_ms();
            std::uint32_t type = 0;
            std::string payload;
            if (left <= 0 || !read_message(type, payload, static_cast<int>(left) + 1)) break;
            if (type == window_event && payload.find("\"change\": \"new\"") != std::string::npos &&
                payload.find(wanted) != std::string::npos) {
                mapped = now_ms() - start;
                break;
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                exited = true;
                break;
            }
        }
        return finish(pid, mapped, exited);
    }

private:
    static constexpr std::uint32_t window_event = 0x80000003u;

    bool send_message(std::uint32_t type, const std::string& payload) {
        std::string message = "i3-ipc";
        const std::uint32_t header[2] = {static_cast<std::uint32_t>(payload.size()), type};
        message.append(reinterpret_cast<const char*>(header), sizeof header);
        message += payload;
        return write(fd_, message.data(), message.size()) == static_cast<ssize_t>(message.size());
    }
    bool read_exactly(char* data, std::size_t size, int timeout_ms) {
        const double until = now_ms() + timeout_ms;
        while (size > 0) {
            pollfd ready{fd_, POLLIN, 0};
            const int wait = static_cast<int>(until - now_ms());
            if (wait <= 0 || poll(&ready, 1, wait) <= 0) return false;
            const ssize_t got = read(fd_, data, size);
            if (got <= 0) return false;
            data += got;
            size -= static_cast<std::size_t>(got);
        }
        return true;
    }
    bool read_message(std::uint32_t& type, std::string& payload, int timeout_ms) {
        char head[14];
        if (!read_exactly(head, sizeof head, timeout_ms) || std::memcmp(head, "i3-ipc", 6) != 0) return false;
        std::uint32_t size = 0;
        std::memcpy(&size, head + 6, 4);
        std::memcpy(&type, head + 10, 4);
        payload.assign(size, '\0');
        return size == 0 || read_exactly(payload.data(), size, 5000);
    }

    int fd_ = -1;
    std::string error_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    // --wayland: the programs as Wayland clients of the sway that SWAYSOCK and WAYLAND_DISPLAY name.
    const bool wayland = argc > 1 && std::strcmp(argv[1], "--wayland") == 0;
    if (wayland) {
        --argc;
        ++argv;
    }
    int rounds = 30;
    std::string program = BRIMLO_PROGRAM_PATH;
    std::string bare = BRIMLO_BARE_WINDOW_PATH;
    std::string text = BRIMLO_TEXT_WINDOW_PATH;
    if (argc > 1) rounds = std::atoi(argv[1]);
    if (argc > 4) {
        program = argv[2];
        bare = argv[3];
        text = argv[4];
    }
    if (rounds < 1 || argc == 3 || argc == 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s [--wayland] [rounds [program bare-window-program text-window-program]]\n",
                     argv[0]);
        return 2;
    }
    std::unique_ptr<Bench> bench_owner;
    Display* display = nullptr;
    if (wayland) {
        const char* sway = std::getenv("SWAYSOCK");
        if (sway == nullptr || std::getenv("WAYLAND_DISPLAY") == nullptr) {
            std::fprintf(stderr, "--wayland needs sway: SWAYSOCK and WAYLAND_DISPLAY are not both set\n");
            return 2;
        }
        unsetenv("FLTK_BACKEND");
        auto sway_bench = std::make_unique<SwayBench>(sway);
        if (!sway_bench->error().empty()) {
            std::fprintf(stderr, "%s\n", sway_bench->error().c_str());
            return 2;
        }
        bench_owner = std::move(sway_bench);
    } else {
        // The programs are measured as X11 clients, also when started from a Wayland session.
        setenv("FLTK_BACKEND", "x11", 1);
        display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            std::fprintf(stderr, "cannot open the X display (DISPLAY=%s)\n",
                         std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
            return 2;
        }
        bench_owner = std::make_unique<XBench>(display);
    }
    Bench& bench = *bench_owner;

    // One untimed round first, so all start from warm caches.
    const std::string programs[] = {program, bare, text};
    for (const std::string& p : programs) bench.run(p);

    // Each round runs the three in turn, starting with a different one each time, so that none gains
    // by going first; the ratios are taken within a round.
    std::vector<Sample> samples[3];
    for (int i = 0; i < rounds; ++i) {
        for (int k = 0; k < 3; ++k) {
            const int which = (i + k) % 3;
            const std::optional<Sample> sample = bench.run(programs[which]);
            if (!sample) {
                std::fprintf(stderr, "round %d: no window mapped within %d ms (%s)\n", i + 1, map_timeout_ms,
                             programs[which].c_str());
                return 1;
            }
            samples[which].push_back(*sample);
        }
    }
    bench_owner.reset();
    if (display != nullptr) XCloseDisplay(display);

    using Field = double (*)(const Sample&);
    const Field fields[] = {
        [](const Sample& s) { return s.map_ms; },
        [](const Sample& s) { return static_cast<double>(s.mapped_rss_kib); },
        [](const Sample& s) { return static_cast<double>(s.rss_kib); },
    };
    const auto medians = [&](int which) {
        std::vector<double> m;
        for (const Field f : fields) {
            std::vector<double> values;
            for (const Sample& s : samples[which]) values.push_back(f(s));
            m.push_back(median(values));
        }
        return m;
    };
    const auto ratios = [&](int floor) {
        std::vector<double> m;
        for (const Field f : fields) {
            std::vector<double> values;
            for (std::size_t i = 0; i < samples[0].size(); ++i)
                values.push_back(f(samples[0][i]) / f(samples[floor][i]));
            m.push_back(median(values));
        }
        return m;
    };

    std::printf("start-up over %d interleaved rounds on %s (medians; ratios taken round by round)\n", rounds,
                wayland ? "Wayland (sway)" : "X11");
    if (wayland)
        std::printf("  exec to sway's new-window event (first configured surface drawn); VmRSS then and %ld ms "
                    "after, once drawn\n", settle_ms);
    else
        std::printf("  exec to MapNotify; VmRSS at the MapNotify and %ld ms after it, once drawn\n", settle_ms);
    std::printf("  floors: a bare window of the same size and toolkit, and that window with one line of text\n");
    std::printf("%-22s %12s %18s %18s\n", "", "time (ms)", "mapped VmRSS (KiB)", "drawn VmRSS (KiB)");
    const char* const names[] = {"calculator", "bare window", "one line of text"};
    for (int which = 0; which < 3; ++which) {
        const std::vector<double> m = medians(which);
        std::printf("%-22s %12.2f %18.0f %18.0f\n", names[which], m[0], m[1], m[2]);
    }
    const std::vector<double> to_bare = ratios(1), to_text = ratios(2);
    std::printf("%-22s %12.3f %18.3f %18.3f\n", "ratio to bare window", to_bare[0], to_bare[1], to_bare[2]);
    std::printf("%-22s %12.3f %18.3f %18.3f\n", "ratio to one line", to_text[0], to_text[1], to_text[2]);
    return 0;
}
