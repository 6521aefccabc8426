// The Windows side of the window: group icon 101 from the program's own resources, and the web link through the shell.
#include "ui/platform.h"

#include <FL/Fl_Window.H>
// After the toolkit's window header: x.H brings in <windows.h> and the module handle fl_display.
#include <FL/x.H>
#include <shellapi.h>

#include "resources/windows/resource_ids.h"
#include "ui/home_page.h"

namespace ui {

const char* toolkit_class() { return window_class; }

void set_window_icons(Fl_Window& window) {
    // fl_display is the program's module handle. Without the resource the handle is null, and the
    // toolkit gives the window class the system's standard application icon.
    window.icon(LoadIconA(fl_display, MAKEINTRESOURCEA(BRIMLO_ICON_GROUP)));
}

void open_home_page() {
    // No owner window and no verb: the shell opens the address with the user's default handler.
    // What it reports is of no use here.
    ShellExecuteA(nullptr, nullptr, home_url, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace ui
