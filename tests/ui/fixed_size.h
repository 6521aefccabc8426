// The check that a program's window keeps its fixed size, for the tests that watch it from outside.
#pragma once

#include <optional>

#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include "tests/ui/x_program.h"

namespace uitest {

// 360 x 595, and the same as both the least and the largest size in its size hints.
inline void expect_fixed_size(const Program& p) {
    int width = 0, height = 0;
    ASSERT_TRUE(p.size(width, height));
    EXPECT_EQ(width, 360);
    EXPECT_EQ(height, 595);
    const std::optional<XSizeHints> hints = p.size_hints();
    ASSERT_TRUE(hints.has_value()) << "no WM_NORMAL_HINTS";
    EXPECT_TRUE(hints->flags & PMinSize) << "no least size";
    EXPECT_TRUE(hints->flags & PMaxSize) << "no largest size";
    EXPECT_EQ(hints->min_width, 360);
    EXPECT_EQ(hints->min_height, 595);
    EXPECT_EQ(hints->max_width, 360);
    EXPECT_EQ(hints->max_height, 595);
}

}  // namespace uitest
