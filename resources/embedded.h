// The icon and larger logo pixels that the build embeds from art/, as pixels.cpp refers to them.
#pragma once

namespace resources::embedded {

extern const unsigned char icon_16_rgba[16 * 16 * 4];
extern const unsigned char icon_128_rgb[128 * 128 * 3];
extern const unsigned char icon_16_rgb[16 * 16 * 3];
extern const unsigned char icon_32_rgb[32 * 32 * 3];
extern const unsigned char logo_1_5x_rgb[378 * 51 * 3];
extern const unsigned char logo_2x_rgb[504 * 68 * 3];
extern const unsigned char logo_3x_rgb[756 * 102 * 3];

}  // namespace resources::embedded
