// Reads the editable PPM (P6) and PAM (P7) images so tests can compare what the build made of them.
#pragma once

#include <string>
#include <vector>

namespace testing_art {

struct Picture {
    int width = 0;
    int height = 0;
    int depth = 0;  // 3 for RGB, 4 for RGBA
    std::vector<unsigned char> pixels;
};

// Throws std::runtime_error with the file name when the file is missing or malformed.
Picture read_netpbm(const std::string& path);

}  // namespace testing_art
