// The Windows icon file the ico writer makes of the artwork: its directory, and each image an uncompressed
// DIB whose colours, alpha and mask are the artwork's pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "netpbm.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Indexes without a bounds check, so callers must know the file reaches at + 1. The result is 32
// bits wide so that le32 can shift it up by 16 without losing bits.
std::uint32_t le16(const Bytes& d, std::size_t at) { return std::uint32_t{d[at]} | std::uint32_t{d[at + 1]} << 8; }
std::uint32_t le32(const Bytes& d, std::size_t at) { return le16(d, at) | le16(d, at + 2) << 16; }

struct Art {
    const char* file;
    std::uint32_t bits;
};
// The window's icon group: 16 x 16 at 32 bits, then 128, 16 and 32 at 24 bits.
constexpr Art group[] = {{"icon-16.pam", 32}, {"icon-128.ppm", 24}, {"icon-16.ppm", 24}, {"icon-32.ppm", 24}};

// Both tests only read the one icon file that the suite setup builds, so neither depends on the
// other having run.
class IcoFile : public testing::Test {
protected:
    // Runs the writer once with the output path first and then the artwork in the order of group,
    // which is the order the tests expect in the directory. Single quotes keep paths with spaces
    // whole in the shell, so the paths themselves must contain no single quote.
    static void SetUpTestSuite() {
        const std::string art = BRIMLO_TEST_ART_DIR;
        std::string command = std::string("'") + BRIMLO_TEST_ICO_WRITER + "' '" + path() + "'";
        for (const Art& a : group) command += " '" + art + "/" + a.file + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(path(), std::ios::binary);
        ico = Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::remove(path().c_str());
    }
    // One file per test process: ctest runs the tests side by side.
    static std::string path() { return std::string(BRIMLO_TEST_WORK_DIR) + "/icon-" + std::to_string(getpid()) + ".ico"; }
    // Static because the suite setup fills it before a fixture object exists.
    static Bytes ico;
};
Bytes IcoFile::ico;

TEST_F(IcoFile, ListsTheFourImagesInOrderEachRightAfterTheLast) {
    // The 6-byte header and four 16-byte entries take 70 bytes. Stopping here keeps the unchecked
    // reads below inside the buffer.
    ASSERT_GE(ico.size(), 6u + 4 * 16);
    EXPECT_EQ(le16(ico, 0), 0u);
    EXPECT_EQ(le16(ico, 2), 1u);  // an icon
    ASSERT_EQ(le16(ico, 4), 4u);
    // The first image must start at byte 70, directly behind the directory.
    std::uint32_t next = 6 + 4 * 16;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(group[i].file);
        const testing_art::Picture art = testing_art::read_netpbm(std::string(BRIMLO_TEST_ART_DIR) + "/" + group[i].file);
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(ico[entry], art.width);
        EXPECT_EQ(ico[entry + 1], art.height);
        EXPECT_EQ(ico[entry + 2], 0);  // no palette
        EXPECT_EQ(le16(ico, entry + 4), 1u);
        EXPECT_EQ(le16(ico, entry + 6), group[i].bits);
        EXPECT_EQ(le32(ico, entry + 12), next);
        // Advances by the size this entry declares, so the next entry's offset must leave neither
        // gap nor overlap. After the last one, the sum must be the file size.
        next += le32(ico, entry + 8);
    }
    EXPECT_EQ(next, ico.size());
}

TEST_F(IcoFile, EachImageIsTheArtworkAsAnUncompressedDibWithItsMask) {
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(group[i].file);
        const testing_art::Picture art = testing_art::read_netpbm(std::string(BRIMLO_TEST_ART_DIR) + "/" + group[i].file);
        const std::size_t at = le32(ico, 6 + 16 * i + 12);
        const std::size_t w = static_cast<std::size_t>(art.width), h = static_cast<std::size_t>(art.height);
        const std::size_t bpp = group[i].bits / 8;
        ASSERT_EQ(le32(ico, at), 40u);  // BITMAPINFOHEADER
        EXPECT_EQ(le32(ico, at + 4), w);
        EXPECT_EQ(le32(ico, at + 8), 2 * h);  // colours and mask
        EXPECT_EQ(le16(ico, at + 12), 1u);
        EXPECT_EQ(le16(ico, at + 14), group[i].bits);
        EXPECT_EQ(le32(ico, at + 16), 0u);  // BI_RGB
        // Rows are padded to a multiple of 4 bytes. At width 16, a 24-bit colour row is 48 bytes,
        // and a mask row needs 2 bytes but takes 4.
        const std::size_t colour_row = (w * bpp + 3) / 4 * 4, mask_row = (w + 31) / 32 * 4;
        // For 16 x 16 at 32 bits this is 40 + (64 + 4) * 16 = 1128 bytes.
        ASSERT_EQ(le32(ico, 6 + 16 * i + 8), 40 + (colour_row + mask_row) * h);
        // Counted over the whole image, so a broken picture gives one failure of each kind instead
        // of one per pixel.
        int wrong_colours = 0, wrong_mask = 0;
        for (std::size_t y = 0; y < h; ++y)
            for (std::size_t x = 0; x < w; ++x) {
                // Rows run bottom-up, pixels as blue, green, red (and alpha).
                const unsigned char* dib = ico.data() + at + 40 + (h - 1 - y) * colour_row + x * bpp;
                const unsigned char* px = art.pixels.data() + (y * w + x) * static_cast<std::size_t>(art.depth);
                // Three-byte pixels have no alpha, and testing bpp first keeps index 3 from being
                // read for them.
                const bool alpha_ok = bpp == 3 || dib[3] == px[3];
                wrong_colours += dib[0] != px[2] || dib[1] != px[1] || dib[2] != px[0] || !alpha_ok;
                const unsigned char* mask = ico.data() + at + 40 + h * colour_row + (h - 1 - y) * mask_row;
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
                const bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
                // Only alpha 0 sets the mask bit; a partly transparent pixel leaves it clear, as
                // does every pixel of RGB artwork.
                wrong_mask += transparent != (art.depth == 4 && px[3] == 0);
            }
        EXPECT_EQ(wrong_colours, 0);
        EXPECT_EQ(wrong_mask, 0);
        if (art.depth == 4) {
            int clear = 0;
            for (std::size_t p = 3; p < art.pixels.size(); p += 4) clear += art.pixels[p] == 0;
            EXPECT_GT(clear, 0) << "the 32-bit image's mask is checked on no transparent pixel";
        }
    }
}

}  // namespace
