// The rule line and the window icon list; the logo and icon pixels are generated from art/ at build time.
#include "resources/pixels.h"

#include "resources/embedded.h"

namespace resources {

const unsigned char separator_rgb[separator_width * 3] = {};

// Constant-initialised, so the list is complete before any dynamic initialiser runs.
const IconImage window_icons[window_icon_count] = {
    {embedded::icon_16_rgba, 16, 4},
    {embedded::icon_128_rgb, 128, 3},
    {embedded::icon_16_rgb, 16, 3},
    {embedded::icon_32_rgb, 32, 3},
};

}  // namespace resources
