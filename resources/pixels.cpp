// The rule lines, the larger logos and the window icon list; the logo and icon pixels are generated from art/ at build time.
#include "resources/pixels.h"

#include "resources/embedded.h"

namespace resources {

const unsigned char separator_rgb[separator_width * 3] = {};

namespace {
// A one-pixel row takes as many whole device rows as the scale has (one at 1.5), and so does the rule.
const unsigned char separator_1_5x[292 * 1 * 3] = {};
const unsigned char separator_2x[390 * 2 * 3] = {};
const unsigned char separator_3x[585 * 3 * 3] = {};
}  // namespace

const ScaledImage logo_scaled[scaled_image_count] = {
    {1.5f, 378, 51, embedded::logo_1_5x_rgb},
    {2.0f, 504, 68, embedded::logo_2x_rgb},
    {3.0f, 756, 102, embedded::logo_3x_rgb},
};
const ScaledImage separator_scaled[scaled_image_count] = {
    {1.5f, 292, 1, separator_1_5x},
    {2.0f, 390, 2, separator_2x},
    {3.0f, 585, 3, separator_3x},
};

// Constant-initialised, so the list is complete before any dynamic initialiser runs.
const IconImage window_icons[window_icon_count] = {
    {embedded::icon_16_rgba, 16, 4},
    {embedded::icon_128_rgb, 128, 3},
    {embedded::icon_16_rgb, 16, 3},
    {embedded::icon_32_rgb, 32, 3},
};

}  // namespace resources
