// Soak in this process: the program's own window, real XTest input, its results checked between batches.
#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Output.H>
#include <FL/x.H>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "calc/presets.h"
#include "calc/rates.h"
#include "calc/units.h"
#include "tests/soak/actions.h"
#include "tests/soak/soak.h"
#include "ui/rate_calculator.h"

// Present when AddressSanitizer is linked in: runs before a report ends the process.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace soak {
namespace {

using Clock = std::chrono::steady_clock;

Rect window_rect(const Fl_Window* window) {
    Window child = 0;
    int x = 0;
    int y = 0;
    XTranslateCoordinates(fl_display, fl_xid(window), RootWindow(fl_display, fl_screen), 0, 0, &x, &y, &child);
    return {x, y, window->w(), window->h()};
}

// The toolkit's other windows while a pull-down holds the grab: the menu itself.
std::vector<Rect> open_menus(const Fl_Window* main_window) {
    std::vector<Rect> menus;
    if (Fl::grab() == nullptr) return menus;
    for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w)) {
        if (w != main_window && w->shown()) menus.push_back({w->x(), w->y(), w->w(), w->h()});
    }
    return menus;
}

bool is_viewable(const Fl_Window* window) {
    if (fl_xid(window) == 0) return false;
    XWindowAttributes attributes{};
    return XGetWindowAttributes(fl_display, fl_xid(window), &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

class Driver {
public:
    Driver(const Options& options, RateCalculator& calculator, Fl_Double_Window* window, XInput& input,
           Planner& planner)
        : options_(options), calculator_(calculator), window_(window), input_(input), planner_(planner),
          start_(Clock::now()) {}

    static void tick_callback(void* driver) { static_cast<Driver*>(driver)->tick(); }

    // Sends these steps instead of random actions, then checks and ends as usual.
    void replay(std::deque<Step> steps) {
        steps_ = std::move(steps);
        random_ = false;
    }

    bool failed() const { return failed_; }
    bool escape_sent() const { return escape_sent_; }
    int actions() const { return actions_; }
    int checks() const { return checks_; }
    // Different result triples seen at the checks: the input did change the results.
    std::size_t distinct_results() const { return seen_.size(); }

    // The three texts are what calc computes from what the widgets show now.
    bool check(const char* when) {
        ++checks_;
        RateCalculator& c = calculator_;
        const calc::Selection selection{c.frame_size_choice->value(),  c.frame_rate_choice->value(),
                                        c.compression_choice->value(), c.sample_rate_choice->value(),
                                        c.bits_per_sample_choice->value(), c.channels_choice->value(),
                                        c.time_choice->value()};
        const calc::ResultTexts expected = calc::result_texts(
            selection, calc::units_from_row(c.units_choice->value()), c.multiplier_input->value());
        std::string why;
        if (expected.video_rate != c.video_rate_output->value()) why += " video rate differs;";
        if (expected.audio_rate != c.audio_rate_output->value()) why += " audio rate differs;";
        if (expected.storage_total != c.storage_output->value()) why += " storage total differs;";
        // The hidden units choice is never reached, so the texts stay in decimal bytes.
        if (c.units_choice->visible() || c.units_choice->value() != calc::initial_selection.units)
            why += " the units choice changed;";
        if (Fl::focus() == c.units_choice) why += " the hidden units choice has the focus;";
        if (std::strlen(c.multiplier_input->value()) != static_cast<std::size_t>(c.multiplier_input->size()))
            why += " the multiplier holds a NUL byte;";
        if (why.empty()) {
            seen_.insert(expected.video_rate + "|" + expected.audio_rate + "|" + expected.storage_total);
            return true;
        }
        fail(std::string(when) + ":" + why);
        std::fprintf(stderr,
                     "  rows: frame size %d, frame rate %d, compression %d, sample rate %d, bits %d, channels %d, "
                     "time %d, units %d, preset %d\n  multiplier: \"%.200s\" (%d bytes)\n"
                     "  video:   shown \"%s\", computed \"%s\"\n  audio:   shown \"%s\", computed \"%s\"\n"
                     "  storage: shown \"%s\", computed \"%s\"\n",
                     selection.frame_size, selection.frame_rate, selection.compression, selection.sample_rate,
                     selection.bits_per_sample, selection.channels, selection.time, c.units_choice->value(),
                     c.preset_choice->value(), c.multiplier_input->value(), c.multiplier_input->size(),
                     c.video_rate_output->value(), expected.video_rate.c_str(), c.audio_rate_output->value(),
                     expected.audio_rate.c_str(), c.storage_output->value(), expected.storage_total.c_str());
        return false;
    }

    void fail(const std::string& why) {
        if (failed_) return;
        failed_ = true;
        std::fprintf(stderr, "SOAK FAILURE after %d actions (seed %llu): %s\n", actions_,
                     static_cast<unsigned long long>(options_.seed), why.c_str());
        print_history();
    }

    void print_history() const {
        std::fprintf(stderr, "  last actions, oldest first:\n");
        for (const std::string& action : history_) std::fprintf(stderr, "    %s\n", action.c_str());
    }

private:
    struct Settle {
        int wait = 0;
        int attempts = 0;
        bool synced = false;
    };

    void tick() {
        if (failed_ || !window_->shown()) return;
        // A burst's steps all go out in this tick, before the toolkit handles any of them.
        for (;;) {
            if (steps_.empty()) plan_next();
            if (steps_.empty() || failed_) break;
            const bool burst = steps_.front().burst;
            if (!steps_.front().run()) break;
            steps_.pop_front();
            if (!burst) break;
        }
        // Counted from now, not from when this tick was due: a late tick must not be
        // followed at once by the next, before the toolkit has handled any event.
        Fl::add_timeout(options_.tick, tick_callback, this);
    }

    double elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

    void plan_next() {
        if (finishing_) {
            fail("Escape did not close the window");
            return;
        }
        if (actions_ > 0 && actions_ % options_.batch == 0 && checked_at_ != actions_) {
            checked_at_ = actions_;
            queue_settled_check();
            return;
        }
        if (random_ && actions_ < options_.actions && elapsed() < options_.seconds) {
            history_.push_back(planner_.plan(steps_));
            if (history_.size() > 30) history_.pop_front();
            ++actions_;
            return;
        }
        finishing_ = true;
        queue_settled_check();
        steps_.push_back({[this] {
            XSetInputFocus(fl_display, fl_xid(window_), RevertToParent, CurrentTime);
            escape_sent_ = true;
            input_.tap(XK_Escape);
            return true;
        }});
        // The window hides within this many ticks, or the run fails.
        auto left = std::make_shared<int>(2000);
        steps_.push_back({[left] { return --*left <= 0; }});
    }

    // Closes open menus and takes the focus off an edited multiplier (which
    // recomputes only when it loses the focus), then checks the texts.
    void queue_settled_check() {
        auto settle = std::make_shared<Settle>();
        steps_.push_back({[this, settle] { return settle_then_check(*settle); }});
    }

    bool settle_then_check(Settle& s) {
        if (s.wait > 0) {
            --s.wait;
            return false;
        }
        if (!s.synced) {
            // Everything sent so far reaches the server, and its events this client's queue.
            XSync(fl_display, False);
            s.synced = true;
            s.wait = 2;
            return false;
        }
        // Not at rest while the toolkit still has events to handle.
        if (XQLength(fl_display) > 0) {
            s.wait = 1;
            return false;
        }
        s.synced = false;
        if (++s.attempts > 50) {
            fail("the window did not come to rest for a check");
            return true;
        }
        if (Fl::grab() != nullptr) {
            int x = 0;
            int y = 0;
            planner_.outside_point(x, y);
            input_.move(x, y);
            input_.button(1, true);
            input_.button(1, false);
            s.wait = 3;
            return false;
        }
        if (Fl::focus() == calculator_.multiplier_input) {
            input_.tap(XK_Tab);
            s.wait = 3;
            return false;
        }
        XSetInputFocus(fl_display, fl_xid(window_), RevertToParent, CurrentTime);
        check("after a batch");
        return true;
    }

    const Options& options_;
    RateCalculator& calculator_;
    Fl_Double_Window* window_;
    XInput& input_;
    Planner& planner_;
    Clock::time_point start_;
    std::deque<Step> steps_;
    std::deque<std::string> history_;
    std::set<std::string> seen_;
    int actions_ = 0;
    int checked_at_ = 0;
    int checks_ = 0;
    bool finishing_ = false;
    bool random_ = true;
    bool escape_sent_ = false;
    bool failed_ = false;
};

// Like the program's own: the window and its calculator live until the process ends.
RateCalculator calculator;
Fl_Double_Window* window = nullptr;

// For a sanitizer report (a crash in the toolkit included): what led to it.
const Driver* running_driver = nullptr;
Trace* running_trace = nullptr;
void report_death() {
    std::fprintf(stderr, "SOAK: the process is ending on the report above\n");
    if (running_driver != nullptr) running_driver->print_history();
    if (running_trace != nullptr && running_trace->file != nullptr) std::fflush(running_trace->file);
}

}  // namespace

int run_in_process(const Options& options) {
    window = calculator.make_window();
    window->show();
    const Clock::time_point start = Clock::now();
    while (!is_viewable(window)) {
        Fl::wait(0.05);
        if (Clock::now() - start > std::chrono::seconds(20)) {
            std::fprintf(stderr, "SOAK FAILURE: the window was not mapped\n");
            return 1;
        }
    }
    // No window manager gives the keyboard focus: take it.
    XSetInputFocus(fl_display, fl_xid(window), RevertToParent, CurrentTime);

    // Pastes come from another client, as from any other program.
    Display* owner_display = XOpenDisplay(nullptr);
    if (owner_display == nullptr) {
        std::fprintf(stderr, "SOAK FAILURE: no second connection to the X server\n");
        return 1;
    }
    int status = 0;
    // The input sent, for brimlo_soak --replay against the program.
    Trace trace;
    if (!options.trace.empty() && (trace.file = std::fopen(options.trace.c_str(), "w")) == nullptr) {
        std::perror(options.trace.c_str());
        return 1;
    }
    {
        SelectionOwner owner(owner_display, trace.file != nullptr ? &trace : nullptr);
        Fl::add_fd(
            ConnectionNumber(owner_display), FL_READ,
            [](int, void* o) { static_cast<SelectionOwner*>(o)->drain(); }, &owner);
        const Rect placed = window_rect(window);
        trace.origin_x = placed.x;
        trace.origin_y = placed.y;
        XInput input(fl_display, trace.file != nullptr ? &trace : nullptr);
        auto on_screen = [&placed](const Fl_Widget* w) {
            return Rect{placed.x + w->x(), placed.y + w->y(), w->w(), w->h()};
        };
        Scene scene{placed, on_screen(calculator.multiplier_input), {}, [] { return open_menus(window); }};
        for (int i = 0; i < window->children(); ++i) {
            const Fl_Widget* w = window->child(i);
            if (w->visible() && dynamic_cast<const Fl_Group*>(w) == nullptr) scene.widgets.push_back(on_screen(w));
        }
        Planner planner(options.seed, input, owner, scene);
        Driver driver(options, calculator, window, input, planner);
        running_driver = &driver;
        running_trace = &trace;
        if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(report_death);

        if (!options.replay.empty()) {
            std::vector<TracedInput> inputs;
            if (!read_trace(options.replay, inputs)) {
                std::fprintf(stderr, "SOAK FAILURE: cannot read the trace %s\n", options.replay.c_str());
                return 1;
            }
            // The trace's pace, in ticks after each input; 0 sends a burst.
            std::deque<Step> steps;
            int pause = 0;
            for (const TracedInput& traced : inputs) {
                if (traced.kind == 't') {
                    pause = traced.tick <= 0 ? 0
                            : options.tick <= 0 ? 1
                                                : static_cast<int>(traced.tick / options.tick + 0.5);
                    continue;
                }
                steps.push_back({[traced, &input, &owner, placed] {
                                     send(traced, input, owner, placed.x, placed.y);
                                     return true;
                                 },
                                 pause == 0});
                if (pause > 1) {
                    auto left = std::make_shared<int>(pause - 1);
                    steps.push_back({[left] { return --*left <= 0; }});
                }
            }
            driver.replay(std::move(steps));
        }
        driver.check("before any event");
        Fl::add_timeout(options.tick, Driver::tick_callback, &driver);
        const auto deadline = Clock::now() + std::chrono::duration<double>(options.seconds + 60);
        while (window->shown() && !driver.failed()) {
            Fl::wait(0.1);
            owner.drain();
            if (Clock::now() > deadline) {
                driver.fail("the run did not finish in time");
                break;
            }
        }
        Fl::remove_timeout(Driver::tick_callback, &driver);
        Fl::remove_fd(ConnectionNumber(owner_display));

        if (!driver.failed() && !driver.escape_sent()) driver.fail("the window closed before the final Escape");
        // Hiding calls back a pending multiplier edit: the texts still agree.
        if (!driver.failed()) driver.check("after Escape");
        std::printf("soak in process: %d random actions, %d checks of the results (%zu different), %d pastes served, "
                    "%d actions with a menu open, %.1f s: %s\n",
                    driver.actions(), driver.checks(), driver.distinct_results(), owner.served(),
                    planner.menu_actions(), std::chrono::duration<double>(Clock::now() - start).count(),
                    driver.failed() ? "FAILED" : "passed");
        std::fflush(stdout);
        status = driver.failed() ? 1 : 0;
        running_driver = nullptr;
    }
    running_trace = nullptr;
    if (trace.file != nullptr) std::fclose(trace.file);
    XCloseDisplay(owner_display);
    return status;
}

}  // namespace soak
