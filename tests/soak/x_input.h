// Real input through the X server: XTest keys and buttons, and a selection owner that serves pastes.
#pragma once

#include <X11/Xlib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace soak {

// Modifier bits for XInput::tap.
enum Modifier : unsigned { no_modifier = 0, shift = 1, control = 2, alt = 4 };

// A record of every input sent, one line each, pointer positions relative to
// the window's origin, so that brimlo_soak --replay can send it again:
//   m X Y            pointer motion        b BUTTON 1|0      button press or release
//   k KEYSYM MODS    key tap (Modifier bits)
//   o 1|0 HEX        CLIPBOARD (1) or PRIMARY (0) offered with this text
//   r 1|0 COUNT HEX  the same, with the text repeated COUNT times
//   tick MS          the pace from here on; tick 0 sends the inputs as one burst
//   # ...            a comment
struct Trace {
    std::FILE* file = nullptr;
    int origin_x = 0;
    int origin_y = 0;
};

// Fakes hardware events with XTest on one connection; each call flushes.
class XInput {
public:
    explicit XInput(Display* display, Trace* trace = nullptr) : display_(display), trace_(trace) {}

    void move(int root_x, int root_y);
    void button(unsigned number, bool down);
    // Presses the modifiers, the key (with Shift added when the keysym sits on
    // the shifted level) and releases them in reverse order. A keysym the
    // keymap lacks is skipped.
    void tap(unsigned long keysym, unsigned modifiers = no_modifier);

private:
    void key(unsigned long keysym, bool down);
    Display* display_;
    Trace* trace_;
};

// Owns PRIMARY or CLIPBOARD from a window of its own and answers the
// requests of any client that pastes, as a separate program would.
class SelectionOwner {
public:
    explicit SelectionOwner(Display* display, Trace* trace = nullptr);
    ~SelectionOwner();
    SelectionOwner(const SelectionOwner&) = delete;
    SelectionOwner& operator=(const SelectionOwner&) = delete;

    // Takes the selection with this text, which may hold any bytes.
    void offer(bool clipboard, std::string text);
    // Answers a SelectionRequest or notes a SelectionClear; false for other events.
    bool handle(const XEvent& event);
    // Handles every event already queued on the connection (its own connection only).
    void drain();
    // Data transfers answered so far.
    int served() const { return served_; }

private:
    Display* display_;
    Window window_;
    Atom clipboard_atom_, targets_atom_, utf8_atom_, text_atom_;
    std::string text_;
    int served_ = 0;
    Trace* trace_;
};

// One line of a trace, to be sent again.
struct TracedInput {
    char kind = 0;  // 'm' pointer motion, 'b' button, 'k' key, 'o' selection offer, 't' pace
    int x = 0;      // m: window coordinates
    int y = 0;
    unsigned number = 0;  // b: the button; k: the modifiers
    bool down = false;
    unsigned long keysym = 0;
    bool clipboard = false;  // o: CLIPBOARD rather than PRIMARY
    std::string text;
    double tick = 0;  // t: seconds between the inputs that follow ("tick 0": one burst)
};

// Reads a trace written through Trace; false when the file cannot be read.
bool read_trace(const std::string& path, std::vector<TracedInput>& inputs);

// Sends one traced input, not a pace, to a window whose origin is at (origin_x, origin_y).
void send(const TracedInput& input, XInput& x_input, SelectionOwner& owner, int origin_x, int origin_y);

}  // namespace soak
