// What the window needs of its platform: the display (Linux), its class, its icons and opening the maker's web page.
// platform_linux.cpp is the Linux side, over Wayland or X11; platform_windows.cpp the Windows side.
#pragma once

class Fl_Window;

namespace ui {

#ifndef _WIN32
// Whether the display the toolkit will take can be opened. With the toolkit's Wayland backend,
// that is the Wayland display when WAYLAND_DISPLAY is set, else (or with FLTK_BACKEND=x11) the X
// display named by DISPLAY, and the choice is passed on to the toolkit; without it, the X display.
// When none can be opened, says on standard error which displays were tried (or that none is set)
// and that a graphical session is needed, and returns false. Call before building the window:
// the toolkit needs a display for that, and on its own it only prints "Can't open display: "
// with the bare name.
bool check_display();
#endif

// The window's X class (WM_CLASS), which a desktop entry names as StartupWMClass; on Windows
// the name of its window class.
inline constexpr char window_class[] = "BrimloRateCalculator";
// The window's app_id on Wayland: the desktop entry's name, by which docks find its icon and name.
inline constexpr char app_id[] = "com.brimlo.RateCalculator";
// What the toolkit's xclass() takes for the display in use: app_id on Wayland, window_class elsewhere.
const char* toolkit_class();

// Gives the window its icon; call before show(). On Linux the four compiled-in images, sent as
// _NET_WM_ICON when the window is created on X11 (an unusable image is left out; on Wayland the
// toolkit sends none, and the desktop finds the icon through app_id); on Windows the group icon
// resource of the program, loaded with LoadIconA. The window opens anyway without one.
void set_window_icons(Fl_Window& window);

// Asks the desktop's opener (xdg-open and the like; on Windows the shell) for the maker's web
// page. The outcome is ignored.
void open_home_page();

}  // namespace ui
