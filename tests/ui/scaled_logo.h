// Whether a window's picture shows the logo's rendering for the display's scale, for the tests that watch it from outside.
#pragma once

#include "resources/pixels.h"
#include "tests/ui/x_program.h"

namespace uitest {

// The rendering, pixel for pixel, where the 1x logo stands (49, 9) times the scale, give or take a pixel.
inline bool shows_scaled_logo(const Screenshot& shot, const resources::ScaledImage& logo) {
    const double scale = logo.scale;
    const int ox0 = static_cast<int>(49 * scale), oy0 = static_cast<int>(9 * scale);
    for (int oy = oy0; oy <= oy0 + static_cast<int>(2 * scale) + 1; ++oy)
        for (int ox = ox0; ox <= ox0 + static_cast<int>(2 * scale) + 1; ++ox) {
            bool same = true;
            for (int y = 0; y < logo.height && same; ++y)
                for (int x = 0; x < logo.width && same; ++x) {
                    const unsigned char* a = logo.pixels + (y * logo.width + x) * 3;
                    same = shot.at(ox + x, oy + y) == Rgb{a[0], a[1], a[2]};
                }
            if (same) return true;
        }
    return false;
}

}  // namespace uitest
