// The check that a program's window keeps its fixed size, for the tests that watch it from outside.
#pragma once

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include "tests/ui/x_program.h"

namespace uitest {

// 360 x 595 times the display's scale (to a pixel: 892.5 may be either), and the same as both the
// least and the largest size in its size hints.
inline void expect_fixed_size(const Program& p, double scale = 1.0) {
    int width = 0, height = 0;
    ASSERT_TRUE(p.size(width, height));
    const double slack = scale == 1.0 ? 0.0 : 1.0;
    EXPECT_LE(std::abs(width - 360 * scale), slack) << "width " << width;
    EXPECT_LE(std::abs(height - 595 * scale), slack) << "height " << height;
    const std::optional<XSizeHints> hints = p.size_hints();
    ASSERT_TRUE(hints.has_value()) << "no WM_NORMAL_HINTS";
    EXPECT_TRUE(hints->flags & PMinSize) << "no least size";
    EXPECT_TRUE(hints->flags & PMaxSize) << "no largest size";
    EXPECT_EQ(hints->min_width, width);
    EXPECT_EQ(hints->min_height, height);
    EXPECT_EQ(hints->max_width, width);
    EXPECT_EQ(hints->max_height, height);
}

}  // namespace uitest
