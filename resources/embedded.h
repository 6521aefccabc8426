// The icon pixels that the build embeds from art/, as pixels.cpp refers to them.
#pragma once

namespace resources::embedded {

extern const unsigned char icon_16_rgba[16 * 16 * 4];
extern const unsigned char icon_128_rgb[128 * 128 * 3];
extern const unsigned char icon_16_rgb[16 * 16 * 3];
extern const unsigned char icon_32_rgb[32 * 32 * 3];

}  // namespace resources::embedded
