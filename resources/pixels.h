// Pixel data compiled into the program: the logo, the rule line (each also for scaled displays) and the window icons.
#pragma once

namespace resources {

// RGB rows from top to bottom, 3 bytes per pixel, no padding.
inline constexpr int logo_width = 252;
inline constexpr int logo_height = 34;
extern const unsigned char logo_rgb[logo_width * logo_height * 3];

// One black line, 1 pixel high.
inline constexpr int separator_width = 195;
extern const unsigned char separator_rgb[separator_width * 3];

// The logo and the rule again for displays that scale the window by 1.5, 2 and 3: the same design on
// that many times the pixels each way, drawn at the logical size of the images above.
struct ScaledImage {
    float scale;
    int width;
    int height;
    const unsigned char* pixels;  // RGB rows from top to bottom, no padding
};
inline constexpr int scaled_image_count = 3;
extern const ScaledImage logo_scaled[scaled_image_count];
extern const ScaledImage separator_scaled[scaled_image_count];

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
