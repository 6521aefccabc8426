// Pixel data compiled into the program: the logo, the rule line and the window icons.
#pragma once

namespace resources {

// RGB rows from top to bottom, 3 bytes per pixel, no padding.
inline constexpr int logo_width = 252;
inline constexpr int logo_height = 34;
extern const unsigned char logo_rgb[logo_width * logo_height * 3];

// One black line, 1 pixel high.
inline constexpr int separator_width = 195;
extern const unsigned char separator_rgb[separator_width * 3];

// A square window icon: depth 4 is RGBA, 3 is RGB.
struct IconImage {
    const unsigned char* pixels;
    int size;
    int depth;
};

// 16 x 16 RGBA, 128 x 128 RGB, 16 x 16 RGB, 32 x 32 RGB, in this order.
inline constexpr int window_icon_count = 4;
extern const IconImage window_icons[window_icon_count];

}  // namespace resources
