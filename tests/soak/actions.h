// Random user actions on the calculator's window, as queues of small input steps.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/soak/x_input.h"

namespace soak {

struct Rect {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// One input step; returns false to be run again at the next tick (a wait).
// A burst step is followed at once by the next one, with no time for the
// program to handle it: a busy program finds such input queued together.
struct Step {
    std::function<bool()> run;
    bool burst = false;
};

// What the planner needs to know of the window under test, in root coordinates.
struct Scene {
    Rect window;
    Rect multiplier;
    // The choices and fields, aimed at by many of the clicks.
    std::vector<Rect> widgets;
    // Windows of open pull-down menus (and tooltips); empty when none is open.
    std::function<std::vector<Rect>()> menus;
};

// Builds random actions: clicks and drags anywhere, picks in open menus, keys,
// junk typed into the multiplier, long and binary pastes into it. Never
// Escape, which would close the window.
class Planner {
public:
    Planner(std::uint64_t seed, XInput& input, SelectionOwner& owner, Scene scene);

    // Appends the steps of one random action and returns its description.
    // Now and then a run of a few actions is sent as one burst.
    std::string plan(std::deque<Step>& steps);

    // Steps that close any open menu by a click outside the window and menus.
    void close_menus(std::deque<Step>& steps);

    // A point of the screen off the window, where a click lands on the root window.
    void outside_point(int& x, int& y) const;

    // Actions planned while a menu was open.
    int menu_actions() const { return menu_actions_; }

private:
    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    void random_point(const Rect& r, int& x, int& y);
    std::string plan_one(std::deque<Step>& steps);

    void click(std::deque<Step>& steps, int x, int y, unsigned button);
    void drag(std::deque<Step>& steps, int x0, int y0, int x1, int y1);
    void key(std::deque<Step>& steps, unsigned long keysym, unsigned modifiers = no_modifier);
    void wait_ticks(std::deque<Step>& steps, int ticks);

    std::string click_in_window(std::deque<Step>& steps);
    std::string hover(std::deque<Step>& steps);
    std::string pick_in_menu(std::deque<Step>& steps, const std::vector<Rect>& menus);
    std::string random_key(std::deque<Step>& steps);
    std::string type_junk(std::deque<Step>& steps);
    std::string paste(std::deque<Step>& steps);
    std::string paste_text();

    std::mt19937_64 rng_;
    XInput& input_;
    SelectionOwner& owner_;
    Scene scene_;
    int menu_actions_ = 0;
    int burst_left_ = 0;
};

}  // namespace soak
