// The baseline for the start-up benchmark: an empty FLTK double-buffered window of the calculator's size.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

int main(int, char**) {
    Fl_Double_Window window(360, 595, "Bare window");
    window.end();
    window.show();
    return Fl::run();
}
