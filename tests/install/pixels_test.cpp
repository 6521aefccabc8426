// The compiled-in pixel arrays: sizes, the logo's border, and that they are the editable images in resources/art.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "netpbm.h"
#include "resources/pixels.h"

namespace {

using testing_art::Picture;
using testing_art::read_netpbm;

std::string art(const std::string& name) { return std::string(BRIMLO_TEST_ART_DIR) + "/" + name; }

// Copies into a vector so that one comparison covers length and content. The pointer carries no
// length, so n must not exceed the array behind it.
std::vector<unsigned char> bytes_of(const unsigned char* p, std::size_t n) { return {p, p + n}; }

TEST(Logo, OutermostRowsAndColumnsAreTheWindowGrey) {
    const int w = resources::logo_width;
    const int h = resources::logo_height;
    ASSERT_EQ(w, 252);
    ASSERT_EQ(h, 34);
    // Shows that the loop really visited the border. For 252 x 34 it must reach 2 * 252 + 2 * 32 =
    // 568, with each corner counted once.
    int checked = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (y != 0 && y != h - 1 && x != 0 && x != w - 1) continue;
            // Pixels are packed RGB, row by row from the top, without padding.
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
    // Counts pixels whose channels average below 80. The background grey sums to 660, far above
    // the limit of 240, so it never counts.
    int dark = 0;
    for (int i = 0; i < resources::logo_width * resources::logo_height; ++i) {
        const unsigned char* p = resources::logo_rgb + i * 3;
        if (p[0] != 220 || p[1] != 220 || p[2] != 220) ++marked;
        if (p[0] + p[1] + p[2] < 3 * 80) ++dark;
    }
    // A tenth of the 8568 pixels, so at least 857 must differ from the grey.
    EXPECT_GT(marked, resources::logo_width * resources::logo_height / 10);
    EXPECT_GT(dark, 500);
}

TEST(Separator, Is585ZeroBytes) {
    // 585 bytes are 195 RGB pixels. The rule widths in the scaled test below are this width times
    // the scale, with 292.5 cut to 292.
    ASSERT_EQ(sizeof resources::separator_rgb, 585u);
    for (std::size_t i = 0; i < sizeof resources::separator_rgb; ++i) {
        ASSERT_EQ(resources::separator_rgb[i], 0) << "byte " << i;
    }
}

// The renderings for scaled displays: the logo's design on that many times the pixels, the window grey
// at its edges, the same picture as the 1x logo where every s x s block is averaged (whole scales), and
// the rule's black rows as many as the toolkit gives one row at that scale.
TEST(ScaledArt, LogoRenderingsAreTheSameDesignOnMorePixelsAndRulesAreBlack) {
    // Row i is compared with entry i of both logo_scaled and separator_scaled, so the three must
    // keep the same order.
    const struct {
        float scale;
        const char* file;
        int rule_width, rule_height;
    } cases[] = {{1.5f, "logo-1.5x.ppm", 292, 1}, {2.0f, "logo-2x.ppm", 390, 2}, {3.0f, "logo-3x.ppm", 585, 3}};
    // Also keeps the index into cases within its three rows.
    ASSERT_EQ(resources::scaled_image_count, 3);
    for (int i = 0; i < resources::scaled_image_count; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.file);
        const resources::ScaledImage& logo = resources::logo_scaled[i];
        // Exact comparison works because 1.5, 2 and 3 have exact float values.
        EXPECT_EQ(logo.scale, c.scale);
        // Adding 0.5 makes the cast round to nearest. The scales here give 378 x 51, 504 x 68 and
        // 756 x 102.
        ASSERT_EQ(logo.width, static_cast<int>(252 * c.scale + 0.5f));
        ASSERT_EQ(logo.height, static_cast<int>(34 * c.scale + 0.5f));
        const Picture picture = read_netpbm(art(c.file));
        ASSERT_EQ(picture.width, logo.width);
        ASSERT_EQ(picture.height, logo.height);
        ASSERT_EQ(picture.depth, 3);
        EXPECT_EQ(picture.pixels, bytes_of(logo.pixels, static_cast<std::size_t>(logo.width * logo.height * 3)));
        for (int y = 0; y < logo.height; ++y)
            for (int x = 0; x < logo.width; ++x) {
                if (y != 0 && y != logo.height - 1 && x != 0 && x != logo.width - 1) continue;
                const unsigned char* p = logo.pixels + (y * logo.width + x) * 3;
                ASSERT_TRUE(p[0] == 220 && p[1] == 220 && p[2] == 220) << "pixel (" << x << ", " << y << ")";
            }
        // The cast cuts 1.5 to 1, which no longer equals the scale, so that rendering skips the
        // block comparison: its pixels do not group into whole blocks.
        const int n = static_cast<int>(c.scale);
        if (static_cast<float>(n) == c.scale) {
            long difference = 0;
            for (int y = 0; y < 34; ++y)
                for (int x = 0; x < 252; ++x)
                    for (int k = 0; k < 3; ++k) {
                        // Adds up one channel over the n x n block that covers a 1x pixel. At
                        // scale 2, the pixel at x = 10, y = 5 takes columns 20 and 21 of rows 10
                        // and 11.
                        int sum = 0;
                        for (int dy = 0; dy < n; ++dy)
                            for (int dx = 0; dx < n; ++dx)
                                sum += logo.pixels[((y * n + dy) * logo.width + x * n + dx) * 3 + k];
                        difference += std::abs(sum / (n * n) - resources::logo_rgb[(y * 252 + x) * 3 + k]);
                    }
            // Divides by the 25704 samples of the 1x logo. Because the limit is on the mean,
            // single samples may differ strongly, but a shifted or different picture raises the
            // whole average.
            EXPECT_LT(static_cast<double>(difference) / (252.0 * 34 * 3), 12.0) << "mean difference per sample from the 1x logo";
        }

        const resources::ScaledImage& rule = resources::separator_scaled[i];
        EXPECT_EQ(rule.scale, c.scale);
        EXPECT_EQ(rule.width, c.rule_width);
        EXPECT_EQ(rule.height, c.rule_height);
        for (int b = 0; b < rule.width * rule.height * 3; ++b) ASSERT_EQ(rule.pixels[b], 0) << "byte " << b;
    }
}

// The expected shape of one window icon, with depth in bytes per pixel, and the artwork it must
// equal.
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
    // icon_cases takes its length from the same constant, so a larger count would compile and
    // leave rows without a file name. This stops before such rows are used.
    ASSERT_EQ(resources::window_icon_count, 4);
    for (int i = 0; i < resources::window_icon_count; ++i) {
        SCOPED_TRACE("icon " + std::to_string(i));
        EXPECT_NE(resources::window_icons[i].pixels, nullptr);
        EXPECT_EQ(resources::window_icons[i].size, icon_cases[i].size);
        EXPECT_EQ(resources::window_icons[i].depth, icon_cases[i].depth);
    }
}

TEST(WindowIcons, AlphaIconHasTransparentAndOpaquePixels) {
    // Index 0 is the only icon with an alpha channel, so the fourth byte of each pixel can be read
    // here.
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
    // More than 128 of the 256 pixels must be fully opaque; partly transparent ones count in
    // neither total.
    EXPECT_GT(opaque, icon.size * icon.size / 2);
}

// The generated arrays are byte for byte the editable images: nothing lost or shifted on the way.
TEST(EmbeddedPixels, EqualTheArtFiles) {
    const Picture logo = read_netpbm(art("logo.ppm"));
    EXPECT_EQ(logo.width, resources::logo_width);
    EXPECT_EQ(logo.height, resources::logo_height);
    EXPECT_EQ(logo.depth, 3);
    // sizeof gives the array's full length, so surplus bytes behind the picture would fail as
    // well.
    EXPECT_EQ(logo.pixels, bytes_of(resources::logo_rgb, sizeof resources::logo_rgb));

    for (int i = 0; i < resources::window_icon_count; ++i) {
        SCOPED_TRACE(icon_cases[i].art_file);
        const resources::IconImage& icon = resources::window_icons[i];
        const Picture picture = read_netpbm(art(icon_cases[i].art_file));
        ASSERT_EQ(picture.width, icon.size);
        ASSERT_EQ(picture.height, icon.size);
        ASSERT_EQ(picture.depth, icon.depth);
        // Here the length comes from the icon's own size and depth, which the assertions above
        // have matched to the artwork.
        EXPECT_EQ(picture.pixels,
                  bytes_of(icon.pixels, static_cast<std::size_t>(icon.size * icon.size * icon.depth)));
    }
}

// The 24-bit icons are the alpha artwork of the same size laid on one matte colour,
// so window and desktop icons cannot drift apart.
TEST(WindowIcons, OpaqueIconsAreTheAlphaArtworkOnOneMatte) {
    // Starts at 1 because icon 0 is the alpha artwork itself.
    for (int i = 1; i < resources::window_icon_count; ++i) {
        const resources::IconImage& icon = resources::window_icons[i];
        SCOPED_TRACE("size " + std::to_string(icon.size));
        const Picture rgba = read_netpbm(art("icon-" + std::to_string(icon.size) + ".pam"));
        ASSERT_EQ(rgba.depth, 4);
        ASSERT_EQ(rgba.width, icon.size);

        const int n = icon.size * icon.size;
        // -1 cannot be a byte value, so it marks the matte as not found yet and ends the search
        // after the first hit.
        int matte[3] = {-1, -1, -1};
        for (int p = 0; p < n && matte[0] < 0; ++p) {
            if (rgba.pixels[static_cast<std::size_t>(p * 4 + 3)] == 0) {
                // Where alpha is 0 the artwork contributes nothing, so the opaque icon shows the
                // bare matte. Later transparent pixels must then have this same colour to pass the
                // loop below.
                for (int k = 0; k < 3; ++k) matte[k] = icon.pixels[p * 3 + k];
            }
        }
        ASSERT_GE(matte[0], 0) << "the alpha artwork has no transparent pixel";

        for (int p = 0; p < n; ++p) {
            const int a = rgba.pixels[static_cast<std::size_t>(p * 4 + 3)];
            for (int k = 0; k < 3; ++k) {
                const int c = rgba.pixels[static_cast<std::size_t>(p * 4 + k)];
                // Adding 127 rounds to the nearest value. With c = 200, a = 128 and matte 220, the
                // sum is 53540; plus 127 and divided by 255 it gives 210, where plain division
                // would give 209. Alpha 255 yields c, and alpha 0 yields the matte exactly. The
                // icon has to match this rounding, as no tolerance is allowed.
                const int expected = (c * a + matte[k] * (255 - a) + 127) / 255;
                ASSERT_EQ(icon.pixels[p * 3 + k], expected) << "pixel " << p << " channel " << k;
            }
        }
    }
}

}  // namespace
