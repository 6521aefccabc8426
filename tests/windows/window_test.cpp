// The Windows program under Wine, watched from outside as under Linux: what the window tells the desktop,
// its results read back through the clipboard, a Tab round, a preset picked with the keys, the link, the exit status.
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
// After the test framework: Xlib's macros (None, Bool) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "resources/pixels.h"
#include "tests/ui/fixed_size.h"
#include "tests/ui/scaled_logo.h"
#include "tests/ui/sign_regions.h"
#include "tests/ui/x_program.h"

namespace {

using uitest::Launch;
using uitest::Program;
using uitest::XClient;

constexpr char title[] = "Brimlo Data Rate Calculator";
// The result fields' middles and the logo's, in window coordinates.
constexpr int result_x = 157;
constexpr int video_y = 227;
constexpr int audio_y = 402;
constexpr int storage_y = 547;
constexpr int logo_x = 175;
constexpr int logo_y = 27;

struct Texts {
    std::string video, audio, storage;
    bool operator==(const Texts& o) const { return video == o.video && audio == o.audio && storage == o.storage; }
};
std::ostream& operator<<(std::ostream& out, const Texts& t) {
    return out << "{" << t.video << ", " << t.audio << ", " << t.storage << "}";
}

const Texts initial_texts{"20.97 MBytes/sec", "192.00 KBytes/sec", "76.20 GBytes"};
const Texts hdv_1080i_texts{"3.13 MBytes/sec", "192.00 KBytes/sec", "11.94 GBytes"};

// The program is started as `wine-run.sh PROGRAM.exe`, which becomes the Wine process itself.
Launch start(std::vector<std::pair<std::string, std::string>> environment = {}) {
    return {{BRIMLO_TEST_WINDOWS_PROGRAM}, std::move(environment)};
}

// Under Wine a start has, once in some hundreds, ended at once without a window or a word (seen once in
// CI, not in 250 starts here, under load or not). Such a start is tried once more, and the log says so;
// a program that cannot start still fails.
Program& started(std::optional<Program>& slot, XClient& x, const Launch& launch) {
    slot.emplace(x, launch);
    if (slot->error().rfind("the program ended before showing its window", 0) == 0) {
        std::cerr << "under Wine: " << slot->error() << "; started once more\n";
        slot.reset();
        slot.emplace(x, launch);
    }
    return *slot;
}

void settle(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

::testing::AssertionResult exits_with_zero(Program& program) {
    const std::optional<int> status = program.wait_exit(20.0);
    if (!status) return ::testing::AssertionFailure() << "still running 20 s later";
    if (!WIFEXITED(*status)) return ::testing::AssertionFailure() << "ended by signal " << WTERMSIG(*status);
    if (WEXITSTATUS(*status) != 0) return ::testing::AssertionFailure() << "exit status " << WEXITSTATUS(*status);
    return ::testing::AssertionSuccess();
}

// Keys through the server, a modifier held around them, with the pauses of a hand.
void keys(XClient& x, std::vector<KeySym> syms, KeySym held = NoSymbol) {
    Display* d = x.display();
    if (held != NoSymbol) XTestFakeKeyEvent(d, XKeysymToKeycode(d, held), True, CurrentTime);
    for (const KeySym sym : syms) {
        const KeyCode code = XKeysymToKeycode(d, sym);
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        XSync(d, False);
        settle(0.05);
    }
    if (held != NoSymbol) XTestFakeKeyEvent(d, XKeysymToKeycode(d, held), False, CurrentTime);
    XSync(d, False);
}

// The X clipboard, which Wine fills from the Windows one. The test takes it over with a placeholder
// before each copy, so that only a copy made after that can answer.
class Clipboard {
public:
    explicit Clipboard(XClient& x)
        : d_(x.display()),
          window_(XCreateSimpleWindow(d_, x.root(), 0, 0, 1, 1, 0, 0, 0)),
          clipboard_(x.atom("CLIPBOARD")),
          utf8_(x.atom("UTF8_STRING")),
          targets_(x.atom("TARGETS")),
          property_(x.atom("BRIMLO_TEST_CLIPBOARD")) {
        XSelectInput(d_, window_, PropertyChangeMask);
    }
    ~Clipboard() { XDestroyWindow(d_, window_); }
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // Wine's clipboard takes note of a new owner by asking what it offers and fetching it: once those
    // questions have stopped (or none came for a while) a copy in the program comes after the take-over.
    void take_over() {
        XSetSelectionOwner(d_, clipboard_, window_, CurrentTime);
        XSync(d_, False);
        const double deadline = uitest::seconds_now() + 3.0;
        double quiet_since = uitest::seconds_now();
        while (uitest::seconds_now() < deadline && uitest::seconds_now() - quiet_since < (asked_ ? 0.3 : 1.0)) {
            if (pump_requests()) quiet_since = uitest::seconds_now();
            settle(0.01);
        }
        asked_ = false;
    }

    // The text that another client put on the clipboard after take_over; nullopt after the time limit.
    std::optional<std::string> text_from_others(double seconds) {
        const double deadline = uitest::seconds_now() + seconds;
        while (uitest::seconds_now() < deadline) {
            pump();
            const Window owner = XGetSelectionOwner(d_, clipboard_);
            if (owner != window_ && owner != 0) {
                std::optional<std::string> text = convert(deadline);
                if (text && *text != placeholder) return text;
            }
            settle(0.02);
        }
        return std::nullopt;
    }

private:
    // Offers one text, as any clipboard owner does; Wine's clipboard stalls on an owner that refuses.
    void answer(const XSelectionRequestEvent& request) {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.property = request.property != 0 ? request.property : request.target;
        reply.xselection.time = request.time;
        if (request.target == targets_) {
            const Atom offered[] = {targets_, utf8_};
            XChangeProperty(d_, request.requestor, reply.xselection.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 2);
        } else if (request.target == utf8_) {
            XChangeProperty(d_, request.requestor, reply.xselection.property, utf8_, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(placeholder), sizeof placeholder - 1);
        } else {
            reply.xselection.property = 0;
        }
        XSendEvent(d_, request.requestor, False, NoEventMask, &reply);
        XFlush(d_);
    }

    // Answers what is asked of the test's window; whether anything was.
    bool pump_requests() {
        bool asked = false;
        while (XPending(d_) > 0) {
            XEvent event;
            XNextEvent(d_, &event);
            if (event.type == SelectionRequest) {
                answer(event.xselectionrequest);
                asked = asked_ = true;
            }
            if (event.type == SelectionNotify) notified_ = event.xselection;
        }
        return asked;
    }

    // The SelectionNotify that came since the last call, if one did.
    std::optional<XSelectionEvent> pump() {
        pump_requests();
        std::optional<XSelectionEvent> notified = notified_;
        notified_.reset();
        return notified;
    }

    std::optional<std::string> convert(double deadline) {
        XDeleteProperty(d_, window_, property_);
        XConvertSelection(d_, clipboard_, utf8_, property_, window_, CurrentTime);
        XFlush(d_);
        while (uitest::seconds_now() < deadline) {
            if (std::optional<XSelectionEvent> done = pump()) {
                if (done->property == 0) return std::nullopt;
                Atom type = 0;
                int format = 0;
                unsigned long items = 0, after = 0;
                unsigned char* data = nullptr;
                std::optional<std::string> text;
                if (XGetWindowProperty(d_, window_, property_, 0, 1 << 16, True, AnyPropertyType, &type, &format,
                                       &items, &after, &data) == Success &&
                    data != nullptr && format == 8)
                    text = std::string(reinterpret_cast<const char*>(data), items);
                if (data != nullptr) XFree(data);
                return text;
            }
            settle(0.01);
        }
        return std::nullopt;
    }

    Display* d_;
    Window window_;
    Atom clipboard_, utf8_, targets_, property_;
    bool asked_ = false;
    std::optional<XSelectionEvent> notified_;
    static constexpr char placeholder[] = "(the test's placeholder)";
};

// A result field's text as a user copies it: a click into the field, Ctrl+A, Ctrl+C. Should Wine's
// clipboard still have been busy with the placeholder, the copy is made again. `scale`: the display's.
std::string copied_text(XClient& x, Program& p, Clipboard& clipboard, int y, double scale) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        clipboard.take_over();
        p.click(static_cast<int>(result_x * scale), static_cast<int>(y * scale));
        settle(0.1);
        keys(x, {XK_a, XK_c}, XK_Control_L);
        if (std::optional<std::string> text = clipboard.text_from_others(3.0)) return *text;
    }
    return "(nothing copied)";
}

Texts copied_results(XClient& x, Program& p, double scale = 1.0) {
    Clipboard clipboard(x);
    Texts texts;
    texts.video = copied_text(x, p, clipboard, video_y, scale);
    texts.audio = copied_text(x, p, clipboard, audio_y, scale);
    texts.storage = copied_text(x, p, clipboard, storage_y, scale);
    return texts;
}

// The artwork as _NET_WM_ICON carries it.
std::vector<unsigned long> as_argb(const resources::IconImage& icon) {
    return uitest::as_argb(icon.pixels, icon.size, icon.depth);
}

// What the window shows, kept as a PAM image for people to look at (scripts/windows.sh makes a PNG of it).
void keep_picture(const uitest::Screenshot& shot, const char* path = BRIMLO_TEST_SCREENSHOT) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "P7\nWIDTH " << shot.width << "\nHEIGHT " << shot.height << "\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n";
    for (const uitest::Rgb& c : shot.pixels)
        out << static_cast<char>(c.r) << static_cast<char>(c.g) << static_cast<char>(c.b);
}

// The rightmost column of dark ink (text, not the box's greys) inside each result field, against the
// field's inner edge at the display's scale: every result must fit its field with room to spare.
void expect_results_fit(const uitest::Screenshot& shot, double scale) {
    constexpr int fields[][4] = {{80, 215, 155, 25}, {80, 390, 155, 25}, {80, 535, 155, 25}};
    for (const auto& f : fields) {
        const auto at = [scale](int v) { return static_cast<int>(v * scale); };
        int right = -1;
        for (int y = at(f[1] + 2); y < at(f[1] + f[3] - 2); ++y)
            for (int x = at(f[0] + 2); x < at(f[0] + f[2] - 2); ++x) {
                const uitest::Rgb& c = shot.at(x, y);
                if (c.r + c.g + c.b < 150) right = std::max(right, x);
            }
        EXPECT_GE(right, 0) << "no text in the field at y " << f[1];
        EXPECT_LT(right, at(f[0] + f[2] - 4)) << "the text reaches the edge of the field at y " << f[1];
    }
}

// One Tab round, from Presets through the 13 stops back to it, leaves the six signs as they were: a
// sign that took the focus would keep a caret beside its X. `scale`: the display's.
void expect_signs_unchanged_by_a_tab_round(XClient& x, Program& p, double scale) {
    p.take_focus();
    settle(0.2);
    const std::optional<uitest::Screenshot> before = p.capture_settled();
    ASSERT_TRUE(before.has_value()) << "the window was not drawn";
    keys(x, std::vector<KeySym>(13, XK_Tab));
    settle(0.3);
    const std::optional<uitest::Screenshot> after = p.capture_settled();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(uitest::sign_difference(*after, *before, scale), "same") << "after a Tab round";
}

TEST(WindowsWindow, TellsTheDesktopItsTitleFixedSizeAndTheIconOfItsResource) {
    XClient x;
    ASSERT_TRUE(x.error().empty()) << x.error();
    std::optional<Program> run;
    Program& p = started(run, x, start());
    ASSERT_TRUE(p.error().empty()) << p.error();

    EXPECT_EQ(p.wm_name(), title);
    EXPECT_EQ(p.utf8_property("_NET_WM_NAME"), std::optional<std::string>(title));
    uitest::expect_fixed_size(p);

    // LoadIconA takes the group's image of the system's icon size, 32 x 32: the artwork's, unchanged.
    const std::vector<uitest::WindowIcon> icons = p.icons();
    ASSERT_FALSE(icons.empty()) << "no _NET_WM_ICON";
    const resources::IconImage& art_32 = resources::window_icons[3];
    ASSERT_EQ(art_32.size, 32);
    bool found = false;
    for (const uitest::WindowIcon& icon : icons) {
        EXPECT_EQ(icon.width, 32);
        EXPECT_EQ(icon.height, 32);
        found = found || (icon.width == 32 && icon.argb == as_argb(art_32));
    }
    EXPECT_TRUE(found) << "no image of _NET_WM_ICON is the 32 x 32 artwork";

    const std::optional<uitest::Screenshot> shot = p.capture_settled();
    ASSERT_TRUE(shot.has_value()) << "the window was not drawn";
    keep_picture(*shot);
    expect_results_fit(*shot, 1.0);

    p.close_box();
    EXPECT_TRUE(exits_with_zero(p)) << "after the close box";
}

TEST(WindowsWindow, ShowsTheResultsAndAPresetPickedWithTheKeysChangesThemThenEscapeEndsIt) {
    XClient x;
    ASSERT_TRUE(x.error().empty()) << x.error();
    {
        std::optional<Program> run;
        Program& p = started(run, x, start());
        ASSERT_TRUE(p.error().empty()) << p.error();
        ASSERT_TRUE(p.capture_settled().has_value()) << "the window was not drawn";
        expect_signs_unchanged_by_a_tab_round(x, p, 1.0);
        p.take_focus();
        EXPECT_EQ(copied_results(x, p), initial_texts);
        p.take_focus();
        p.key(XK_Escape);
        EXPECT_TRUE(exits_with_zero(p)) << "after Escape";
    }
    // A new start has the keyboard focus on Presets: Space opens its list, "NTSC 8-bit" (row 5)
    // is highlighted, twelve rows down is "HDV 1080i".
    std::optional<Program> run;
    Program& p = started(run, x, start());
    ASSERT_TRUE(p.error().empty()) << p.error();
    const std::optional<uitest::Screenshot> untouched = p.capture_settled();
    ASSERT_TRUE(untouched.has_value()) << "the window was not drawn";
    p.take_focus();
    keys(x, {XK_space});
    settle(0.3);
    keys(x, std::vector<KeySym>(12, XK_Down));
    keys(x, {XK_Return});
    EXPECT_TRUE(p.shows_other_than(*untouched, 5.0)) << "the pick changed nothing on screen";
    EXPECT_EQ(copied_results(x, p), hdv_1080i_texts);
    p.take_focus();
    p.key(XK_Escape);
    EXPECT_TRUE(exits_with_zero(p)) << "after Escape";
}

using uitest::StubOpener;

TEST(WindowsWindow, AClickOnTheLogoOpensTheMakersAddressOnce) {
    XClient x;
    ASSERT_TRUE(x.error().empty()) << x.error();
    StubOpener opener;
    std::optional<Program> run;
    Program& p = started(run, x, start({{"PATH", opener.path_variable()}}));
    ASSERT_TRUE(p.error().empty()) << p.error();
    ASSERT_TRUE(p.capture_settled().has_value()) << "the window was not drawn";
    p.click(logo_x, logo_y);
    p.pointer_away();
    EXPECT_EQ(opener.lines_once(1, 15.0, 1.5), std::vector<std::string>{BRIMLO_TEST_HOME_URL});
    p.take_focus();
    p.key(XK_Escape);
    EXPECT_TRUE(exits_with_zero(p)) << "after Escape";
}

// The display's DPI as Wine takes it from the prefix's registry, for the runs in one scope: the
// wineserver is restarted to apply it, and again with 96 at the end. A server that stays and one
// first call with /dev/null as its output, as scripts/windows.sh starts them, so that the helper
// processes hold no test's pipes.
class WineDpi {
public:
    explicit WineDpi(int dpi) { ok_ = apply(dpi); }
    ~WineDpi() { apply(96); }
    WineDpi(const WineDpi&) = delete;
    WineDpi& operator=(const WineDpi&) = delete;
    bool ok() const { return ok_; }

private:
    static bool apply(int dpi) {
        const std::string command =
            "{ wine reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD /d " + std::to_string(dpi) +
            " /f && wineserver -k; wineserver -w; wineserver -p && wine cmd /c exit; } </dev/null >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
    bool ok_ = false;
};

// Under Wine at 144 and 192 DPI (the manifest declares the program DPI aware, so Windows leaves the
// scaling to it) the window is 360 x 595 times 1.5 and 2, fixed, shows the logo's rendering for that
// scale pixel for pixel, and gives the same results, each inside its field.
TEST(WindowsScale, At144And192DpiTheWindowIsScaledWithTheLogoDrawnForThatScale) {
    XClient x;
    ASSERT_TRUE(x.error().empty()) << x.error();
    for (const auto& [dpi, rendering] : {std::pair{144, 0}, std::pair{192, 1}}) {
        SCOPED_TRACE(std::to_string(dpi) + " DPI");
        const resources::ScaledImage& logo = resources::logo_scaled[rendering];
        const double scale = logo.scale;
        WineDpi display_dpi(dpi);
        ASSERT_TRUE(display_dpi.ok()) << "could not set the DPI in the Wine prefix";
        std::optional<Program> run;
        Program& p = started(run, x, start());
        ASSERT_TRUE(p.error().empty()) << p.error();
        uitest::expect_fixed_size(p, scale);
        const std::optional<uitest::Screenshot> shot = p.capture_settled();
        ASSERT_TRUE(shot.has_value()) << "the window was not drawn";
        if (dpi == 192) keep_picture(*shot, BRIMLO_TEST_SCREENSHOT_192);
        expect_results_fit(*shot, scale);
        const bool found = uitest::shows_scaled_logo(*shot, logo);
        EXPECT_TRUE(found) << "the logo is not its " << logo.width << " x " << logo.height << " rendering";
        expect_signs_unchanged_by_a_tab_round(x, p, scale);
        p.take_focus();
        EXPECT_EQ(copied_results(x, p, scale), initial_texts);
        p.take_focus();
        p.key(XK_Escape);
        EXPECT_TRUE(exits_with_zero(p)) << "after Escape";
    }
}

}  // namespace
