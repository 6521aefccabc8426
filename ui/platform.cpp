// Linux side: the display check, window icons from the compiled-in pixels, and the web link through the toolkit's opener.
#include "ui/platform.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <FL/Fl_Image.H>
#include <FL/Fl_Window.H>
#include <FL/filename.H>
#include <X11/Xlib.h>

#include "resources/pixels.h"
#include "ui/home_page.h"

namespace ui {

bool check_display() {
    // A connection of its own, closed again: the toolkit then opens the display as it always
    // does, with its locale, input method and error handlers set up first.
    if (Display* display = XOpenDisplay(nullptr)) {
        XCloseDisplay(display);
        return true;
    }
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        std::fprintf(stderr, "brimlo-rate-calculator: no display to open: DISPLAY is %s; "
                             "the window needs a graphical (X11) session\n",
                     name == nullptr ? "not set" : "empty");
    else
        std::fprintf(stderr, "brimlo-rate-calculator: cannot open display \"%s\": "
                             "the window needs a graphical (X11) session\n",
                     name);
    return false;
}

void set_window_icons(Fl_Window& window) {
    // icons() copies the pixels, so these images may go when it returns.
    std::optional<Fl_RGB_Image> images[resources::window_icon_count];
    const Fl_RGB_Image* usable[resources::window_icon_count] = {};
    int count = 0;
    for (int i = 0; i < resources::window_icon_count; ++i) {
        const resources::IconImage& icon = resources::window_icons[i];
        if (icon.pixels == nullptr || icon.size <= 0 || (icon.depth != 3 && icon.depth != 4)) continue;
        usable[count++] = &images[i].emplace(icon.pixels, icon.size, icon.size, icon.depth, 0);
    }
    window.icons(usable, count);
}

void open_home_page() {
    // fl_open_uri forks twice and execs the opener without a shell, so it
    // neither blocks nor leaves a zombie; what it reports is of no use here.
    char message[512];
    fl_open_uri(home_url, message, sizeof message);
}

}  // namespace ui
