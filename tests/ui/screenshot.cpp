// Writes the built program's window as it first shows, focused, as a PPM image (scripts/screenshot.sh).
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <optional>

#include <X11/keysym.h>

#include "tests/ui/x_program.h"

// Any early failure returns before the output file is opened, so an existing picture at that path
// is then left as it was.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.ppm\n", argv[0]);
        return 2;
    }
    uitest::XClient x;
    if (!x.error().empty()) {
        std::fprintf(stderr, "%s\n", x.error().c_str());
        return 1;
    }
    // Pins FLTK's scale to 1, so the picture's size does not follow the display's own scaling.
    uitest::Program p(x, {{}, {{"FLTK_SCALING_FACTOR", "1"}}});
    if (!p.error().empty()) {
        std::fprintf(stderr, "%s\n", p.error().c_str());
        return 1;
    }
    p.take_focus();
    const std::optional<uitest::Screenshot> shot = p.capture_settled();
    if (!shot) {
        std::fprintf(stderr, "the window was not drawn\n");
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "P6\n" << shot->width << " " << shot->height << "\n255\n";
    // P6 takes raw bytes: as a char, 65 goes out as the single byte "A", not as two digits.
    for (const uitest::Rgb& c : shot->pixels)
        out << static_cast<char>(c.r) << static_cast<char>(c.g) << static_cast<char>(c.b);
    p.key(XK_Escape);
    const std::optional<int> status = p.wait_exit();
    // WEXITSTATUS means something only after a normal exit, hence the order; no status, death by a
    // signal or a non-zero code all give 1.
    return out && status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0 ? 0 : 1;
}
