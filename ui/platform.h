// What the window needs of its platform: the display (Linux), its class, its icons and opening the maker's web page.
// platform.cpp is the Linux side, over X11; platform_windows.cpp the Windows side.
#pragma once

class Fl_Window;

namespace ui {

#ifndef _WIN32
// Whether the X display named by DISPLAY can be opened. When it cannot, says on standard error
// which display was tried (or that none is set) and that a graphical session is needed, and
// returns false. Call before building the window: the toolkit needs a display for that, and
// on its own it only prints "Can't open display: " with the bare name.
bool check_display();
#endif

// The window's X class (WM_CLASS), which a desktop entry names as StartupWMClass; on Windows
// the name of its window class.
inline constexpr char window_class[] = "BrimloRateCalculator";

// Gives the window its icon; call before show(). On Linux the four compiled-in images, sent as
// _NET_WM_ICON when the window is created (an unusable image is left out); on Windows the group
// icon resource of the program, loaded with LoadIconA. The window opens anyway without one.
void set_window_icons(Fl_Window& window);

// Asks the desktop's opener (xdg-open and the like; on Windows the shell) for the maker's web
// page. The outcome is ignored.
void open_home_page();

}  // namespace ui
