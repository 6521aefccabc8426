// Entry point: builds the calculator's window, shows it and runs the event loop until it closes.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include "ui/rate_calculator.h"

// The arguments never reach the toolkit, so no option or scheme can change the window.
int main(int, char**) {
    RateCalculator calculator;
    Fl_Double_Window* window = calculator.make_window();
    window->show();
    return Fl::run();
}
