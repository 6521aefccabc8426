// The Linux side of the window: its X class, its icons and opening the maker's web page.
#pragma once

class Fl_Window;

namespace ui {

// The window's WM_CLASS; a desktop entry names it as StartupWMClass.
inline constexpr char window_class[] = "BrimloRateCalculator";

// Gives the window its four icon images, sent as _NET_WM_ICON when it is created.
// Call before show(); an unusable image is left out and the window opens anyway.
void set_window_icons(Fl_Window& window);

// Asks the desktop's opener (xdg-open and the like) for the maker's web page.
// Returns at once; the outcome is ignored.
void open_home_page();

}  // namespace ui
