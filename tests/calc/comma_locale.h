// A fixture that runs a test under a comma-decimal locale and restores the classic one afterwards.
#pragma once

#include <gtest/gtest.h>

#include <clocale>

class CommaLocale : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is not installed";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};
