// The desktop entry and the AppStream metadata agree with the program: its name, its X class, its icon, its address.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "ui/platform.h"

namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The [Desktop Entry] group's keys; other groups are not looked at.
std::map<std::string, std::string> desktop_entry(const std::string& path) {
    std::istringstream lines(read_text(path));
    std::map<std::string, std::string> keys;
    bool in_entry = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] == '[') in_entry = line == "[Desktop Entry]";
        const std::size_t eq = line.find('=');
        if (in_entry && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

TEST(DesktopEntry, NamesTheProgramItsWindowClassAndItsIcon) {
    const auto keys = desktop_entry(BRIMLO_TEST_DESKTOP_FILE);
    ASSERT_FALSE(keys.empty()) << "no [Desktop Entry] in " << BRIMLO_TEST_DESKTOP_FILE;
    EXPECT_EQ(keys.at("Exec"), BRIMLO_TEST_PROGRAM_NAME);
    // A desktop matches the running window to this entry by WM_CLASS on X11, by app_id on Wayland.
    EXPECT_EQ(keys.at("StartupWMClass"), ui::window_class);
    EXPECT_STREQ(ui::app_id, BRIMLO_TEST_APP_ID);
    EXPECT_EQ(keys.at("Icon"), BRIMLO_TEST_APP_ID);
    EXPECT_EQ(keys.at("Name"), "Brimlo Data Rate Calculator");
    EXPECT_EQ(std::string(BRIMLO_TEST_DESKTOP_FILE).substr(std::string(BRIMLO_TEST_DESKTOP_FILE).rfind('/') + 1),
              std::string(BRIMLO_TEST_APP_ID) + ".desktop");
}

TEST(Metainfo, PointsAtTheEntryTheHomePageAndThisVersion) {
    const std::string xml = read_text(BRIMLO_TEST_METAINFO_FILE);
    ASSERT_FALSE(xml.empty());
    const std::string app_id = BRIMLO_TEST_APP_ID;
    EXPECT_NE(xml.find("<id>" + app_id + "</id>"), std::string::npos);
    EXPECT_NE(xml.find("<launchable type=\"desktop-id\">" + app_id + ".desktop</launchable>"), std::string::npos);
    EXPECT_NE(xml.find("<url type=\"homepage\">" BRIMLO_TEST_HOME_URL "</url>"), std::string::npos);
    EXPECT_NE(xml.find("<release version=\"" BRIMLO_TEST_VERSION "\""), std::string::npos);
    EXPECT_NE(xml.find("<binary>" + std::string(BRIMLO_TEST_PROGRAM_NAME) + "</binary>"), std::string::npos);
}

}  // namespace
