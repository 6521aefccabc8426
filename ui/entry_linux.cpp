// Entry point on Linux: checks the display (Wayland or X11), builds the calculator's window, shows it, runs the event loop till it closes.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include "ui/platform.h"
#include "ui/rate_calculator.h"

// The arguments never reach the toolkit, so no option or scheme can change the window.
int main(int, char**) {
    if (!ui::check_display()) return 1;
    RateCalculator calculator;
    Fl_Double_Window* window = calculator.make_window();
    window->show();
    return Fl::run();
}
