// A fixture that runs a test under a comma-decimal locale and restores the classic one afterwards.
#pragma once

#include <gtest/gtest.h>

#include <clocale>

// Sets a German locale by the name glibc or Windows' C runtime knows it; nullptr when there is none.
inline const char* set_comma_locale() {
    for (const char* name : {"de_DE.UTF-8", "German_Germany.1252"})
        if (const char* set = std::setlocale(LC_ALL, name)) return set;
    return nullptr;
}

class CommaLocale : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(set_comma_locale(), nullptr) << "the de_DE.UTF-8 locale is not installed";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};
