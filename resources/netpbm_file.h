// The build tools' reader of the artwork: binary PPM (P6) and PAM (P7) files with 8-bit samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace resources {

using Bytes = std::vector<unsigned char>;

// Rows from top to bottom, `depth` bytes per pixel: 3 is RGB, 4 is RGBA.
struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 0;
    Bytes pixels;
};

// Reads an RGB or RGBA image. On any fault it says "TOOL: what is wrong" on standard error
// and ends the process with status 1: the tools have nothing else to do then.
Image read_netpbm(const std::string& path, const char* tool);

}  // namespace resources
