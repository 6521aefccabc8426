// The window's own kinds of widget: the toolkit's button, float input and output, each with what this window changes.
#pragma once

#include <FL/Fl_Button.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Output.H>

namespace ui {

// The logo's button; its click runs cb_logo (ui/callbacks.cpp). The toolkit
// reports pointer motion only after the other events read with it, so a press
// that leaves the button and is released in the same burst (a quick flick)
// still finds the button pressed and would open the link. The release is
// judged by where the pointer is at that moment.
class LogoButton : public Fl_Button {
public:
    LogoButton(int x, int y, int w, int h) : Fl_Button(x, y, w, h) {}
    int handle(int event) override;
};

// The multiplier field. A paste is taken by calc's rule, which the web page
// shares: every text that typing can produce and that reads as one number
// (".5", "1e3" and "2." too, which the toolkit's own check refuses); any other
// paste beeps. Two faults of the toolkit's text fields are kept out:
// - undo after an edit of 32767 or more characters copies from outside the
//   field's buffers, so the text is kept far shorter (a pasted text longer
//   than the field can hold is refused, like any paste that is no number);
// - a paste delivered after the field has lost the focus (Ctrl+V and Tab in
//   one go) edits the text with no focus change left to report it, so such
//   a late paste runs the callback itself.
class MultiplierInput : public Fl_Float_Input {
public:
    static constexpr int max_length = 1024;

    MultiplierInput(int x, int y, int w, int h, const char* label);
    int handle(int event) override;
};

// A result field. The toolkit marks the insertion point of a focused read-only
// field with a '^' on the bottom rows of the text's line, where it touches the
// digit beside it. This field draws its caret under the baseline instead, in
// the gap below the digits; a selection is drawn as the toolkit draws it.
class ResultOutput : public Fl_Output {
public:
    ResultOutput(int x, int y, int w, int h, const char* label) : Fl_Output(x, y, w, h, label) {}

protected:
    void draw() override;
};

}  // namespace ui
