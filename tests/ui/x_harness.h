// Drives the calculator's window in this process with real input through the X server (XTest).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/rate_calculator.h"

class Fl_Choice;
class Fl_Double_Window;
class Fl_Widget;
class Fl_Window;

namespace uitest {

// Names of the widgets whose callbacks ran, in order. Each callback keeps
// running as before; the log only watches.
class CallbackLog {
public:
    explicit CallbackLog(RateCalculator& calculator);
    ~CallbackLog();
    CallbackLog(const CallbackLog&) = delete;
    CallbackLog& operator=(const CallbackLog&) = delete;

    const std::vector<std::string>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

private:
    struct Hook;
    static void relay(Fl_Widget* widget, void* hook);
    std::vector<std::unique_ptr<Hook>> hooks_;
    std::vector<std::string> entries_;
};

// Ways to pick an item from a choice's list.
enum class Pick {
    mouse,       // click the choice, then click the item in the open list
    keys,        // click the choice, then Up/Down and Return in the open list
    space_keys,  // Space on the focused choice, then Up/Down and Return
};
const char* to_string(Pick how);

class WindowHarness {
public:
    WindowHarness();
    ~WindowHarness();
    WindowHarness(const WindowHarness&) = delete;
    WindowHarness& operator=(const WindowHarness&) = delete;

    // Empty when the window is mapped, drawn and holds the X input focus.
    const std::string& start_error() const { return start_error_; }

    RateCalculator calculator{};
    Fl_Double_Window* window = nullptr;

    // Runs the event loop until done() holds or the time limit passes.
    bool pump_until(const std::function<bool()>& done, double seconds = 10.0);
    // Lets the server and the toolkit handle everything sent so far.
    void settle();

    // Pointer positions are window coordinates.
    void move_to(int x, int y);
    void press();
    void release();
    void click(int x, int y);
    void click(const Fl_Widget& widget);
    // Sent in one flush with no event handling between, so the toolkit reads them together:
    // a move to (x, y) and the release, as when the release comes with the last motion;
    void release_at(int x, int y);
    // a press where the pointer is, then the same, as in a quick flick.
    void flick_to(int x, int y);
    // sym: an X key symbol (XK_Tab, ...); modifiers: shift and control below.
    void key(unsigned long sym, unsigned modifiers = 0);
    static constexpr unsigned shift = 1u << 0;    // ShiftMask
    static constexpr unsigned control = 1u << 2;  // ControlMask
    void type(const std::string& text);

    // Opens the choice's list, picks `item` and waits until the list has closed.
    ::testing::AssertionResult pick(Fl_Choice& choice, int item, Pick how);
    // Opens the list (with a click, or Space when `space` is set), runs while_open, then leaves it with Escape.
    ::testing::AssertionResult open_and_dismiss(Fl_Choice& choice, bool space,
                                                const std::function<void()>& while_open = {});
    // Clicks where no list must open; fails if one opens (it is closed again).
    ::testing::AssertionResult click_opening_no_list(int x, int y);

    // Window top-left corner on the screen.
    void root_origin(int& x, int& y) const;

    // Lists that opened where none should have (each was closed with Escape).
    int unexpected_lists() const { return unexpected_lists_; }

private:
    using ListAction = std::function<void(Fl_Window& list)>;
    static void watch_lists(void* harness);
    // Runs trigger(); when a list opens, action(list); waits until it is closed again.
    ::testing::AssertionResult with_open_list(const std::function<void()>& trigger, const ListAction& action);
    bool list_item_position(const Fl_Choice& choice, const Fl_Window& list, int item, int& root_x, int& root_y,
                            std::string& why) const;
    void make_room_for_list(const Fl_Choice& choice);
    void fake_motion_root(int x, int y);
    void fake_key(unsigned long sym, bool down);

    std::string start_error_;
    bool connected_ = false;  // to the toolkit's display, fl_display
    // The list watch runs every 10 ms, also inside the nested loop of an open list.
    ListAction list_action_;
    bool list_open_ = false;
    bool list_seen_ = false;
    bool list_forced_shut_ = false;
    double list_opened_at_ = 0;
    int unexpected_lists_ = 0;
    std::string action_error_;
};

// A fresh window for each test, shown and focused, with its callbacks logged.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.start_error().empty()) << harness.start_error();
        if (log_callbacks) log = std::make_unique<CallbackLog>(harness.calculator);
    }
    void TearDown() override { EXPECT_EQ(harness.unexpected_lists(), 0) << "lists opened where none should"; }

    // Off where the callbacks themselves are under test.
    bool log_callbacks = true;
    WindowHarness harness;
    RateCalculator& calc = harness.calculator;
    std::unique_ptr<CallbackLog> log;
};

}  // namespace uitest
