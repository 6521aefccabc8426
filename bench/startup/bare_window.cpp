// The floors of the start-up benchmark: an empty FLTK double-buffered window of the calculator's size, and
// (built with BRIMLO_ONE_LINE_OF_TEXT) the same window with one line of text, which loads the font stack.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

int main(int, char**) {
    Fl_Double_Window window(360, 595, "Bare window");
#ifdef BRIMLO_ONE_LINE_OF_TEXT
    Fl_Box line(80, 215, 155, 25, "20.97 MBytes/sec");
#endif
    window.end();
    window.show();
    return Fl::run();
}
