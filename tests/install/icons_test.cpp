// The hicolor PNG icons: decoded with libpng they are the editable icon images, and they carry no timestamps.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "netpbm.h"

namespace {

std::string png_path(int size) {
    return std::string(BRIMLO_TEST_ICON_TREE) + "/" + std::to_string(size) + "x" + std::to_string(size) +
           "/apps/" + BRIMLO_TEST_APP_ID + ".png";
}

std::vector<unsigned char> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG stores its numbers high byte first: 00 00 00 0D gives 13. The caller must make sure that
// four bytes remain at this position.
std::uint32_t be32(const std::vector<unsigned char>& d, std::size_t at) {
    return std::uint32_t{d[at]} << 24 | std::uint32_t{d[at + 1]} << 16 | std::uint32_t{d[at + 2]} << 8 | d[at + 3];
}

// The parameter is the icon's edge in pixels, and it selects both the PNG and the artwork to
// compare it with.
class HicolorIcon : public testing::TestWithParam<int> {};

TEST_P(HicolorIcon, DecodesToTheArtworkAtItsSize) {
    const int size = GetParam();
    png_image image{};
    // libpng's simplified API refuses an image whose version was not set beforehand.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, png_path(size).c_str()), 0) << image.message;
    EXPECT_EQ(image.width, static_cast<png_uint_32>(size));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(size));
    // As stored: 8-bit samples, colour with alpha, no palette.
    EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGBA));

    // Until here the field told how the file is stored; from here on it asks for an output layout.
    // Setting it keeps the buffer at four bytes per pixel even if the check above failed.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> decoded(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows from the top, the layout that read_netpbm
    // returns, so the vectors can be compared directly.
    ASSERT_NE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr), 0) << image.message;

    const testing_art::Picture art = testing_art::read_netpbm(std::string(BRIMLO_TEST_ART_DIR) + "/icon-" +
                                                              std::to_string(size) + ".pam");
    ASSERT_EQ(art.width, size);
    ASSERT_EQ(art.depth, 4);
    EXPECT_EQ(decoded, art.pixels);
}

// Byte-reproducible: the header, the image data and the end, nothing dated or named.
TEST_P(HicolorIcon, HoldsOnlyHeaderDataAndEnd) {
    const std::vector<unsigned char> d = read_file(png_path(GetParam()));
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_GE(d.size(), 8u);
    ASSERT_TRUE(std::equal(signature, signature + 8, d.begin()));

    std::vector<std::string> types;
    std::size_t at = 8;
    // Each chunk takes 12 bytes besides its data: length, type and checksum, 4 each. IHDR with 13
    // data bytes therefore moves at from 8 to 33. The loop condition guarantees that length and
    // type can be read.
    while (at + 12 <= d.size()) {
        const std::uint32_t length = be32(d, at);
        types.emplace_back(d.begin() + static_cast<std::ptrdiff_t>(at + 4), d.begin() + static_cast<std::ptrdiff_t>(at + 8));
        at += 12 + length;
    }
    EXPECT_EQ(at, d.size()) << "bytes after the last chunk";
    // Makes front and back valid, and demands at least one chunk between them, which the loop
    // below requires to be IDAT.
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types.front(), "IHDR");
    EXPECT_EQ(types.back(), "IEND");
    for (std::size_t i = 1; i + 1 < types.size(); ++i) EXPECT_EQ(types[i], "IDAT") << "chunk " << i;
}

// Each size listed needs both a PNG in the icon tree and an icon-N.pam in the artwork. The suffix
// function names the cases 16px, 32px and so on.
INSTANTIATE_TEST_SUITE_P(Sizes, HicolorIcon, testing::Values(16, 32, 48, 128, 256, 512),
                         [](const testing::TestParamInfo<int>& param) { return std::to_string(param.param) + "px"; });

}  // namespace
