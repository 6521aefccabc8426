// The Linux side of the window: the X display, its X class, its icons and opening the maker's web page.
#pragma once

class Fl_Window;

namespace ui {

// Whether the X display named by DISPLAY can be opened. When it cannot, says on standard error
// which display was tried (or that none is set) and that a graphical session is needed, and
// returns false. Call before building the window: the toolkit needs a display for that, and
// on its own it only prints "Can't open display: " with the bare name.
bool check_display();

// The window's WM_CLASS; a desktop entry names it as StartupWMClass.
inline constexpr char window_class[] = "BrimloRateCalculator";

// Gives the window its four icon images, sent as _NET_WM_ICON when it is created.
// Call before show(); an unusable image is left out and the window opens anyway.
void set_window_icons(Fl_Window& window);

// Asks the desktop's opener (xdg-open and the like) for the maker's web page.
// Returns at once; the outcome is ignored.
void open_home_page();

}  // namespace ui
