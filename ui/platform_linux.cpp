// Linux side: the display check (Wayland or X11), the window's class, icons from the compiled-in pixels, and the web link.
#include "ui/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <FL/Fl_Image.H>
#include <FL/Fl_Window.H>
#include <FL/filename.H>
#include <X11/Xlib.h>
// Which backends the toolkit was built with.
#include <FL/fl_config.h>
#ifdef FLTK_USE_WAYLAND
#include <FL/platform.H>
#include <wayland-client.h>

#include "calc/reading/quoting.h"
#endif

#include "resources/pixels.h"
#include "ui/home_page.h"

#ifdef FLTK_USE_WAYLAND
// Read by the toolkit (by name, from the program's dynamic symbols) before it picks its backend:
// true keeps it on X11 even where a Wayland compositor would answer.
bool fl_disable_wayland = false;
#endif

namespace ui {

namespace {

// A connection of its own, closed again: the toolkit then opens the display as it always
// does, with its locale, input method and error handlers set up first.
bool x11_opens() {
    if (Display* display = XOpenDisplay(nullptr)) {
        XCloseDisplay(display);
        return true;
    }
    return false;
}

#ifdef FLTK_USE_WAYLAND
bool wayland_opens() {
    if (wl_display* display = wl_display_connect(nullptr)) {
        wl_display_disconnect(display);
        return true;
    }
    return false;
}

const char* variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// Why a display named by the variable was not taken: "DISPLAY is not set", "... is empty", or
// that the display it names does not answer.
std::string why_not(const char* name, const char* kind, const char* fallback) {
    const char* shown = variable(name) != nullptr ? variable(name) : fallback;
    if (shown == nullptr) return std::string(name) + (std::getenv(name) == nullptr ? " is not set" : " is empty");
    return std::string("the ") + kind + " display " + calc::quoted(shown) + " cannot be opened";
}

// The toolkit's rule, with one change: unless FLTK_BACKEND asks for Wayland, only a set
// WAYLAND_DISPLAY makes the window a Wayland client. The toolkit would also take a compositor
// at the default name, as in an SSH login (X forwarding) to a machine with a session running.
bool check_hybrid_display() {
    const char* backend = std::getenv("FLTK_BACKEND");
    std::string tried;
    const char* needs = "(Wayland or X11)";
    if (backend != nullptr && std::strcmp(backend, "wayland") == 0) {
        // libwayland's default name, as the toolkit takes it then.
        if (wayland_opens()) return true;
        tried = "FLTK_BACKEND is wayland, and " + why_not("WAYLAND_DISPLAY", "Wayland", "wayland-0");
        needs = "(Wayland)";
    } else if (backend != nullptr && std::strcmp(backend, "x11") == 0) {
        if (x11_opens()) return true;
        tried = "FLTK_BACKEND is x11, and " + why_not("DISPLAY", "X", nullptr);
        needs = "(X11)";
    } else if (backend != nullptr) {
        std::fprintf(stderr, "brimlo-rate-calculator: FLTK_BACKEND is %s: it may be wayland, x11 or unset\n",
                     calc::quoted(backend).c_str());
        fl_disable_wayland = true;
        return false;
    } else {
        // The toolkit looks for a compositor only where XDG_RUNTIME_DIR is set.
        std::string wayland;
        if (variable("WAYLAND_DISPLAY") == nullptr)
            wayland = why_not("WAYLAND_DISPLAY", "Wayland", nullptr);
        else if (variable("XDG_RUNTIME_DIR") == nullptr)
            wayland = "WAYLAND_DISPLAY is set but XDG_RUNTIME_DIR is not";
        else if (wayland_opens())
            return true;
        else
            wayland = why_not("WAYLAND_DISPLAY", "Wayland", nullptr);
        fl_disable_wayland = true;
        if (x11_opens()) return true;
        tried = wayland + ", and " + why_not("DISPLAY", "X", nullptr);
    }
    std::fprintf(stderr, "brimlo-rate-calculator: no display to open: %s; the window needs a graphical session %s\n",
                 tried.c_str(), needs);
    // The toolkit's teardown at exit makes its drivers; asked for Wayland, it would try once more,
    // say so and exit from within exit.
    fl_disable_wayland = true;
    return false;
}
#endif

}  // namespace

const char* toolkit_class() {
#ifdef FLTK_USE_WAYLAND
    if (fl_wl_display() != nullptr) return app_id;
#endif
    return window_class;
}

bool check_display() {
#ifdef FLTK_USE_WAYLAND
    return check_hybrid_display();
#else
    if (x11_opens()) return true;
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
#endif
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
