// The built program from outside: what a window manager reads, what the screen shows, the link, the exit,
// and what it says when there is no display.
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <FL/Fl_Double_Window.H>
#include <FL/fl_config.h>
#include <gtest/gtest.h>
// After the test framework: Xlib's macros (None, Bool) would break its headers.
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "resources/pixels.h"
#include "tests/ui/fixed_size.h"
#include "tests/ui/scaled_logo.h"
#include "tests/ui/sign_regions.h"
#include "tests/ui/x_harness.h"
#include "tests/ui/x_program.h"

namespace {

using uitest::Launch;
using uitest::Program;
using uitest::Rgb;
using uitest::Screenshot;
using uitest::XClient;

constexpr char title[] = "Brimlo Data Rate Calculator";
constexpr Rgb grey{220, 220, 220};
constexpr Rgb black{0, 0, 0};
// The logo's middle, in window coordinates.
constexpr int logo_x = 175;
constexpr int logo_y = 27;

const Launch plain_start{};
// Toolkit options and a scheme from the environment, which the program must not take.
const Launch junk_start{{"-scheme", "plastic", "-bg", "red", "-geometry", "10x10", "--help"},
                        {{"FLTK_SCHEME", "gtk+"}}};

::testing::AssertionResult exits_with_zero(Program& program) {
    const std::optional<int> status = program.wait_exit();
    if (!status) return ::testing::AssertionFailure() << "still running 10 s later";
    if (!WIFEXITED(*status)) return ::testing::AssertionFailure() << "ended by signal " << WTERMSIG(*status);
    if (WEXITSTATUS(*status) != 0) return ::testing::AssertionFailure() << "exit status " << WEXITSTATUS(*status);
    return ::testing::AssertionSuccess();
}

using uitest::expect_fixed_size;

// The artwork as _NET_WM_ICON carries it.
std::vector<unsigned long> as_argb(const resources::IconImage& icon) {
    return uitest::as_argb(icon.pixels, icon.size, icon.depth);
}

TEST(Program, TellsTheDesktopItsTitleFixedSizeClassAndIcons) {
    XClient x;
    ASSERT_TRUE(x.error().empty()) << x.error();
    Program p(x, plain_start);
    ASSERT_TRUE(p.error().empty()) << p.error();

    EXPECT_EQ(p.wm_name(), title);
    EXPECT_EQ(p.utf8_property("_NET_WM_NAME"), std::optional<std::string>(title));
    expect_fixed_size(p);
    const auto names = p.wm_class();
    ASSERT_TRUE(names.has_value()) << "no WM_CLASS";
    EXPECT_EQ(names->second, "BrimloRateCalculator");

    const std::vector<uitest::WindowIcon> icons = p.icons();
    std::vector<int> sizes;
    for (const auto& icon : icons) {
        EXPECT_EQ(icon.width, icon.height);
        sizes.push_back(icon.width);
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{16, 16, 32, 128}));
    // One 16 x 16 image carries transparency; the other three are opaque.
    int translucent_16 = 0, translucent_other = 0;
    for (const auto& icon : icons) {
        const bool translucent =
            std::any_of(icon.argb.begin(), icon.argb.end(), [](unsigned long v) { return (v >> 24) != 0xff; });
        (icon.width == 16 ? translucent_16 : translucent_other) += translucent;
    }
    EXPECT_EQ(translucent_16, 1);
    EXPECT_EQ(translucent_other, 0);
    // Each image of the artwork arrives unchanged, the alpha of the 16 x 16 RGBA one included.
    std::vector<bool> used(icons.size(), false);
    for (const resources::IconImage& art : resources::window_icons) {
        SCOPED_TRACE(std::to_string(art.size) + " x " + std::to_string(art.size) + ", depth " +
                     std::to_string(art.depth));
        const std::vector<unsigned long> want = as_argb(art);
        bool found = false;
        for (std::size_t i = 0; i < icons.size() && !found; ++i)
            if (!used[i] && icons[i].width == art.size && icons[i].argb == want) used[i] = found = true;
        EXPECT_TRUE(found) << "not among the window's icons";
    }

    p.close_box();
    EXPECT_TRUE(exits_with_zero(p)) << "after the close box";
}

TEST(Program, ShowsTheGreyWindowTheFourRulesAndTheLogo) {
    XClient x;
    ASSERT_TRUE(x.error().empty()) << x.error();
    Program p(x, plain_start);
    ASSERT_TRUE(p.error().empty()) << p.error();
    const std::optional<Screenshot> shot = p.capture_settled();
    ASSERT_TRUE(shot.has_value()) << "the window was not drawn";
    ASSERT_EQ(shot->width, 360);
    ASSERT_EQ(shot->height, 595);
    const Screenshot& s = *shot;

    // Margins, the gap under the logo, the gaps right of the frames.
    const int background[][2] = {{0, 0},    {359, 0},   {5, 300},  {354, 300}, {0, 594}, {359, 594},
                                 {180, 50}, {345, 265}, {345, 440}, {10, 60},  {350, 10}, {25, 5}};
    for (const auto& point : background)
        EXPECT_EQ(s.at(point[0], point[1]), grey) << "at (" << point[0] << ", " << point[1] << ")";

    // Each rule: one black row 195 pixels long, centred in its 5-pixel box.
    for (int row : {112, 207, 382, 527}) {
        SCOPED_TRACE("rule at row " + std::to_string(row));
        for (int px = 40; px <= 234; ++px) ASSERT_EQ(s.at(px, row), black) << "at x " << px;
        EXPECT_NE(s.at(39, row), black);
        EXPECT_NE(s.at(235, row), black);
        for (int px = 40; px <= 234; px += 13) {
            EXPECT_NE(s.at(px, row - 1), black) << "above, at x " << px;
            EXPECT_NE(s.at(px, row + 1), black) << "below, at x " << px;
        }
    }

    // The logo, centred in its 251 x 35 button: the artwork pixel for pixel.
    std::optional<std::pair<int, int>> logo_at;
    for (int oy = 10; oy <= 11 && !logo_at; ++oy)
        for (int ox = 49; ox <= 50 && !logo_at; ++ox) {
            bool same = true;
            for (int y = 0; y < resources::logo_height && same; ++y)
                for (int px = 0; px < resources::logo_width && same; ++px) {
                    const unsigned char* a = resources::logo_rgb + (y * resources::logo_width + px) * 3;
                    same = s.at(ox + px, oy + y) == Rgb{a[0], a[1], a[2]};
                }
            if (same) logo_at = std::make_pair(ox, oy);
        }
    ASSERT_TRUE(logo_at.has_value()) << "the logo is not drawn centred on its button";
    // Its border is the window's grey, and so is what surrounds it: no visible edge.
    const auto [lx, ly] = *logo_at;
    for (int px = lx - 3; px <= lx + resources::logo_width + 2; ++px)
        for (int y : {ly - 3, ly - 1, ly, ly + resources::logo_height - 1, ly + resources::logo_height,
                      ly + resources::logo_height + 2}) {
            ASSERT_EQ(s.at(px, y), grey) << "at (" << px << ", " << y << ")";
        }
    for (int y = ly - 3; y <= ly + resources::logo_height + 2; ++y)
        for (int px : {lx - 3, lx - 1, lx, lx + resources::logo_width - 1, lx + resources::logo_width,
                       lx + resources::logo_width + 2}) {
            ASSERT_EQ(s.at(px, y), grey) << "at (" << px << ", " << y << ")";
        }
    int inked = 0;
    for (int y = ly; y < ly + resources::logo_height; ++y)
        for (int px = lx; px < lx + resources::logo_width; ++px) inked += s.at(px, y) != grey;
    EXPECT_GT(inked, 100) << "the logo shows hardly anything";

    // Below the Storage frame only the hidden units choice would be: nothing is drawn there.
    for (int y = 576; y < 595; ++y)
        for (int px = 0; px < 360; ++px) ASSERT_EQ(s.at(px, y), grey) << "at (" << px << ", " << y << ")";

    p.take_focus();
    p.key(XK_Escape);
    EXPECT_TRUE(exits_with_zero(p)) << "after Escape";
}

// main adds nothing to the window make_window builds: no scheme, no system colours, no options,
// whatever the arguments and the environment say.
TEST(Program, LooksExactlyAsTheWindowIsBuiltWhateverTheArgumentsOrScheme) {
    XClient x;
    ASSERT_TRUE(x.error().empty()) << x.error();
    std::optional<Screenshot> as_built;
    {
        uitest::WindowHarness harness;
        ASSERT_TRUE(harness.start_error().empty()) << harness.start_error();
        as_built = uitest::capture_window(fl_display, fl_xid(harness.window));
        ASSERT_TRUE(as_built.has_value());
    }
    for (const Launch* launch : {&plain_start, &junk_start}) {
        SCOPED_TRACE(launch == &plain_start ? "plain start" : "junk arguments and FLTK_SCHEME");
        Program p(x, *launch);
        ASSERT_TRUE(p.error().empty()) << p.error();
        EXPECT_EQ(p.wm_name(), title);
        expect_fixed_size(p);
        EXPECT_TRUE(p.shows(*as_built)) << "the window looks different: "
                                        << p.capture().value_or(Screenshot{}).difference(*as_built);
        p.take_focus();
        p.key(XK_Escape);
        EXPECT_TRUE(exits_with_zero(p)) << "after Escape";
    }
}

// The X resources a desktop publishes on the root window (Xft.dpi among them), for one test's run.
class RootResources {
public:
    RootResources(XClient& x, const std::string& text) : x_(x) {
        if (text.empty()) return;
        XChangeProperty(x.display(), x.root(), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        XSync(x.display(), False);
        set_ = true;
    }
    ~RootResources() {
        if (!set_) return;
        XDeleteProperty(x_.display(), x_.root(), XA_RESOURCE_MANAGER);
        XSync(x_.display(), False);
    }
    RootResources(const RootResources&) = delete;
    RootResources& operator=(const RootResources&) = delete;

private:
    XClient& x_;
    bool set_ = false;
};

// Rows [top, bottom] of the darkest ink (text, not the boxes' greys) in a window rectangle, and its
// rightmost column; empty when there is none.
struct Ink {
    int top = -1, bottom = -1, right = -1;
};
Ink ink_in(const Screenshot& s, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb& c = s.at(x, y);
            if (c.r + c.g + c.b >= 150) continue;
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
            ink.right = std::max(ink.right, x);
        }
    return ink;
}

// The three results' fields, in window coordinates at scale 1.
constexpr int result_fields[][4] = {{80, 215, 155, 25}, {80, 390, 155, 25}, {80, 535, 155, 25}};

// On a display that scales by 1.5, 2 or 3 (FLTK_SCALING_FACTOR, or Xft.dpi as desktops set it) the
// window is 360 x 595 times that and fixed; the logo is its rendering for that scale pixel for pixel,
// the rules are sharp black rows, and the texts are drawn at the larger size inside their fields.
TEST(Program, OnAScaledDisplayIsScaledWithTheLogoAndRulesDrawnForThatScale) {
    XClient x;
    ASSERT_TRUE(x.error().empty()) << x.error();
    const int screen = DefaultScreen(x.display());
    if (DisplayWidth(x.display(), screen) < 1080 || DisplayHeight(x.display(), screen) < 1785)
        GTEST_SKIP() << "the screen is smaller than the window at three times its size";

    // The texts' heights at scale 1, to compare with.
    std::vector<int> plain_heights;
    {
        Program p(x, {{}, {{"FLTK_SCALING_FACTOR", "1"}}});
        ASSERT_TRUE(p.error().empty()) << p.error();
        const std::optional<Screenshot> shot = p.capture_settled();
        ASSERT_TRUE(shot.has_value());
        for (const auto& f : result_fields) {
            const Ink ink = ink_in(*shot, f[0] + 2, f[1] + 2, f[0] + f[2] - 2, f[1] + f[3] - 2);
            ASSERT_GE(ink.top, 0) << "no text in the field at y " << f[1];
            plain_heights.push_back(ink.bottom - ink.top + 1);
        }
    }

    struct Case {
        const char* how;
        std::string factor;     // FLTK_SCALING_FACTOR; empty: none
        std::string resources;  // the root window's X resources
        int rendering;          // index into resources::logo_scaled
    };
    const Case cases[] = {
        {"FLTK_SCALING_FACTOR=1.5", "1.5", "", 0},
        {"FLTK_SCALING_FACTOR=2", "2", "", 1},
        {"FLTK_SCALING_FACTOR=3", "3", "", 2},
        {"Xft.dpi 144", "", "Xft.dpi:\t144\n", 0},
        {"Xft.dpi 192", "", "Xft.dpi:\t192\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const resources::ScaledImage& logo = resources::logo_scaled[c.rendering];
        const double scale = logo.scale;
        RootResources published(x, c.resources);
        Program p(x, {{}, {{"FLTK_SCALING_FACTOR", c.factor}}});
        ASSERT_TRUE(p.error().empty()) << p.error();
        expect_fixed_size(p, scale);
        const std::optional<Screenshot> shot = p.capture_settled();
        ASSERT_TRUE(shot.has_value()) << "the window was not drawn";
        const Screenshot& s = *shot;

        // The rendering, where the 1x logo would be, give or take a pixel.
        const bool found = uitest::shows_scaled_logo(s, logo);
        EXPECT_TRUE(found) << "the logo is not its " << logo.width << " x " << logo.height << " rendering";

        // Each rule: black along its length, as many device rows thick as its window row covers
        // (at 1.5, one or two by where it lies).
        for (int row : {110, 205, 380, 525}) {
            SCOPED_TRACE("rule in the box at row " + std::to_string(row));
            const int line = row + 2;
            const int rows = static_cast<int>((line + 1) * scale) - static_cast<int>(line * scale);
            const int mid = static_cast<int>((40 + 97) * scale);
            int black_rows = 0, first = -1;
            for (int y = static_cast<int>(row * scale); y < static_cast<int>((row + 5) * scale); ++y)
                if (s.at(mid, y) == black) {
                    ++black_rows;
                    if (first < 0) first = y;
                }
            EXPECT_EQ(black_rows, rows);
            EXPECT_EQ(first, static_cast<int>(line * scale));
            if (first < 0) continue;
            EXPECT_NE(s.at(static_cast<int>(40 * scale) - 1, first), black);
            EXPECT_NE(s.at(static_cast<int>(235 * scale), first), black);
            for (int px = static_cast<int>(40 * scale); px < static_cast<int>(235 * scale); ++px)
                for (int y = first; y < first + rows; ++y) ASSERT_EQ(s.at(px, y), black) << "at " << px;
        }

        // The results' texts: taller by the scale, and clear of their fields' right edges.
        for (std::size_t i = 0; i < std::size(result_fields); ++i) {
            const auto& f = result_fields[i];
            const auto at = [&](int v) { return static_cast<int>(v * scale); };
            const Ink ink = ink_in(s, at(f[0] + 2), at(f[1] + 2), at(f[0] + f[2] - 2), at(f[1] + f[3] - 2));
            ASSERT_GE(ink.top, 0) << "no text in the field at y " << f[1];
            const double ratio = (ink.bottom - ink.top + 1) / static_cast<double>(plain_heights[i]);
            EXPECT_NEAR(ratio, scale, 0.3) << "field at y " << f[1];
            EXPECT_LT(ink.right, at(f[0] + f[2] - 4)) << "the text reaches the edge of the field at y " << f[1];
        }
        p.take_focus();
        p.key(XK_Escape);
        EXPECT_TRUE(exits_with_zero(p)) << "after Escape";
    }
}

// --- The keyboard's marks, at scale 1 and 2 -------------------------------------------------------

// The Tab stops, once round from Presets: the other eight choices, the multiplier, the three results
// and the logo. The six signs take none.
constexpr int tab_round = 13;
const char* const tested_scales[] = {"1", "2"};

// A caret left behind on a sign (one that holds the focus draws one, and a field with no box never
// erases it) shows after a Tab round; with no stop on the signs the whole window is as it was.
TEST(Program, ATabRoundLeavesTheSignsAndTheWholeWindowAsTheyWere) {
    XClient x;
    ASSERT_TRUE(x.error().empty()) << x.error();
    for (const char* scale : tested_scales) {
        SCOPED_TRACE(std::string("scale ") + scale);
        const int factor = std::stoi(scale);
        Program p(x, {{}, {{"FLTK_SCALING_FACTOR", scale}}});
        ASSERT_TRUE(p.error().empty()) << p.error();
        p.take_focus();
        const std::optional<Screenshot> before = p.capture_settled();
        ASSERT_TRUE(before.has_value()) << "the window was not drawn";
        ASSERT_EQ(before->width, 360 * factor);
        for (int i = 0; i < tab_round; ++i) {
            p.key(XK_Tab);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        const bool same = p.shows(*before, 3.0);
        const std::optional<Screenshot> after = p.capture();
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(uitest::sign_difference(*after, *before, factor), "same");
        EXPECT_TRUE(same) << "after " << tab_round << " Tabs: " << after->difference(*before);
        p.key(XK_Escape);
        EXPECT_TRUE(exits_with_zero(p)) << "after Escape";
    }
}

// A focused result's caret, wherever the arrow keys put it among the digits, keeps a clear row
// between itself and the ink of the digits beside it, and it does show.
TEST(Program, AFocusedResultsCaretKeepsClearOfTheDigits) {
    XClient x;
    ASSERT_TRUE(x.error().empty()) << x.error();
    const int field[4] = {80, 215, 155, 25};  // the video rate, "20.97 MBytes/sec"
    for (const char* scale : tested_scales) {
        SCOPED_TRACE(std::string("scale ") + scale);
        const int s = std::stoi(scale);
        Program p(x, {{}, {{"FLTK_SCALING_FACTOR", scale}}});
        ASSERT_TRUE(p.error().empty()) << p.error();
        const std::optional<Screenshot> plain = p.capture_settled();
        ASSERT_TRUE(plain.has_value()) << "the window was not drawn";
        p.take_focus();
        p.click((field[0] + 100) * s, (field[1] + 12) * s);
        p.key(XK_Home);
        // Positions 0 to 5: before "2", between the digits and the point, after "7".
        for (int position = 0; position <= 5; ++position) {
            SCOPED_TRACE("caret at " + std::to_string(position));
            if (position > 0) p.key(XK_Right);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::optional<Screenshot> shot = p.capture_settled();
            ASSERT_TRUE(shot.has_value());
            // The caret: what differs from the unfocused field inside its box.
            int left = -1, right = -1, top = -1, bottom = -1;
            for (int y = (field[1] + 2) * s; y < (field[1] + field[3] - 2) * s; ++y)
                for (int px = (field[0] + 2) * s; px < (field[0] + field[2] - 2) * s; ++px) {
                    if (shot->at(px, y) == plain->at(px, y)) continue;
                    left = left < 0 ? px : std::min(left, px);
                    right = std::max(right, px);
                    if (top < 0) top = y;
                    bottom = y;
                }
            ASSERT_GE(top, 0) << "no caret shows";
            // The digits' ink beside it, anti-aliased edges too, ends two rows above its top at least.
            for (int y = (field[1] + 2) * s; y <= bottom; ++y)
                for (int px = left - 1; px <= right + 1; ++px) {
                    const Rgb& c = plain->at(px, y);
                    if (c.r + c.g + c.b < 3 * 200) {
                        ASSERT_LT(y, top - 1) << "ink at (" << px << ", " << y << ")";
                    }
                }
        }
        p.key(XK_Escape);
        EXPECT_TRUE(exits_with_zero(p)) << "after Escape";
    }
}

// The toolkit's zoom keys are off: Ctrl with '+', '=', '-' or '0' leaves the window as it is.
TEST(Program, KeepsItsSizeAndPictureUnderTheZoomKeys) {
    XClient x;
    ASSERT_TRUE(x.error().empty()) << x.error();
    Program p(x, plain_start);
    ASSERT_TRUE(p.error().empty()) << p.error();
    const std::optional<Screenshot> before = p.capture_settled();
    ASSERT_TRUE(before.has_value()) << "the window was not drawn";
    p.take_focus();
    for (const KeySym sym : {XK_plus, XK_equal, XK_KP_Add, XK_minus, XK_KP_Subtract, XK_0}) {
        p.key(sym, XK_Control_L);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        expect_fixed_size(p);
    }
    const std::optional<Screenshot> after = p.capture_settled();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->difference(*before), "same");
    p.key(XK_Escape);
    EXPECT_TRUE(exits_with_zero(p)) << "after Escape";
}

// The calculator keeps nothing of its own. The toolkit's first options lookup, made when the window
// is built, creates its own options file in the home folder, and it is left with no entries.
TEST(Program, LeavesOnlyTheToolkitsOptionsFileInAnEmptyHomeFolder) {
    XClient x;
    ASSERT_TRUE(x.error().empty()) << x.error();
    uitest::TempDir home;
    // An empty XDG_CONFIG_HOME counts as unset: the file goes below ~/.config.
    Program p(x, {{}, {{"HOME", home.path()}, {"XDG_CONFIG_HOME", ""}}});
    ASSERT_TRUE(p.error().empty()) << p.error();
    const std::optional<Screenshot> untouched = p.capture_settled();
    ASSERT_TRUE(untouched.has_value()) << "the window was not drawn";

    // The presets' list opened and closed, the multiplier edited, the logo's tooltip shown.
    p.take_focus();
    p.click(137, 95);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    p.key(XK_Escape);
    p.click(205, 510);
    for (const KeySym sym : {XK_End, XK_BackSpace, XK_2, XK_Tab}) p.key(sym);
    EXPECT_TRUE(p.shows_other_than(*untouched, 5.0)) << "the edit showed nothing";
    p.move_to(logo_x, logo_y);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    p.close_box();
    ASSERT_TRUE(exits_with_zero(p)) << "after the close box";

    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path()))
        entries.push_back(std::filesystem::relative(entry.path(), home.path()).string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{".config", ".config/fltk.org", ".config/fltk.org/fltk.prefs"}));
    // Comments and group names only: no option and nothing of the calculator's.
    for (const std::string& line : uitest::read_lines(home.path() + "/.config/fltk.org/fltk.prefs")) {
        const bool bare = line.empty() || line[0] == ';' || (line.front() == '[' && line.back() == ']');
        EXPECT_TRUE(bare) << "entry \"" << line << "\"";
    }
}

// A display name no X server answers to: the first free number from 4700 on that the test
// itself cannot open either.
std::string absent_display() {
    for (int number = 4700; number < 4800; ++number) {
        const std::string name = ":" + std::to_string(number);
        struct stat socket_file;
        if (stat(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), &socket_file) == 0) continue;
        if (Display* d = XOpenDisplay(name.c_str())) {
            XCloseDisplay(d);
            continue;
        }
        return name;
    }
    return {};
}

// Without a display the window cannot be built; one line says which displays were tried, or that
// none is set, and the exit status is 1 rather than a crash or the toolkit's bare name.
TEST(Program, WithoutADisplaySaysWhichItTriedAndThatItNeedsAGraphicalSession) {
    const std::string absent = absent_display();
    ASSERT_FALSE(absent.empty()) << "every display from :4700 to :4799 answers";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> set;
        std::vector<std::string> unset;
        std::string says;
    };
#ifdef FLTK_USE_WAYLAND
    // A runtime folder where no compositor listens.
    uitest::TempDir runtime;
    const std::string prefix = "brimlo-rate-calculator: no display to open: ";
    const std::string either = "; the window needs a graphical session (Wayland or X11)\n";
    const Case cases[] = {
        {"neither set", {}, {"WAYLAND_DISPLAY", "DISPLAY", "FLTK_BACKEND"},
         prefix + "WAYLAND_DISPLAY is not set, and DISPLAY is not set" + either},
        {"both empty", {{"WAYLAND_DISPLAY", ""}, {"DISPLAY", ""}}, {"FLTK_BACKEND"},
         prefix + "WAYLAND_DISPLAY is empty, and DISPLAY is empty" + either},
        {"both name displays that do not answer",
         {{"WAYLAND_DISPLAY", "brimlo-absent"}, {"XDG_RUNTIME_DIR", runtime.path()}, {"DISPLAY", absent}},
         {"FLTK_BACKEND"},
         prefix + "the Wayland display \"brimlo-absent\" cannot be opened, and the X display \"" + absent +
             "\" cannot be opened" + either},
        {"a Wayland display without a runtime folder", {{"WAYLAND_DISPLAY", "wayland-0"}},
         {"XDG_RUNTIME_DIR", "DISPLAY", "FLTK_BACKEND"},
         prefix + "WAYLAND_DISPLAY is set but XDG_RUNTIME_DIR is not, and DISPLAY is not set" + either},
        {"X11 asked for", {{"FLTK_BACKEND", "x11"}, {"WAYLAND_DISPLAY", "wayland-0"}}, {"DISPLAY"},
         prefix + "FLTK_BACKEND is x11, and DISPLAY is not set; the window needs a graphical session (X11)\n"},
        {"Wayland asked for", {{"FLTK_BACKEND", "wayland"}, {"XDG_RUNTIME_DIR", runtime.path()}},
         {"WAYLAND_DISPLAY"},
         prefix + "FLTK_BACKEND is wayland, and the Wayland display \"wayland-0\" cannot be opened; "
                  "the window needs a graphical session (Wayland)\n"},
        {"an unknown backend", {{"FLTK_BACKEND", "gtk\x1b"}}, {},
         "brimlo-rate-calculator: FLTK_BACKEND is \"gtk\\x1b\": it may be wayland, x11 or unset\n"},
    };
#else
    const Case cases[] = {
        {"DISPLAY unset", {}, {"DISPLAY"},
         "brimlo-rate-calculator: no display to open: DISPLAY is not set; "
         "the window needs a graphical (X11) session\n"},
        {"DISPLAY empty", {{"DISPLAY", ""}}, {},
         "brimlo-rate-calculator: no display to open: DISPLAY is empty; "
         "the window needs a graphical (X11) session\n"},
        {"DISPLAY names no server", {{"DISPLAY", absent}}, {},
         "brimlo-rate-calculator: cannot open display \"" + absent +
             "\": the window needs a graphical (X11) session\n"},
    };
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uitest::Outcome outcome = uitest::run_to_end({{}, c.set}, c.unset);
        ASSERT_TRUE(outcome.status.has_value()) << "still running 10 s later";
        ASSERT_TRUE(WIFEXITED(*outcome.status)) << "ended by signal " << WTERMSIG(*outcome.status);
        EXPECT_EQ(WEXITSTATUS(*outcome.status), 1);
        EXPECT_EQ(outcome.output, c.says);
    }
}

#ifdef FLTK_USE_WAYLAND
// A Wayland display that does not answer leaves the X11 one: the window opens there.
TEST(Program, FallsBackToX11WhenTheWaylandDisplayDoesNotAnswer) {
    XClient x;
    ASSERT_TRUE(x.error().empty()) << x.error();
    uitest::TempDir runtime;
    Program p(x, {{}, {{"WAYLAND_DISPLAY", "brimlo-absent"}, {"XDG_RUNTIME_DIR", runtime.path()}}});
    ASSERT_TRUE(p.error().empty()) << p.error();
    EXPECT_EQ(p.wm_name(), title);
    const auto names = p.wm_class();
    ASSERT_TRUE(names.has_value()) << "no WM_CLASS";
    EXPECT_EQ(names->second, "BrimloRateCalculator");
    p.take_focus();
    p.key(XK_Escape);
    EXPECT_TRUE(exits_with_zero(p)) << "after Escape";
}
#endif

using uitest::StubOpener;

TEST(Logo, OpensTheMakersAddressOncePerClickAndNotOnAPressTakenOff) {
    XClient x;
    ASSERT_TRUE(x.error().empty()) << x.error();
    StubOpener opener;
    Program p(x, {{}, {{"PATH", opener.path_variable()}}});
    ASSERT_TRUE(p.error().empty()) << p.error();
    const std::optional<Screenshot> untouched = p.capture_settled();
    ASSERT_TRUE(untouched.has_value()) << "the window was not drawn";

    // Pressed on the logo, dragged off and released away from it. The logo takes the focus on
    // the press and shows it: once that is on screen the drag starts from a program that keeps up.
    p.move_to(logo_x, logo_y);
    p.press();
    p.shows_other_than(*untouched, 2.0);
    p.glide_to(logo_x, logo_y, 10, 300);
    p.release();

    // Flicked off: the release comes in the same burst as the motion, away from the logo.
    for (const auto& [to_x, to_y] : {std::pair{10, 300}, std::pair{-60, 200}}) {
        p.move_to(logo_x, logo_y);
        p.flick_to(to_x, to_y);
    }

    p.click(logo_x, logo_y);
    p.pointer_away();
    EXPECT_EQ(opener.lines_once(1), std::vector<std::string>{BRIMLO_TEST_HOME_URL});

    p.click(logo_x, logo_y);
    p.pointer_away();
    EXPECT_EQ(opener.lines_once(2), (std::vector<std::string>{BRIMLO_TEST_HOME_URL, BRIMLO_TEST_HOME_URL}));
    EXPECT_EQ(p.zombie_children(), std::vector<pid_t>{});

    p.take_focus();
    p.key(XK_Escape);
    EXPECT_TRUE(exits_with_zero(p)) << "after Escape";
}

TEST(Logo, WithNoOpenerInstalledAClickChangesNothing) {
    XClient x;
    ASSERT_TRUE(x.error().empty()) << x.error();
    // The same click with an opener, for the picture the window must show afterwards.
    std::optional<Screenshot> after_click;
    {
        StubOpener opener;
        Program p(x, {{}, {{"PATH", opener.path_variable()}}});
        ASSERT_TRUE(p.error().empty()) << p.error();
        ASSERT_TRUE(p.capture_settled().has_value()) << "the window was not drawn";
        p.click(logo_x, logo_y);
        p.pointer_away();
        ASSERT_EQ(opener.lines_once(1).size(), 1u);
        after_click = p.capture_settled();
        ASSERT_TRUE(after_click.has_value());
        p.take_focus();
        p.key(XK_Escape);
        ASSERT_TRUE(exits_with_zero(p));
    }

    uitest::TempDir empty;  // a PATH where no opener can be found
    Program p(x, {{}, {{"PATH", empty.path()}}});
    ASSERT_TRUE(p.error().empty()) << p.error();
    ASSERT_TRUE(p.capture_settled().has_value()) << "the window was not drawn";
    p.click(logo_x, logo_y);
    p.pointer_away();
    EXPECT_TRUE(p.shows(*after_click)) << p.capture().value_or(Screenshot{}).difference(*after_click);
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.zombie_children(), std::vector<pid_t>{});
    p.take_focus();
    p.key(XK_Escape);
    EXPECT_TRUE(exits_with_zero(p)) << "after Escape";
}

}  // namespace
