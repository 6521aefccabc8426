// Entry point on Windows: builds the calculator's window, shows it, runs the event loop till it closes.
#include <windows.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include "ui/rate_calculator.h"

// The four parameters are not used: no command line reaches the toolkit, and the window
// always opens in its normal state.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    RateCalculator calculator;
    Fl_Double_Window* window = calculator.make_window();
    window->show();
    return Fl::run();
}
