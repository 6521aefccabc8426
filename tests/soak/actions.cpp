// The random actions: weights, key sets and paste contents.
#include "tests/soak/actions.h"

#include <X11/keysym.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace soak {
namespace {

// Keys a user might press anywhere; Escape is left out on purpose.
constexpr unsigned long navigation_keys[] = {
    XK_Tab, XK_space, XK_Up, XK_Down, XK_Left, XK_Right, XK_Return, XK_KP_Enter, XK_Home, XK_End,
    XK_Page_Up, XK_Page_Down, XK_BackSpace, XK_Delete, XK_Insert, XK_F1, XK_F10, XK_Menu,
};

// What the multiplier accepts as typed, and what it refuses.
constexpr char number_chars[] = "0123456789.eE+-x";
// Overlaps number_chars, so a run of junk can still hold stretches that read as a number. Each
// draw uses sizeof minus 1 as its bound, which keeps the terminating NUL out.
constexpr char junk_chars[] = "0123456789.eE+-xXabfinINF ,;/*!@#()[]{}\\'\"`~_=?<>|$%^&";

// Printable Latin-1 keysyms equal their character codes.
unsigned long keysym_of(char c) { return static_cast<unsigned char>(c); }

// Nothing moves when the step is made: the coordinates are copied into it and the input object is
// held by reference, so that object must outlive the queue.
Step move_to(XInput& in, int x, int y) {
    return {[&in, x, y] {
        in.move(x, y);
        return true;
    }};
}

// Press and release are separate steps, so outside a burst the program gets time to handle one
// before the other arrives.
Step press(XInput& in, unsigned button, bool down) {
    return {[&in, button, down] {
        in.button(button, down);
        return true;
    }};
}

}  // namespace

// The seed fixes the random numbers but not the actions alone: plan_one also branches on the menus
// open at that moment, so the program's timing can change the course of a run.
Planner::Planner(std::uint64_t seed, XInput& input, SelectionOwner& owner, Scene scene)
    : rng_(seed), input_(input), owner_(owner), scene_(std::move(scene)) {}

// The point lies inside the half-open rectangle: x = 10 and w = 20 give 10 to 29. The lower bound
// of 1 keeps below from dividing by zero when a rectangle is empty.
void Planner::random_point(const Rect& r, int& x, int& y) {
    x = r.x + below(std::max(1, r.w));
    y = r.y + below(std::max(1, r.h));
}

void Planner::outside_point(int& x, int& y) const {
    // Right of the window and of any menu that hangs from a choice.
    x = scene_.window.x + scene_.window.w + 300;
    y = scene_.window.y + 20;
}

// Wheel turns pass through here too, since X reports them as presses of buttons 4 and 5.
void Planner::click(std::deque<Step>& steps, int x, int y, unsigned button) {
    steps.push_back(move_to(input_, x, y));
    steps.push_back(press(input_, button, true));
    steps.push_back(press(input_, button, false));
}

void Planner::drag(std::deque<Step>& steps, int x0, int y0, int x1, int y1) {
    steps.push_back(move_to(input_, x0, y0));
    steps.push_back(press(input_, 1, true));
    // Two to six moves. Multiplying before dividing spreads them evenly and makes the last one
    // land exactly on the end: from 10 to 25 in 4 moves gives 13, 17, 21, 25.
    const int moves = 2 + below(5);
    for (int i = 1; i <= moves; ++i)
        steps.push_back(move_to(input_, x0 + (x1 - x0) * i / moves, y0 + (y1 - y0) * i / moves));
    steps.push_back(press(input_, 1, false));
}

void Planner::key(std::deque<Step>& steps, unsigned long keysym, unsigned modifiers) {
    // The lambda captures this local reference, so the step refers to the input object itself and
    // not to the planner.
    XInput& in = input_;
    steps.push_back({[&in, keysym, modifiers] {
        in.tap(keysym, modifiers);
        return true;
    }});
}

void Planner::wait_ticks(std::deque<Step>& steps, int ticks) {
    // The counter lives on the heap because the step is called again and may be copied; all copies
    // must count down together. With 3 ticks the step returns false twice and then true.
    auto left = std::make_shared<int>(ticks);
    steps.push_back({[left] { return --*left <= 0; }});
}

void Planner::close_menus(std::deque<Step>& steps) {
    int x = 0;
    int y = 0;
    outside_point(x, y);
    click(steps, x, y, 1);
    // Gives the program a few ticks to take the menu down before the next action is planned from
    // what is open.
    wait_ticks(steps, 3);
}

std::string Planner::plan(std::deque<Step>& steps) {
    // A new burst starts only when none is running, and covers 2 to 6 actions, this one included.
    if (burst_left_ == 0 && chance(4)) burst_left_ = 2 + below(5);
    const std::size_t first = steps.size();
    std::string description = plan_one(steps);
    if (burst_left_ > 0) {
        // Counted down first, so that 0 marks the last action of the burst. Starting from 2, the
        // first action has every step marked and the second all but its final one. Steps queued
        // before this call keep their flag.
        --burst_left_;
        // The burst ends after the last step of its last action.
        for (std::size_t i = first; i < steps.size(); ++i) steps[i].burst = burst_left_ > 0 || i + 1 < steps.size();
        description = "(burst) " + description;
    }
    return description;
}

std::string Planner::plan_one(std::deque<Step>& steps) {
    const std::vector<Rect> menus = scene_.menus();
    // Counts every action planned while a menu is open, including the quarter that falls through
    // to the general choice below.
    if (!menus.empty()) ++menu_actions_;
    // Of the actions planned with a menu open, about 52% pick in it, 7% hover, 16% press a key,
    // and 25% are chosen as if no menu were there.
    if (!menus.empty() && chance(75)) {
        if (chance(70)) return pick_in_menu(steps, menus);
        if (chance(30)) return hover(steps);
        // The list's own keys, and some it does not use.
        const unsigned long menu_keys[] = {XK_Up, XK_Down, XK_Return, XK_space, XK_Left, XK_Right,
                                           XK_Tab, XK_BackSpace, XK_Home, XK_End, XK_a, XK_1};
        const unsigned long k = menu_keys[below(static_cast<int>(std::size(menu_keys)))];
        const unsigned modifiers = chance(20) ? shift : no_modifier;
        key(steps, k, modifiers);
        return "menu key " + std::to_string(k) + " modifiers " + std::to_string(modifiers);
    }
    // One roll against rising bounds, so each share is the difference between neighbours: 36
    // click, 5 hover, 22 key, 20 type, 10 paste, 3 click outside, and the last 4 turn the wheel.
    const int roll = below(100);
    if (roll < 36) return click_in_window(steps);
    if (roll < 41) return hover(steps);
    if (roll < 63) return random_key(steps);
    if (roll < 83) return type_junk(steps);
    if (roll < 93) return paste(steps);
    if (roll < 96) {
        close_menus(steps);
        return "click outside";
    }
    int x = 0;
    int y = 0;
    random_point(scene_.window, x, y);
    const unsigned wheel = chance(50) ? 4u : 5u;
    click(steps, x, y, wheel);
    return "wheel " + std::to_string(wheel) + " at " + std::to_string(x) + "," + std::to_string(y);
}

std::string Planner::click_in_window(std::deque<Step>& steps) {
    int x = 0;
    int y = 0;
    // Half of the clicks aim at a listed widget, the rest anywhere in the window. The emptiness
    // test comes first because below needs a bound above zero.
    if (!scene_.widgets.empty() && chance(50)) {
        random_point(scene_.widgets[static_cast<std::size_t>(below(static_cast<int>(scene_.widgets.size())))], x, y);
    } else {
        random_point(scene_.window, x, y);
    }
    // Descriptions give positions relative to the window, while the steps use root coordinates.
    const std::string at = std::to_string(x - scene_.window.x) + "," + std::to_string(y - scene_.window.y);
    if (chance(20)) {
        int x1 = 0;
        int y1 = 0;
        random_point(scene_.window, x1, y1);
        drag(steps, x, y, x1, y1);
        return "drag from " + at + " to " + std::to_string(x1 - scene_.window.x) + "," +
               std::to_string(y1 - scene_.window.y);
    }
    // 88% left button, 6% middle and 6% right.
    const unsigned button = chance(88) ? 1u : (chance(50) ? 2u : 3u);
    click(steps, x, y, button);
    return "click " + std::to_string(button) + " at " + at;
}

std::string Planner::hover(std::deque<Step>& steps) {
    // Pointer motion alone: over the widgets, the open list, or off the window.
    const Rect wide{scene_.window.x - 100, scene_.window.y - 50, scene_.window.w + 400, scene_.window.h + 100};
    const int moves = 1 + below(4);
    std::string description = "hover";
    for (int i = 0; i < moves; ++i) {
        int x = 0;
        int y = 0;
        // The wide area reaches 100 pixels left of the window, 300 right and 50 above and below,
        // so a described position can be negative.
        random_point(chance(70) ? scene_.window : wide, x, y);
        steps.push_back(move_to(input_, x, y));
        description += " " + std::to_string(x - scene_.window.x) + "," + std::to_string(y - scene_.window.y);
    }
    return description;
}

std::string Planner::pick_in_menu(std::deque<Step>& steps, const std::vector<Rect>& menus) {
    // The list must not be empty, which plan_one has checked. The rectangle dates from planning; a
    // menu that closes before the steps run leaves the click to whatever lies there.
    const Rect& menu = menus[static_cast<std::size_t>(below(static_cast<int>(menus.size())))];
    int x = 0;
    int y = 0;
    random_point(menu, x, y);
    click(steps, x, y, 1);
    return "click in menu at " + std::to_string(x - scene_.window.x) + "," + std::to_string(y - scene_.window.y);
}

std::string Planner::random_key(std::deque<Step>& steps) {
    const int roll = below(100);
    if (roll < 45) {
        const unsigned long k = navigation_keys[below(static_cast<int>(std::size(navigation_keys)))];
        // The control draw happens only after the shift draw fails: 15% shift, 6.8% control, the
        // rest plain.
        const unsigned modifiers = chance(15) ? shift : (chance(8) ? control : no_modifier);
        key(steps, k, modifiers);
        return "key " + std::to_string(k) + " modifiers " + std::to_string(modifiers);
    }
    if (roll < 70) {
        // Editing shortcuts of the text fields: select all, copy, cut, paste, undo.
        const char letters[] = "acvxzuk";
        // The bound is the number of letters without the NUL and must change with the string.
        const char c = letters[below(7)];
        key(steps, keysym_of(c), control);
        return std::string("ctrl+") + c;
    }
    const char c = junk_chars[below(static_cast<int>(sizeof junk_chars) - 1)];
    const unsigned modifiers = chance(10) ? alt : no_modifier;
    key(steps, keysym_of(c), modifiers);
    return std::string("char '") + c + "' modifiers " + std::to_string(modifiers);
}

std::string Planner::type_junk(std::deque<Step>& steps) {
    int x = 0;
    int y = 0;
    random_point(scene_.multiplier, x, y);
    // The click comes first to put the keyboard focus into the field before any key is sent.
    click(steps, x, y, 1);
    if (chance(30)) key(steps, XK_a, control);
    // The inner draw chooses the limit: one time in ten up to 120 keys, otherwise up to 20.
    const int count = 1 + below(chance(10) ? 120 : 20);
    std::string typed;
    for (int i = 0; i < count; ++i) {
        if (chance(8)) {
            const unsigned long edit[] = {XK_BackSpace, XK_Delete, XK_Left, XK_Right, XK_Home, XK_End};
            key(steps, edit[below(6)], chance(20) ? shift : no_modifier);
            // Marks an editing key in the description. The junk set holds the same character, so
            // it can also stand for itself.
            typed += '~';
            continue;
        }
        const char c = chance(70) ? number_chars[below(static_cast<int>(sizeof number_chars) - 1)]
                                  : junk_chars[below(static_cast<int>(sizeof junk_chars) - 1)];
        key(steps, keysym_of(c));
        typed += c;
    }
    // In the other 60% the text stays in the field with no key to end the entry.
    if (chance(40)) key(steps, chance(50) ? XK_Tab : XK_Return);
    return "type into multiplier \"" + typed + "\"";
}

std::string Planner::paste_text() {
    const int kind = below(7);
    std::string text;
    switch (kind) {
    case 0: {  // a very long number, which the field accepts
        text = chance(50) ? "1" : "0.";
        // One digit repeated 1000 to 60999 times; the optional exponent runs from -350 to 349,
        // past both ends of the range of a double.
        text.append(static_cast<std::size_t>(1000 + below(60000)), static_cast<char>('0' + below(10)));
        if (chance(50)) text += "e" + std::to_string(below(700) - 350);
        break;
    }
    case 1: {  // a plain decimal with white space around it
        text = " \t" + std::to_string(below(2000000) - 1000000) + "." + std::to_string(below(1000)) + "e" +
               std::to_string(below(80) - 40) + "\n ";
        break;
    }
    case 2: {  // binary bytes, NUL and invalid UTF-8 included
        const int n = 1 + below(chance(10) ? 65536 : 256);
        // Appending single characters keeps NUL bytes, which building from a C string would cut
        // off.
        for (int i = 0; i < n; ++i) text += static_cast<char>(below(256));
        break;
    }
    case 3: {  // a number followed by junk
        text = std::to_string(below(1000)) + "abc,5 " + std::string(static_cast<std::size_t>(below(100)), 'x');
        break;
    }
    case 4: {  // hexadecimal, infinity words, a comma decimal
        const char* words[] = {"0x10", "inf", "nan", "1,5", "-0", "1e400", "-1e-400", "--", "e5", ""};
        text = words[below(10)];
        break;
    }
    case 5: {  // a long run of junk characters
        const int n = 1 + below(5000);
        for (int i = 0; i < n; ++i) text += junk_chars[below(static_cast<int>(sizeof junk_chars) - 1)];
        break;
    }
    default: {  // a long exponent or many signs
        text = "1e" + std::string(static_cast<std::size_t>(1 + below(3000)), '9');
        // Half of the time the long exponent is replaced by up to 3000 minus signs before a 5.
        if (chance(50)) text = std::string(static_cast<std::size_t>(1 + below(3000)), '-') + "5";
        break;
    }
    }
    return text;
}

std::string Planner::paste(std::deque<Step>& steps) {
    const bool clipboard = chance(60);
    // Shared, so that copying the step does not copy a text that can reach tens of thousands of
    // bytes.
    auto text = std::make_shared<std::string>(paste_text());
    const std::size_t size = text->size();
    SelectionOwner& owner = owner_;
    auto served_before = std::make_shared<int>(0);
    steps.push_back({[&owner, clipboard, text, served_before] {
        *served_before = owner.served();
        owner.offer(clipboard, *text);
        return true;
    }});
    int x = 0;
    int y = 0;
    random_point(scene_.multiplier, x, y);
    if (clipboard) {
        click(steps, x, y, 1);
        key(steps, XK_v, control);
    } else {
        click(steps, x, y, 2);  // middle click pastes the primary selection
    }
    // Let the transfer finish (or be seen not to start) before the next action.
    auto ticks = std::make_shared<int>(0);
    // Ends as soon as the served count rises, or at the 41st try when nobody asks for the text.
    steps.push_back({[&owner, served_before, ticks] { return owner.served() > *served_before || ++*ticks > 40; }});
    wait_ticks(steps, 3);
    return std::string(clipboard ? "ctrl+v" : "middle click") + " paste of " + std::to_string(size) + " bytes";
}

}  // namespace soak
