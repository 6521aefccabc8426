// The compiled-in pixel arrays: sizes, the logo's border, and that they are the editable images in resources/art.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "netpbm.h"
#include "resources/pixels.h"

namespace {

using testing_art::Picture;
using testing_art::read_netpbm;

std::string art(const std::string& name) { return std::string(BRIMLO_TEST_ART_DIR) + "/" + name; }

std::vector<unsigned char> bytes_of(const unsigned char* p, std::size_t n) { return {p, p + n}; }

TEST(Logo, OutermostRowsAndColumnsAreTheWindowGrey) {
    const int w = resources::logo_width;
    const int h = resources::logo_height;
    ASSERT_EQ(w, 252);
    ASSERT_EQ(h, 34);
    int checked = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (y != 0 && y != h - 1 && x != 0 && x != w - 1) continue;
            const unsigned char* p = resources::logo_rgb + (y * w + x) * 3;
            ASSERT_TRUE(p[0] == 220 && p[1] == 220 && p[2] == 220)
                << "pixel (" << x << ", " << y << ") is (" << int{p[0]} << ", " << int{p[1]} << ", " << int{p[2]} << ")";
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2 * w + 2 * (h - 2));
}

TEST(Logo, CarriesAWordmarkInItsInterior) {
    // An all-grey or nearly empty picture would pass the border test.
    int marked = 0;
    int dark = 0;
    for (int i = 0; i < resources::logo_width * resources::logo_height; ++i) {
        const unsigned char* p = resources::logo_rgb + i * 3;
        if (p[0] != 220 || p[1] != 220 || p[2] != 220) ++marked;
        if (p[0] + p[1] + p[2] < 3 * 80) ++dark;
    }
    EXPECT_GT(marked, resources::logo_width * resources::logo_height / 10);
    EXPECT_GT(dark, 500);
}

TEST(Separator, Is585ZeroBytes) {
    ASSERT_EQ(sizeof resources::separator_rgb, 585u);
    for (std::size_t i = 0; i < sizeof resources::separator_rgb; ++i) {
        ASSERT_EQ(resources::separator_rgb[i], 0) << "byte " << i;
    }
}

struct IconCase {
    int size;
    int depth;
    const char* art_file;
};

// The order FLTK's icons() receives them in.
const IconCase icon_cases[resources::window_icon_count] = {
    {16, 4, "icon-16.pam"},
    {128, 3, "icon-128.ppm"},
    {16, 3, "icon-16.ppm"},
    {32, 3, "icon-32.ppm"},
};

TEST(WindowIcons, HaveTheirSizesAndDepthsInOrder) {
    ASSERT_EQ(resources::window_icon_count, 4);
    for (int i = 0; i < resources::window_icon_count; ++i) {
        SCOPED_TRACE("icon " + std::to_string(i));
        EXPECT_NE(resources::window_icons[i].pixels, nullptr);
        EXPECT_EQ(resources::window_icons[i].size, icon_cases[i].size);
        EXPECT_EQ(resources::window_icons[i].depth, icon_cases[i].depth);
    }
}

TEST(WindowIcons, AlphaIconHasTransparentAndOpaquePixels) {
    const resources::IconImage& icon = resources::window_icons[0];
    ASSERT_EQ(icon.depth, 4);
    int transparent = 0;
    int opaque = 0;
    for (int i = 0; i < icon.size * icon.size; ++i) {
        const unsigned char alpha = icon.pixels[i * 4 + 3];
        transparent += alpha == 0;
        opaque += alpha == 255;
    }
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, icon.size * icon.size / 2);
}

// The generated arrays are byte for byte the editable images: nothing lost or shifted on the way.
TEST(EmbeddedPixels, EqualTheArtFiles) {
    const Picture logo = read_netpbm(art("logo.ppm"));
    EXPECT_EQ(logo.width, resources::logo_width);
    EXPECT_EQ(logo.height, resources::logo_height);
    EXPECT_EQ(logo.depth, 3);
    EXPECT_EQ(logo.pixels, bytes_of(resources::logo_rgb, sizeof resources::logo_rgb));

    for (int i = 0; i < resources::window_icon_count; ++i) {
        SCOPED_TRACE(icon_cases[i].art_file);
        const resources::IconImage& icon = resources::window_icons[i];
        const Picture picture = read_netpbm(art(icon_cases[i].art_file));
        ASSERT_EQ(picture.width, icon.size);
        ASSERT_EQ(picture.height, icon.size);
        ASSERT_EQ(picture.depth, icon.depth);
        EXPECT_EQ(picture.pixels,
                  bytes_of(icon.pixels, static_cast<std::size_t>(icon.size * icon.size * icon.depth)));
    }
}

// The 24-bit icons are the alpha artwork of the same size laid on one matte colour,
// so window and desktop icons cannot drift apart.
TEST(WindowIcons, OpaqueIconsAreTheAlphaArtworkOnOneMatte) {
    for (int i = 1; i < resources::window_icon_count; ++i) {
        const resources::IconImage& icon = resources::window_icons[i];
        SCOPED_TRACE("size " + std::to_string(icon.size));
        const Picture rgba = read_netpbm(art("icon-" + std::to_string(icon.size) + ".pam"));
        ASSERT_EQ(rgba.depth, 4);
        ASSERT_EQ(rgba.width, icon.size);

        const int n = icon.size * icon.size;
        int matte[3] = {-1, -1, -1};
        for (int p = 0; p < n && matte[0] < 0; ++p) {
            if (rgba.pixels[static_cast<std::size_t>(p * 4 + 3)] == 0) {
                for (int k = 0; k < 3; ++k) matte[k] = icon.pixels[p * 3 + k];
            }
        }
        ASSERT_GE(matte[0], 0) << "the alpha artwork has no transparent pixel";

        for (int p = 0; p < n; ++p) {
            const int a = rgba.pixels[static_cast<std::size_t>(p * 4 + 3)];
            for (int k = 0; k < 3; ++k) {
                const int c = rgba.pixels[static_cast<std::size_t>(p * 4 + k)];
                const int expected = (c * a + matte[k] * (255 - a) + 127) / 255;
                ASSERT_EQ(icon.pixels[p * 3 + k], expected) << "pixel " << p << " channel " << k;
            }
        }
    }
}

}  // namespace
