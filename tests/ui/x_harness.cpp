// Drives the calculator's window in this process with real input through the X server (XTest).
// Waits for the first expose to be handled and drawn before a test starts.
#include "tests/ui/x_harness.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Output.H>
#include <FL/x.H>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace uitest {

namespace {

using Clock = std::chrono::steady_clock;

// A steady clock is not moved by changes of the system time. Only differences between two readings
// mean anything.
double seconds_now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// Where the window is placed: away from the screen's edges, so that lists fit around it.
constexpr int window_root_x = 300;
constexpr int window_root_y = 120;
// How long a list may stay open before the harness closes it with Escape.
constexpr double list_time_limit = 10.0;

// A window that is not shown has no id, so 0 is rejected before the server is asked. IsViewable
// also requires all ancestors to be mapped.
bool viewable(Display* display, Window xid) {
    XWindowAttributes attributes;
    return xid != 0 && XGetWindowAttributes(display, xid, &attributes) != 0 && attributes.map_state == IsViewable;
}

}  // namespace

// --- CallbackLog ---------------------------------------------------------------------------------

struct CallbackLog::Hook {
    // The hook keeps the log's address, so the log must not move while its hooks are installed.
    CallbackLog* log;
    std::string name;
    Fl_Widget* widget;
    // What the widget had before, null included; relay calls it and the destructor puts it back.
    Fl_Callback* original;
    void* data;
};

CallbackLog::CallbackLog(RateCalculator& c) {
    const std::pair<const char*, Fl_Widget*> watched[] = {
        {"preset", c.preset_choice},
        {"frame_size", c.frame_size_choice},
        {"frame_rate", c.frame_rate_choice},
        {"compression", c.compression_choice},
        {"sample_rate", c.sample_rate_choice},
        {"bits_per_sample", c.bits_per_sample_choice},
        {"channels", c.channels_choice},
        {"time", c.time_choice},
        {"multiplier", c.multiplier_input},
        {"units", c.units_choice},
    };
    for (const auto& [name, widget] : watched) {
        // A member that is not set is left out of the log.
        if (widget == nullptr) continue;
        // Each hook has its own allocation because the widget keeps its raw address, and that must
        // stay valid when the vector grows. The original callback and data are read here, before
        // the next line replaces them.
        hooks_.push_back(std::make_unique<Hook>(Hook{this, name, widget, widget->callback(), widget->user_data()}));
        widget->callback(relay, hooks_.back().get());
    }
}

// Must run while the widgets still exist, since it writes to each of them.
CallbackLog::~CallbackLog() {
    for (const auto& hook : hooks_) hook->widget->callback(hook->original, hook->data);
}

// Logs first and then calls the original with its own data, so a callback that sets off another
// one appears before it in the log.
void CallbackLog::relay(Fl_Widget* widget, void* data) {
    auto* hook = static_cast<Hook*>(data);
    hook->log->entries_.push_back(hook->name);
    if (hook->original != nullptr) hook->original(widget, hook->data);
}

const char* to_string(Pick how) {
    switch (how) {
    case Pick::mouse: return "mouse";
    case Pick::keys: return "click, then keys";
    case Pick::space_keys: return "Space, then keys";
    }
    return "?";
}

// --- WindowHarness -------------------------------------------------------------------------------

WindowHarness::WindowHarness() {
    // Start-up goes in stages. A stage that fails leaves its reason in start_error_ and returns,
    // which is why the destructor tests window and connected_ before using them.
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        start_error_ = "no X display: run the window tests through scripts/with-xvfb.sh (make test)";
        return;
    }
    // A trial connection comes first because fl_open_display ends the whole process when it cannot
    // connect, and the tests could not report that.
    if (Display* probe = XOpenDisplay(nullptr)) {
        XCloseDisplay(probe);
    } else {
        start_error_ = std::string("cannot open X display ") + name;
        return;
    }
    fl_open_display();
    // From here on fl_display is usable, so the destructor may settle even if a later stage fails.
    connected_ = true;
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(fl_display, &event_base, &error_base, &major, &minor)) {
        start_error_ = "the X server has no XTest extension";
        return;
    }
    // The pointer rests off the window and off every list, so it hovers over nothing.
    const int screen = DefaultScreen(fl_display);
    fake_motion_root(DisplayWidth(fl_display, screen) - 2, DisplayHeight(fl_display, screen) - 2);

    window = calculator.make_window();
    // Placed before show(), so the position is part of the first request to map the window.
    window->position(window_root_x, window_root_y);
    window->show();
    // Returns once the toolkit has handled the first expose (or the window is gone).
    window->wait_for_expose();
    // Handled is not yet drawn: damage() is 0 once the toolkit has painted everything, and the
    // server must also report the window as viewable.
    const bool drawn = pump_until([this] {
        return window->shown() && window->damage() == 0 && viewable(fl_display, fl_xid(window));
    });
    if (!drawn) {
        start_error_ = "the window was not mapped and drawn in time";
        return;
    }
    // A window manager, where one runs, may place it elsewhere; lists are made room for anyway.
    pump_until(
        [this] {
            // The outcome is ignored: after one second the test goes on from wherever the window
            // is, since root_origin asks for the real place each time.
            int rx = 0, ry = 0;
            root_origin(rx, ry);
            return rx == window_root_x && ry == window_root_y;
        },
        1.0);
    // No window manager gives the focus, so the test does.
    const Window xid = fl_xid(window);
    // X rejects focus for a window that is not viewable, so this has to follow the check above.
    XSetInputFocus(fl_display, xid, RevertToPointerRoot, CurrentTime);
    const bool focused = pump_until([xid] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(fl_display, &focus, &revert);
        return focus == xid;
    });
    if (!focused) {
        start_error_ = "the window did not get the X input focus";
        return;
    }
    settle();
    // Starts the watch last. It runs every 10 ms and keeps itself going from watch_lists.
    Fl::add_timeout(0.01, watch_lists, this);
}

WindowHarness::~WindowHarness() {
    // Goes first, because the timer holds this harness's address and reads its window.
    Fl::remove_timeout(watch_lists, this);
    if (window != nullptr) {
        window->hide();
        delete window;
        window = nullptr;
    }
    // Handles the events that closing the window caused, so they do not reach the next test.
    if (connected_) settle();
}

// Tests the condition before waiting, and once more when time is up. The limit is checked only
// between waits: if an event opens a list, Fl::wait returns only after that list closes.
bool WindowHarness::pump_until(const std::function<bool()>& done, double seconds) {
    const double deadline = seconds_now() + seconds;
    while (!done()) {
        if (seconds_now() > deadline) return done();
        Fl::wait(0.01);
    }
    return true;
}

void WindowHarness::settle() {
    // After XSync every event caused by what was sent is in this client's queue.
    for (int round = 0; round < 2; ++round) {
        // False keeps the received events in the queue; True would discard them.
        XSync(fl_display, False);
        // Handling events may send new requests to the server; the second round collects what
        // those cause.
        Fl::check();
        while (XPending(fl_display) > 0) Fl::check();
    }
    Fl::flush();
}

// Asks the server instead of trusting the toolkit's idea of the position. The call waits for a
// reply and so sends out all buffered requests, which matters for the order in flick_to.
void WindowHarness::root_origin(int& x, int& y) const {
    Window child = 0;
    XTranslateCoordinates(fl_display, fl_xid(window), DefaultRootWindow(fl_display), 0, 0, &x, &y, &child);
}

// Takes screen coordinates and only sends; handling the event is left to the caller, so several
// inputs can be queued together.
void WindowHarness::fake_motion_root(int x, int y) {
    XTestFakeMotionEvent(fl_display, DefaultScreen(fl_display), x, y, CurrentTime);
    XFlush(fl_display);
}

// Sends one half of a keystroke and no modifiers; key() adds those.
void WindowHarness::fake_key(unsigned long sym, bool down) {
    const KeyCode code = XKeysymToKeycode(fl_display, sym);
    XTestFakeKeyEvent(fl_display, code, down ? True : False, CurrentTime);
    XFlush(fl_display);
}

// Takes window coordinates. With the window at (300, 120), the point (50, 10) becomes (350, 130)
// on the screen.
void WindowHarness::move_to(int x, int y) {
    int rx = 0, ry = 0;
    root_origin(rx, ry);
    fake_motion_root(rx + x, ry + y);
    settle();
}

// Pressing on a choice opens its list inside settle(), which then returns only when the list has
// closed.
void WindowHarness::press() {
    XTestFakeButtonEvent(fl_display, 1, True, CurrentTime);
    XFlush(fl_display);
    settle();
}

void WindowHarness::release() {
    XTestFakeButtonEvent(fl_display, 1, False, CurrentTime);
    XFlush(fl_display);
    settle();
}

void WindowHarness::click(int x, int y) {
    int rx = 0, ry = 0;
    root_origin(rx, ry);
    // All three go out before the toolkit sees the press: a press on a choice
    // opens its list in a nested loop, which must find the release queued.
    fake_motion_root(rx + x, ry + y);
    XTestFakeButtonEvent(fl_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(fl_display, 1, False, CurrentTime);
    XFlush(fl_display);
    settle();
}

// Move and release go out together, so the toolkit has not handled the move when the release is
// sent.
void WindowHarness::release_at(int x, int y) {
    int rx = 0, ry = 0;
    root_origin(rx, ry);
    XTestFakeMotionEvent(fl_display, DefaultScreen(fl_display), rx + x, ry + y, CurrentTime);
    XTestFakeButtonEvent(fl_display, 1, False, CurrentTime);
    XFlush(fl_display);
    settle();
}

void WindowHarness::flick_to(int x, int y) {
    // The position first: asking the server for it would send the press on its own.
    int rx = 0, ry = 0;
    root_origin(rx, ry);
    // The press lands where the pointer already is; the move and the release follow in the same
    // batch.
    XTestFakeButtonEvent(fl_display, 1, True, CurrentTime);
    XTestFakeMotionEvent(fl_display, DefaultScreen(fl_display), rx + x, ry + y, CurrentTime);
    XTestFakeButtonEvent(fl_display, 1, False, CurrentTime);
    XFlush(fl_display);
    settle();
}

// Aims at the middle, rounded down: Presets at 40, 85 and sized 195 by 20 is clicked at (137, 95).
void WindowHarness::click(const Fl_Widget& widget) { click(widget.x() + widget.w() / 2, widget.y() + widget.h() / 2); }

void WindowHarness::key(unsigned long sym, unsigned modifiers) {
    // The masks are tested directly against the caller's modifiers below, so the harness's own
    // constants must have the same values.
    static_assert(shift == ShiftMask && control == ControlMask);
    const KeyCode code = XKeysymToKeycode(fl_display, sym);
    // A symbol on the shifted level of its key (such as '+') needs Shift.
    if (code != 0 && XkbKeycodeToKeysym(fl_display, code, 0, 0) != sym &&
        XkbKeycodeToKeysym(fl_display, code, 0, 1) == sym)
        modifiers |= ShiftMask;
    // Modifiers go down before the key and come up after it, in reverse order; one left down would
    // change all later input.
    if (modifiers & ControlMask) fake_key(XK_Control_L, true);
    if (modifiers & ShiftMask) fake_key(XK_Shift_L, true);
    fake_key(sym, true);
    fake_key(sym, false);
    if (modifiers & ShiftMask) fake_key(XK_Shift_L, false);
    if (modifiers & ControlMask) fake_key(XK_Control_L, false);
    settle();
}

// key() settles each time, so the window has handled one character before the next is sent.
void WindowHarness::type(const std::string& text) {
    // Printable ASCII characters are their own X key symbols.
    for (char c : text) key(static_cast<KeySym>(static_cast<unsigned char>(c)));
}

// An open list runs its own event loop inside the call that opened it, and timers still fire
// there. This is how the harness acts on a list: at first sight it runs the waiting action, and
// later it closes a list that stays too long.
void WindowHarness::watch_lists(void* data) {
    auto& h = *static_cast<WindowHarness*>(data);
    // An open menu holds the toolkit's grab, so this yields its window, or null when no list is
    // open.
    Fl_Window* list = Fl::grab();
    const bool open = list != nullptr && list != h.window && list->shown() && viewable(fl_display, fl_xid(list));
    if (!open) {
        h.list_open_ = false;
    } else if (!h.list_open_) {
        h.list_open_ = true;
        h.list_opened_at_ = seconds_now();
        if (h.list_action_) {
            // Taken out and cleared before the call, so it runs once even if events are handled
            // meanwhile. The explicit null is needed because a moved-from function has no
            // specified state.
            ListAction action = std::move(h.list_action_);
            h.list_action_ = nullptr;
            h.list_seen_ = true;
            action(*list);
        } else {
            // Nobody asked for this list. It is counted for click_opening_no_list and closed,
            // since the call that opened it would otherwise not return.
            ++h.unexpected_lists_;
            h.fake_key(XK_Escape, true);
            h.fake_key(XK_Escape, false);
        }
    } else if (seconds_now() - h.list_opened_at_ > list_time_limit && !h.list_forced_shut_) {
        // Set so that Escape is sent once and not on every tick; with_open_list clears it.
        h.list_forced_shut_ = true;
        h.fake_key(XK_Escape, true);
        h.fake_key(XK_Escape, false);
    }
    // A timeout fires only once, so without this the watch would end.
    Fl::repeat_timeout(0.01, watch_lists, data);
}

::testing::AssertionResult WindowHarness::with_open_list(const std::function<void()>& trigger,
                                                         const ListAction& action) {
    // The watch may not have run since the last list closed.
    list_open_ = Fl::grab() != nullptr;
    // Armed before the trigger, which may return only after the list has opened and closed.
    list_action_ = action;
    list_seen_ = false;
    list_forced_shut_ = false;
    action_error_.clear();
    trigger();
    // Two seconds longer than the list's own limit, so the watch gets to close a stuck list first.
    const bool closed = pump_until([this] { return list_seen_ && Fl::grab() == nullptr; }, list_time_limit + 2);
    // Disarmed even on failure: the action may refer to the caller's local variables and must not
    // run for a later list.
    list_action_ = nullptr;
    settle();
    // The most basic cause is reported first; a list that never opened makes the other checks
    // meaningless.
    if (!list_seen_) return ::testing::AssertionFailure() << "the list did not open";
    if (!action_error_.empty()) return ::testing::AssertionFailure() << action_error_;
    if (list_forced_shut_) return ::testing::AssertionFailure() << "the list stayed open; closed with Escape";
    if (!closed) return ::testing::AssertionFailure() << "the list did not close";
    return ::testing::AssertionSuccess();
}

bool WindowHarness::list_item_position(const Fl_Choice& choice, const Fl_Window& list, int item, int& root_x,
                                       int& root_y, std::string& why) const {
    // The toolkit's list: items of one height each, a border on every side,
    // h = items * item height - 4 (leading of the last) + 2 * border + 3.
    const int items = choice.size() - 1;
    const int border = Fl::box_dx(list.box());
    // The formula above solved for items * item height. With 3 items of 20 and a border of 1, the
    // height is 61 and the span 61 - 2 + 1 = 60, which gives 20 again.
    const int span = list.h() - 2 * border + 1;
    // A remainder means that the formula does not fit this list, and a computed position could hit
    // the wrong item.
    if (items <= 0 || span <= 0 || span % items != 0) {
        why = "unexpected list geometry: height " + std::to_string(list.h()) + ", border " + std::to_string(border) +
              ", " + std::to_string(items) + " items";
        return false;
    }
    const int item_height = span / items;
    root_x = list.x() + list.w() / 2;
    // The middle of the item, counted from 0. In the same example item 1 lies at list.y() + 1 + 1
    // + 20 + 10.
    root_y = list.y() + border + 1 + item * item_height + item_height / 2;
    if (root_y < 0 || root_y >= DisplayHeight(fl_display, DefaultScreen(fl_display))) {
        why = "item " + std::to_string(item) + " lies off the screen";
        return false;
    }
    return true;
}

void WindowHarness::make_room_for_list(const Fl_Choice& choice) {
    // A choice's list opens with the selected item over the choice; move the
    // window so that the whole list fits on the screen. 24 pixels is more than any item's height.
    constexpr int item_bound = 24;
    constexpr int margin = 16;
    const int items = choice.size() - 1;
    // value() is -1 when nothing is selected; the first item is then taken instead.
    const int selected = std::max(0, choice.value());
    const int screen_height = DisplayHeight(fl_display, DefaultScreen(fl_display));
    int rx = 0, ry = 0;
    root_origin(rx, ry);
    const int choice_y = ry + choice.y();
    // Smallest y of the choice that leaves room above it for the items before the selected one.
    const int lowest = selected * item_bound + margin;
    // Largest y that leaves room below for the rest. On a screen too short for both, the upper
    // limit wins, because clamp needs its bounds in order.
    const int highest = std::max(lowest, screen_height - (items - selected) * item_bound - margin);
    // With 21 items, item 10 selected and a screen 1024 high, the bounds are 256 and 744. A choice
    // at 205 moves to 256, so the window goes down by 51.
    const int wanted = std::clamp(choice_y, lowest, highest);
    if (wanted == choice_y) return;
    const int new_y = ry + (wanted - choice_y);
    window->position(rx, new_y);
    pump_until([&] {
        int x = 0, y = 0;
        root_origin(x, y);
        return y == new_y;
    });
    settle();
}

::testing::AssertionResult WindowHarness::pick(Fl_Choice& choice, int item, Pick how) {
    const int items = choice.size() - 1;
    if (item < 0 || item >= items) return ::testing::AssertionFailure() << "no item " << item;
    // Only the mouse needs the items to be on the screen; keys work from the highlighted item.
    if (how == Pick::mouse) make_room_for_list(choice);
    // Read before the list opens, since the number of arrow steps is counted from it.
    const int from = choice.value();
    // Space goes to the widget with the keyboard focus, so for space_keys the choice must have it
    // already.
    auto trigger = [&] {
        if (how == Pick::space_keys)
            key(XK_space);
        else
            click(choice);
    };
    auto action = [this, &choice, item, how, from](Fl_Window& list) {
        if (how == Pick::mouse) {
            int x = 0, y = 0;
            std::string why;
            if (!list_item_position(choice, list, item, x, y, why)) {
                action_error_ = why;
                // The list has to close even when the pick fails, or the trigger would not return;
                // with_open_list then reports action_error_.
                fake_key(XK_Escape, true);
                fake_key(XK_Escape, false);
                return;
            }
            fake_motion_root(x, y);
            XTestFakeButtonEvent(fl_display, 1, True, CurrentTime);
            XTestFakeButtonEvent(fl_display, 1, False, CurrentTime);
            XFlush(fl_display);
        } else {
            // The open list highlights the selected item; arrows move from there.
            const KeySym arrow = item > from ? XK_Down : XK_Up;
            // From item 2 to item 5 this sends Down three times; for the selected item itself only
            // Return is sent.
            for (int step = 0; step < std::abs(item - from); ++step) {
                fake_key(arrow, true);
                fake_key(arrow, false);
            }
            fake_key(XK_Return, true);
            fake_key(XK_Return, false);
        }
    };
    ::testing::AssertionResult opened = with_open_list(trigger, action);
    if (!opened)
        return opened << " (picking item " << item << " of \"" << choice.label() << "\" by " << to_string(how) << ")";
    // A list that opened and closed does not prove that the right item was taken.
    if (choice.value() != item)
        return ::testing::AssertionFailure() << "\"" << choice.label() << "\" shows item " << choice.value()
                                             << " after picking item " << item << " by " << to_string(how);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WindowHarness::open_and_dismiss(Fl_Choice& choice, bool space,
                                                           const std::function<void()>& while_open) {
    auto trigger = [&] {
        if (space)
            key(XK_space);
        else
            click(choice);
    };
    // Runs from the watch while the list is open, so while_open sees the window in that state. An
    // empty while_open is allowed.
    auto action = [this, &while_open](Fl_Window&) {
        if (while_open) while_open();
        fake_key(XK_Escape, true);
        fake_key(XK_Escape, false);
    };
    return with_open_list(trigger, action);
}

::testing::AssertionResult WindowHarness::click_opening_no_list(int x, int y) {
    // The counter runs for the harness's whole life, so only a change from this value counts.
    const int before = unexpected_lists_;
    list_open_ = Fl::grab() != nullptr;
    // No action is armed, so the watch counts and closes any list that this click opens.
    click(x, y);
    pump_until([] { return Fl::grab() == nullptr; });
    if (unexpected_lists_ != before)
        return ::testing::AssertionFailure() << "a click at (" << x << ", " << y << ") opened a list";
    return ::testing::AssertionSuccess();
}

}  // namespace uitest
