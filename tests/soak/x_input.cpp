// XTest key and button events, and the answers to paste requests.
#include "tests/soak/x_input.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fstream>
#include <sstream>
#include <utility>

namespace soak {

// The trace holds positions relative to the window, so a replay still hits the same widget when
// the window is placed elsewhere. With the origin at 100,50, a move to 130,90 is written as "m 30
// 40", and send() adds the current origin back.
void XInput::move(int root_x, int root_y) {
    if (trace_ != nullptr)
        std::fprintf(trace_->file, "m %d %d\n", root_x - trace_->origin_x, root_y - trace_->origin_y);
    // Screen -1 means the screen the pointer is on now.
    XTestFakeMotionEvent(display_, -1, root_x, root_y, CurrentTime);
    XFlush(display_);
}

void XInput::button(unsigned number, bool down) {
    if (trace_ != nullptr) std::fprintf(trace_->file, "b %u %d\n", number, down ? 1 : 0);
    XTestFakeButtonEvent(display_, number, down ? True : False, CurrentTime);
    XFlush(display_);
}

// Used by tap() for the modifier keys. It neither traces nor flushes: tap() writes one line for
// the whole stroke and flushes once at its end.
void XInput::key(unsigned long keysym, bool down) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code != 0) XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
}

// A keysym that no key produces is dropped before the trace line is written, so the trace lists
// only strokes that were sent.
void XInput::tap(unsigned long keysym, unsigned modifiers) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0) return;
    // Written before Shift may be added below: a replay works that out again from the keyboard map
    // it finds.
    if (trace_ != nullptr) std::fprintf(trace_->file, "k %lu %u\n", keysym, modifiers);
    // A keycode names a key, not a character. For XK_A the key gives "a" at level 0 and "A" at
    // level 1, so Shift must be held to get the keysym asked for.
    if (XkbKeycodeToKeysym(display_, code, 0, 0) != keysym && XkbKeycodeToKeysym(display_, code, 0, 1) == keysym)
        modifiers |= shift;
    // Modifiers go down before the key and come up after it in reverse order. One left down would
    // change the meaning of all later input.
    if (modifiers & control) key(XK_Control_L, true);
    if (modifiers & alt) key(XK_Alt_L, true);
    if (modifiers & shift) key(XK_Shift_L, true);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (modifiers & shift) key(XK_Shift_L, false);
    if (modifiers & alt) key(XK_Alt_L, false);
    if (modifiers & control) key(XK_Control_L, false);
    XFlush(display_);
}

// The window is never mapped; it exists because a selection must be owned by a window, and
// requests are addressed to it.
SelectionOwner::SelectionOwner(Display* display, Trace* trace)
    : display_(display),
      window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)),
      clipboard_atom_(XInternAtom(display, "CLIPBOARD", False)),
      targets_atom_(XInternAtom(display, "TARGETS", False)),
      utf8_atom_(XInternAtom(display, "UTF8_STRING", False)),
      text_atom_(XInternAtom(display, "TEXT", False)),
      trace_(trace) {}

// Uses the display, so the owner must be destroyed before that connection is closed. The server
// then drops any selection the window still owns.
SelectionOwner::~SelectionOwner() { XDestroyWindow(display_, window_); }

// One text serves both selections: after an offer on either, a request for the other, if still
// owned, also gets the new text.
void SelectionOwner::offer(bool clipboard, std::string text) {
    text_ = std::move(text);
    if (trace_ != nullptr) {
        std::fprintf(trace_->file, "o %d ", clipboard ? 1 : 0);
        // Hex keeps spaces, newlines and NUL bytes from breaking the one-line format: "A" and a
        // newline become 410a. Without the cast, a byte such as e9 could be sign-extended and
        // print as ffffffe9.
        for (const char c : text_) std::fprintf(trace_->file, "%02x", static_cast<unsigned char>(c));
        std::fprintf(trace_->file, "\n");
    }
    XSetSelectionOwner(display_, clipboard ? clipboard_atom_ : XA_PRIMARY, window_, CurrentTime);
    // The owner change reaches the pasting client before any later input event.
    XSync(display_, False);
}

// Returns whether the event concerned the selection. Losing ownership needs no action, since the
// text is simply replaced by the next offer.
bool SelectionOwner::handle(const XEvent& event) {
    if (event.type == SelectionClear) return true;
    if (event.type != SelectionRequest || event.xselectionrequest.owner != window_) return false;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    // Old clients name no property: the target doubles as one.
    const Atom property = request.property != None ? request.property : request.target;

    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display_;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = property;

    if (request.target == targets_atom_) {
        // For format 32 Xlib reads an array of longs, which is what Atom is, even where a long has
        // 64 bits. The count passed below must match this list.
        const Atom targets[] = {targets_atom_, utf8_atom_, XA_STRING, text_atom_};
        XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), 4);
    } else if (request.target == utf8_atom_ || request.target == XA_STRING || request.target == text_atom_) {
        // TEXT leaves the encoding to the owner, so it is answered as UTF8_STRING; the requestor
        // learns this from the property's type.
        const Atom type = request.target == XA_STRING ? XA_STRING : utf8_atom_;
        XChangeProperty(display_, request.requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text_.data()), static_cast<int>(text_.size()));
        // Counts delivered texts only, not the TARGETS queries that may come before them.
        ++served_;
    } else {
        // None tells the requestor that the conversion was refused, so it still gets an answer
        // instead of waiting for one.
        reply.xselection.property = None;
    }
    // Sent after the property is stored, because the requestor reads it on receiving this event.
    // With no event mask, it goes to the client that created the requestor window.
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
    return true;
}

// XPending never blocks, and XNextEvent is called only when an event is queued. The XSync in
// offer() can already have read requests into that queue, where the socket no longer shows them as
// readable, so the main loop calls this as well as the fd callback.
void SelectionOwner::drain() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        handle(event);
    }
}

// Fails only when the file can't be opened; an empty one succeeds and adds nothing.
bool read_trace(const std::string& path, std::vector<TracedInput>& inputs) {
    std::ifstream file(path);
    if (!file) return false;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        TracedInput input;
        int flag = 0;
        if (word == "m") {
            input.kind = 'm';
            in >> input.x >> input.y;
        } else if (word == "b") {
            input.kind = 'b';
            in >> input.number >> flag;
            input.down = flag != 0;
        } else if (word == "k") {
            input.kind = 'k';
            in >> input.keysym >> input.number;
        } else if (word == "o") {
            input.kind = 'o';
            std::string hex;
            in >> flag >> hex;
            input.clipboard = flag != 0;
            // Two digits make one byte, and an odd last digit is ignored. An offer of empty text
            // has no hex word, so the text stays empty.
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                input.text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        } else if (word == "r") {
            // A long offer written short: the text (in hex) repeated COUNT times.
            input.kind = 'o';
            // For example, "r 1 1000 41" becomes a clipboard offer of a thousand "A"s, which
            // send() treats like any other offer.
            std::size_t count = 0;
            std::string hex;
            in >> flag >> count >> hex;
            input.clipboard = flag != 0;
            std::string once;
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                once += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
            for (std::size_t i = 0; i < count; ++i) input.text += once;
        } else if (word == "tick") {
            input.kind = 't';
            in >> input.tick;
            // Milliseconds in the file, seconds in memory, the unit of Options::tick: "tick 2"
            // gives 0.002.
            input.tick /= 1000.0;
        } else {
            continue;  // blank or comment
        }
        inputs.push_back(std::move(input));
    }
    return true;
}

// Pace entries fall to the default and send nothing; the caller turns them into waits.
void send(const TracedInput& input, XInput& x_input, SelectionOwner& owner, int origin_x, int origin_y) {
    switch (input.kind) {
    case 'm': x_input.move(origin_x + input.x, origin_y + input.y); break;
    case 'b': x_input.button(input.number, input.down); break;
    case 'k': x_input.tap(input.keysym, input.number); break;
    case 'o': owner.offer(input.clipboard, input.text); break;
    default: break;
    }
}

}  // namespace soak
