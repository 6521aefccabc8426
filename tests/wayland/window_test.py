"""The window as a native Wayland client under sway: identity, results, keys, the link, the scale, and
fractional scales under Debian 13's sway, run from a Debian root, against the X11 window.

    window_test.py --program PATH --home-url URL [unittest arguments, e.g. WaylandWindow.test_identity]
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

import sway_session
from sway_session import Session

PROGRAM = None
HOME_URL = None
TITLE = "Brimlo Data Rate Calculator"
APP_ID = "com.brimlo.RateCalculator"
WIDTH, HEIGHT = 360, 595
INITIAL = ("20.97 MBytes/sec", "192.00 KBytes/sec", "76.20 GBytes")
HDV_1080I = ("3.13 MBytes/sec", "192.00 KBytes/sec", "11.94 GBytes")
# Tab presses from the previous result (from Presets, which has the focus at the start) to each
# result field; the signs take no focus. A whole round from Presets back to it is 13 presses.
TABS_TO_RESULTS = (4, 4, 3)
TAB_ROUND = 13
# The video result field's box, in window coordinates.
VIDEO_RESULT = (80, 215, 155, 25)
# Where each sign shows, in window coordinates: from inside its frame to the choice or field on its
# row, which is drawn over the rest of the sign's box.
SIGNS = ((24, 150, 56, 25), (24, 180, 56, 25), (24, 325, 151, 25), (24, 355, 151, 25), (24, 470, 56, 25),
         (24, 500, 151, 25))
SKIP = 77
WITH_XVFB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../scripts/with-xvfb.sh")
DEBIAN_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../scripts/debian-root.sh")
ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../resources/art")
with open(os.path.join(ART, "logo-2x.ppm"), "rb") as f:
    LOGO_2X = sway_session.parse_ppm(f.read())
with open(os.path.join(ART, "logo-1.5x.ppm"), "rb") as f:
    LOGO_1_5X = sway_session.parse_ppm(f.read())


def size_of(view, rect):
    """A view's size by one of sway's rectangles: window_rect is the room sway gives the window,
    geometry the size the window itself drew."""
    return view[rect]["width"], view[rect]["height"]


class Window:
    """A run of the program in the session, with its sway view."""

    def __init__(self, session, extra=None, unset=()):
        self.session = session
        self.process = session.popen([session.install(PROGRAM)], extra=extra, unset=unset, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT)
        self.view = session.view_of(self.process.pid)
        if self.view is None:
            self.process.kill()
            output = self.process.communicate()[0].decode(errors="replace")
            raise AssertionError(f"no window of the program within 10 s; it said: {output!r}")

    def move_to_corner(self):
        """The window to the output's top left corner, where it fits whatever the scale."""
        self.session.swaymsg(f"[pid={self.process.pid}]", "move", "absolute", "position", "0", "0")
        time.sleep(0.2)
        return self.refresh()

    def refresh(self):
        self.view = self.session.view_of(self.process.pid)
        return self.view

    def origin(self):
        """Layout coordinates of the window's top-left pixel (the session draws no border)."""
        rect, inner = self.view["rect"], self.view["window_rect"]
        return rect["x"] + inner["x"], rect["y"] + inner["y"]

    def picture(self):
        """What the window shows, once it holds still (after 5 s, whatever it shows then)."""
        x, y = self.origin()
        shot = self.session.screenshot(x, y, WIDTH, HEIGHT)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            time.sleep(0.1)
            again = self.session.screenshot(x, y, WIDTH, HEIGHT)
            if again == shot:
                break
            shot = again
        return shot

    def keys(self, *keys):
        """Keys typed in one go: names as wtype knows them ("Tab", "space"), a modifier with its key
        as "ctrl+a", a number as a pause in milliseconds. The virtual keyboard reaches the window
        only after a moment, and the window reads a burst of keys no faster than a person types."""
        # wtype numbers its keys from 9 in the order it first meets them, and the toolkit reads the
        # keys numbered 10 to 19 as the digits, where they are on every real keyboard. So the digits
        # take those numbers first, released only, which the window ignores.
        args = ["-s", "150", "-p", "Escape", *[a for digit in "1234567890" for a in ("-p", digit)]]
        for key in keys:
            if isinstance(key, int):
                args += ["-s", str(key)]
                continue
            modifier, _, name = key.rpartition("+")
            args += ["-M", modifier, "-k", name, "-m", modifier] if modifier else ["-k", name]
            args += ["-s", "40"]
        self.session.keys(*args, "-s", "150")

    def results(self):
        """The three results as a user copies them: Tab to the field, Ctrl+A, Ctrl+C, read the clipboard."""
        texts = []
        for tabs in TABS_TO_RESULTS:
            self.keys(*["Tab"] * tabs, "ctrl+a", "ctrl+c")
            texts.append(self.session.clipboard())
        return tuple(texts)

    def exit_status(self, seconds=10):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            return None

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()


class SessionTest(unittest.TestCase):
    scale = 1

    @classmethod
    def setUpClass(cls):
        try:
            cls.session = Session(cls.scale)
        except sway_session.NoTestUser as e:
            raise unittest.SkipTest(str(e))

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def start(self, extra=None, unset=()):
        window = Window(self.session, extra, unset)
        self.addCleanup(window.close)
        return window

    def assert_escape_exits(self, window):
        window.keys("Escape")
        self.assertEqual(window.exit_status(), 0, "Escape did not end the program with status 0")


class WaylandWindow(SessionTest):
    def test_identity(self):
        window = self.start()
        view = window.view
        # A native client, not one through Xwayland, named as the desktop entry is.
        self.assertEqual(view["shell"], "xdg_shell")
        self.assertEqual(view["app_id"], APP_ID)
        self.assertEqual(view["name"], TITLE)
        self.assertEqual(size_of(view, "window_rect"), (WIDTH, HEIGHT))
        self.assertEqual(size_of(view, "geometry"), (WIDTH, HEIGHT))
        # sway floats a window whose least and largest sizes are one. Asked to take another size,
        # the window keeps its own: sway's frame grows around it.
        self.assertEqual(view["type"], "floating_con")
        pid = window.process.pid
        self.session.swaymsg(f"[pid={pid}]", "resize", "set", "width", "500", "px", "height", "700", "px")
        time.sleep(0.5)
        view = window.refresh()
        self.assertEqual(size_of(view, "window_rect"), (500, 700), "sway did not try the other size")
        self.assertEqual(size_of(view, "geometry"), (WIDTH, HEIGHT))
        # The title bar's close button: the compositor asks the window to close.
        self.session.swaymsg(f"[pid={pid}]", "kill")
        self.assertEqual(window.exit_status(), 0, "asked to close, the program did not end with status 0")

    def test_results_and_a_preset_picked_with_the_keys(self):
        window = self.start()
        self.assertEqual(window.results(), INITIAL)
        self.assert_escape_exits(window)
        # Anew, with the focus on Presets: Space opens its list at "NTSC 8-bit" (row 5); twelve rows
        # down is "HDV 1080i", and Return takes it.
        window = self.start()
        before = window.picture()
        window.keys("space", 300, *["Down"] * 12, "Return")
        time.sleep(0.3)
        self.assertNotEqual(window.picture(), before, "the pick changed nothing on screen")
        self.assertEqual(window.results(), HDV_1080I)
        self.assert_escape_exits(window)

    def test_the_logo_opens_the_address_once(self):
        window = self.start()
        # The logo button comes before Presets: Shift+Tab, then Space presses it.
        window.keys("shift+Tab", "space")
        deadline = time.monotonic() + 10
        while not self.session.opened() and time.monotonic() < deadline:
            time.sleep(0.05)
        time.sleep(0.5)  # and no second call afterwards
        self.assertEqual(self.session.opened(), [HOME_URL])
        self.assert_escape_exits(window)

    def test_draws_its_own_title_bar_where_the_desktop_draws_none(self):
        plain = self.start()
        plain.move_to_corner()
        content = plain.picture()
        self.assert_escape_exits(plain)
        # As on GNOME, which draws no title bars: libdecor's own bar above the same 360 x 595.
        window = self.start(extra={"LIBDECOR_FORCE_CSD": "1"})
        view = window.move_to_corner()
        width, height = size_of(view, "geometry")
        bar = height - HEIGHT
        self.assertEqual(width, WIDTH)
        self.assertTrue(15 <= bar <= 50, f"a title bar {bar} pixels high")
        keep(self.session.screenshot(0, 0, WIDTH, height), "own-title-bar")
        self.assertEqual(self.session.screenshot(0, bar, WIDTH, HEIGHT), content,
                         "the window below the title bar differs from the window without it")
        _, _, pixels = self.session.screenshot(0, 0, WIDTH, bar)
        self.assertGreater(len(set(pixels[i:i + 3] for i in range(0, len(pixels), 3))), 8, "an empty title bar")
        self.assert_escape_exits(window)

    def answer_at_the_default_name(self):
        """The compositor answers at libwayland's default name too, as on a machine where someone's
        session runs while another login (SSH with X forwarding) starts the program."""
        default = os.path.join(self.session.runtime, "wayland-0")
        if self.session.display != "wayland-0":
            os.symlink(self.session.display, default)
            self.addCleanup(os.unlink, default)

    def test_only_a_set_wayland_display_or_fltk_backend_makes_it_a_wayland_client(self):
        self.answer_at_the_default_name()
        result = self.session.run([self.session.install(PROGRAM)], check=False, timeout=10,
                                  unset=("WAYLAND_DISPLAY", "DISPLAY"))
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout + result.stderr,
                         b"brimlo-rate-calculator: no display to open: WAYLAND_DISPLAY is not set, and DISPLAY "
                         b"is not set; the window needs a graphical session (Wayland or X11)\n")
        # Asked for by FLTK_BACKEND, the default name is taken.
        window = self.start(extra={"FLTK_BACKEND": "wayland"}, unset=("WAYLAND_DISPLAY",))
        self.assertEqual(window.view["app_id"], APP_ID)
        self.assert_escape_exits(window)

    def test_without_wayland_display_it_is_an_x11_client_though_a_compositor_answers(self):
        self.answer_at_the_default_name()
        # On an X server of its own: the window maps there, and sway gets no window of it.
        script = ('"$1" & pid=$!; for i in $(seq 100); do xwininfo -root -tree | grep -qF "$2" && break; '
                  'sleep 0.1; done; sleep 0.3; xwininfo -root -tree | grep -cF "$2"; echo "$pid"; '
                  'swaymsg -r -t get_tree; kill "$pid"')
        result = self.session.run([self.session.install(WITH_XVFB), "sh", "-c", script, "sh",
                                   self.session.install(PROGRAM), f'"{TITLE}"'], timeout=60,
                                  unset=("WAYLAND_DISPLAY", "FLTK_BACKEND"))
        x_windows, pid, tree = result.stdout.decode().split("\n", 2)
        self.assertGreaterEqual(int(x_windows), 1, "no X window of the program")
        self.assertNotIn(f'"pid": {pid},', tree, "the program is a client of the compositor")


def ink_rows(picture, box, scale):
    """The rows of the box (window coordinates) holding text: pixels far darker than the field."""
    width, _, pixels = picture
    x0, y0, w, h = (round(v * scale) for v in box)
    rows = []
    for y in range(y0 + 2, y0 + h - 2):
        for x in range(x0 + 2, x0 + w - 2):
            at = (y * width + x) * 3
            if sum(pixels[at:at + 3]) < 3 * 96:
                rows.append(y)
                break
    return rows


def holds(picture, part, xs, ys):
    """Whether the picture holds the part (a PPM file's picture) with its top left at one of xs x ys."""
    width, _, pixels = picture
    part_width, part_height, part_pixels = part
    row = part_width * 3
    for y in ys:
        for x in xs:
            if all(pixels[((y + j) * width + x) * 3:((y + j) * width + x) * 3 + row] ==
                   part_pixels[j * row:(j + 1) * row] for j in range(part_height)):
                return True
    return False


def hard_edges(picture, box, scale):
    """Pairs of neighbouring pixels within one scale-sized block whose brightness steps by more than
    160 of 255: a picture enlarged from fewer pixels has none, sharp text drawn at the scale has many."""
    width, _, pixels = picture
    x0, y0, w, h = (round(v * scale) for v in box)
    step = int(scale)
    count = 0
    for y in range(y0, y0 + h):
        for x in range(x0 - x0 % step, x0 + w, step):
            at = (y * width + x) * 3
            a = sum(pixels[at:at + 3]) // 3
            b = sum(pixels[at + 3:at + 6]) // 3
            count += abs(a - b) > 160
    return count


def logo_at_2(shot):
    """The logo's rendering for twice the size, pixel for pixel, where the 1x logo would be
    (centred on its button), give or take a pixel."""
    return holds(shot, LOGO_2X, range(96, 105), range(18, 25))


def drawn_for_2(shot):
    return shot[:2] == (2 * WIDTH, 2 * HEIGHT) and hard_edges(shot, VIDEO_RESULT, 2) > 40 and logo_at_2(shot)


class WaylandScale(SessionTest):
    def test_follows_the_output_scale_with_sharp_text(self):
        window = self.start()
        window.move_to_corner()
        one = window.picture()
        self.assertEqual(one[:2], (WIDTH, HEIGHT))
        keep(one, "scale-1")
        height_1 = len(ink_rows(one, VIDEO_RESULT, 1))
        self.assertGreater(height_1, 6, "no text in the video result")
        for scale in (2, 1.5):
            with self.subTest(scale=scale):
                self.session.swaymsg("output", sway_session.OUTPUT, "scale", str(scale))
                time.sleep(0.5)
                view = window.move_to_corner()
                # The same size in logical pixels, the pixels of the scale on screen.
                self.assertEqual(size_of(view, "geometry"), (WIDTH, HEIGHT))
                # Until the window has drawn itself anew, sway shows its old picture enlarged.
                deadline = time.monotonic() + 10
                shot = window.picture()
                while scale == 2 and not drawn_for_2(shot) and time.monotonic() < deadline:
                    time.sleep(0.2)
                    shot = window.picture()
                # sway takes whole pixels, rounding a half up.
                self.assertEqual(shot[:2], (int(WIDTH * scale + 0.5), int(HEIGHT * scale + 0.5)))
                keep(shot, f"scale-{scale}")
                # Text drawn at the scale: as many times taller as the scale says.
                ratio = len(ink_rows(shot, VIDEO_RESULT, scale)) / height_1
                self.assertAlmostEqual(ratio, scale, delta=0.25)
                if scale == 2:
                    self.assertGreater(hard_edges(shot, VIDEO_RESULT, 2), 40,
                                       "the text at scale 2 is the picture at scale 1 enlarged")
                    self.assertTrue(logo_at_2(shot), "the logo at scale 2 is not its 2x rendering")
        self.assert_escape_exits(window)


class WaylandTabRound(SessionTest):
    def test_a_tab_round_leaves_the_signs_as_they_were(self):
        # A sign that took the focus would keep a caret beside its X after the round.
        for scale in (1, 2):
            with self.subTest(scale=scale):
                self.session.swaymsg("output", sway_session.OUTPUT, "scale", str(scale))
                self.addCleanup(self.session.swaymsg, "output", sway_session.OUTPUT, "scale", "1")
                window = self.start()
                window.move_to_corner()
                before = window.picture()
                deadline = time.monotonic() + 10
                while scale == 2 and not drawn_for_2(before) and time.monotonic() < deadline:
                    time.sleep(0.2)
                    before = window.picture()
                self.assertEqual(before[:2], (WIDTH * scale, HEIGHT * scale))
                window.keys(*[key for _ in range(TAB_ROUND) for key in ("Tab", 60)])
                after = window.picture()
                keep(after, f"tab-round-{scale}")
                window.close()
                changed = [box[1] for box in SIGNS if region(after, box, scale) != region(before, box, scale)]
                self.assertEqual(changed, [], f"the signs at these rows differ after {TAB_ROUND} Tabs")


def region(picture, box, scale):
    """The rows of RGB of a box in window coordinates."""
    width, _, pixels = picture
    x0, y0, w, h = (v * scale for v in box)
    return [pixels[(y * width + x0) * 3:(y * width + x0 + w) * 3] for y in range(y0, y0 + h)]


def debian13_sway_root():
    """A Debian 13 root with its sway (1.10, which offers wp_fractional_scale_v1), made once."""
    result = subprocess.run([DEBIAN_ROOT, "trixie", "sway", "grim"], capture_output=True, text=True,
                            stdin=subprocess.DEVNULL)
    if result.returncode == SKIP:
        raise unittest.SkipTest(result.stderr.strip().splitlines()[-1])
    if result.returncode != 0:
        raise AssertionError(f"{DEBIAN_ROOT}: status {result.returncode}: {result.stderr.strip()}")
    return result.stdout.strip()


# An output a whole number of logical pixels wide and high at every scale here (1470 = 2 * 3 * 5 * 7 * 7),
# so that grim copies its pixels one for one.
FRACTIONAL_OUTPUT = (1470, 1470)


def device_size(scale):
    """The window's size in device pixels on Wayland: its logical size times the scale, rounded half
    up, as the fractional-scale protocol asks of the buffer and sway rounds where it draws it."""
    return int(WIDTH * scale + 0.5), int(HEIGHT * scale + 0.5)


def x11_picture(scale):
    """The X11 window at FLTK_SCALING_FACTOR=scale on an Xvfb of its own, whose frame buffer file is
    read. Its text is hinted as the Wayland window's, as fontconfig says (slight): the resource that
    GNOME's and KDE's X11 sessions set, which Cairo's X11 surfaces otherwise take as full."""
    folder = tempfile.mkdtemp(prefix="brimlo-xvfb.")
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1400x1400x24", "-fbdir", folder,
                             "-noreset", "-nolisten", "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write_end)
    program = None
    try:
        with os.fdopen(read_end) as f:
            display = ":" + f.readline().strip()
        env = {"PATH": "/usr/bin:/bin", "DISPLAY": display, "HOME": folder, "LANG": "C.UTF-8",
               "FLTK_SCALING_FACTOR": str(scale)}
        subprocess.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                        "Xft.hintstyle:\thintslight\n"], env=env, check=True)
        program = subprocess.Popen([PROGRAM], env=env, stdin=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        info = ""
        while "IsViewable" not in info and time.monotonic() < deadline:
            time.sleep(0.1)
            info = subprocess.run(["xwininfo", "-name", TITLE], env=env, capture_output=True, text=True).stdout
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        if "IsViewable" not in info:
            raise AssertionError("no X11 window within 10 s")
        x, y, width, height = (int(fields[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                                        "Width", "Height"))
        data = None
        for _ in range(50):  # until it holds still
            time.sleep(0.1)
            with open(os.path.join(folder, "Xvfb_screen0"), "rb") as f:
                again = f.read()
            if again == data:
                break
            data = again
        # XWD: a header of 25 big-endian words (its size, the bytes per line and the colour count among
        # them), the colours, then 32-bit pixels, blue first.
        header = struct.unpack(">25I", data[:100])
        line, at = header[12], header[0] + header[19] * 12
        pixels = bytearray()
        for j in range(height):
            start = at + (y + j) * line + x * 4
            row = data[start:start + width * 4]
            pixels += bytes(row[i + c] for i in range(0, len(row), 4) for c in (2, 1, 0))
        return width, height, bytes(pixels)
    finally:
        if program is not None:
            program.kill()
            program.wait()
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(folder, ignore_errors=True)


def far_pixels(a, b):
    """The pixels of the rows and columns that two pictures share which differ by more than 16 of 255
    in a channel, and how many pixels they share. A picture shrunk by the compositor's filter differs
    from one drawn at the scale at every edge of its text; two drawings at the scale differ at most
    in the last bit or two of an anti-aliased curve, which the toolkit's two Cairo surfaces round apart."""
    width, height = min(a[0], b[0]), min(a[1], b[1])
    far = 0
    for y in range(height):
        row_a = a[2][y * a[0] * 3:(y * a[0] + width) * 3]
        row_b = b[2][y * b[0] * 3:(y * b[0] + width) * 3]
        if row_a != row_b:
            far += sum(1 for i in range(0, width * 3, 3)
                       if max(abs(row_a[i + c] - row_b[i + c]) for c in range(3)) > 16)
    return far, width * height


def settled(take, ok, seconds=10):
    """take() again until ok(picture) holds or the time is up: the last picture."""
    deadline = time.monotonic() + seconds
    picture = take()
    while not ok(picture) and time.monotonic() < deadline:
        time.sleep(0.2)
        picture = take()
    return picture


class WaylandFractional(SessionTest):
    """Debian 13's sway, from a Debian root, with this machine's build of the window as its client."""

    @classmethod
    def setUpClass(cls):
        root = debian13_sway_root()
        try:
            cls.session = Session(1, root=root, resolution=FRACTIONAL_OUTPUT)
        except sway_session.NoTestUser as e:
            raise unittest.SkipTest(str(e))

    def set_scale(self, scale, session=None):
        (session or self.session).swaymsg("output", sway_session.OUTPUT, "scale", str(scale))
        time.sleep(0.3)

    def start_in_corner(self, session=None):
        window = Window(session or self.session)
        self.addCleanup(window.close)
        window.move_to_corner()
        return window

    def picture(self, scale, session=None, margin=0):
        """The top left corner of the output, where the window is, in device pixels: the window's size
        at the scale, and margin more on the right and at the bottom."""
        width, height = device_size(scale)
        return (session or self.session).device_picture(scale, width + margin, height + margin)

    def steady_picture(self, scale, session=None):
        """The corner at the scale once it holds still (after 10 s, whatever it shows then)."""
        last = self.picture(scale, session)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            time.sleep(0.3)
            again = self.picture(scale, session)
            if again == last:
                break
            last = again
        return last

    def test_sharp_at_fractional_scales_as_on_x11(self):
        for scale in (1.5, 1.25, 1.75):
            with self.subTest(scale=scale):
                self.set_scale(scale)
                reference = x11_picture(scale)
                # The X11 backend's window is its size times the scale, cut to whole pixels.
                self.assertEqual(reference[:2], (int(WIDTH * scale), int(HEIGHT * scale)))
                window = self.start_in_corner()

                def matches(p):
                    far, _ = far_pixels(p, reference)
                    return far <= 0.0001 * p[0] * p[1]

                shot = settled(lambda: self.picture(scale), matches)
                keep(shot, f"fractional-{scale}")
                keep(reference, f"x11-{scale}")
                self.assertEqual(size_of(window.refresh(), "geometry"), (WIDTH, HEIGHT))
                if scale == 1.5:  # its rendering for 1.5, pixel for pixel where the 1x logo is (49, 9)
                    self.assertTrue(holds(shot, LOGO_1_5X, range(73, 78), range(13, 18)),
                                    "the logo at 1.5 is not its 1.5x rendering")
                far, shared = far_pixels(shot, reference)
                self.assertLessEqual(far, 0.0001 * shared,
                                     f"{far} of {shared} pixels differ from the X11 window's at {scale}")
                # The window covers exactly its size in device pixels (540 x 893 at 1.5): sway's
                # black desktop begins right after it.
                width, height, pixels = self.picture(scale, margin=1)
                black = b"\0\0\0"
                self.assertTrue(all(pixels[(y * width + width - 1) * 3:(y * width + width) * 3] == black
                                    for y in range(height)), "the window is wider")
                self.assertTrue(pixels[(height - 1) * width * 3:height * width * 3] == bytes(width * 3),
                                "the window is taller")
                self.assertFalse(black in (pixels[(height - 2) * width * 3 + 3 * x:(height - 2) * width * 3 + 3 * x + 3]
                                           for x in range(width - 1)), "the window's last row is not drawn")
                window.close()

    def test_at_scales_1_and_2_as_where_the_compositor_lacks_the_protocol(self):
        # This machine's sway: on Debian 12 a 1.7, without wp_fractional_scale_v1.
        with Session(1, resolution=FRACTIONAL_OUTPUT) as plain:
            for scale in (1, 2):
                with self.subTest(scale=scale):
                    self.set_scale(scale)
                    self.set_scale(scale, plain)
                    window = self.start_in_corner()
                    other = self.start_in_corner(plain)
                    expected = self.steady_picture(scale, plain)
                    shot = settled(lambda: self.picture(scale), lambda p: p == expected)
                    self.assertEqual(shot[:2], device_size(scale))
                    self.assertTrue(shot == expected, f"the window at {scale} differs from the one without the protocol")
                    window.close()
                    other.close()

    def test_a_scale_change_at_run_time_redraws_at_each_scale(self):
        # What a window started at each scale shows, then one window taken through them.
        scales = (1, 1.5, 2)
        started = {}
        for scale in scales:
            self.set_scale(scale)
            window = self.start_in_corner()
            started[scale] = self.steady_picture(scale)
            window.close()
        self.set_scale(scales[0])
        window = self.start_in_corner()
        for scale in scales:
            with self.subTest(scale=scale):
                self.set_scale(scale)
                window.move_to_corner()
                shot = settled(lambda: self.picture(scale), lambda p: p == started[scale])
                self.assertTrue(shot == started[scale],
                                f"after the change to {scale} the window differs from one started at {scale}")
        self.assert_escape_exits(window)


PICTURES = None


def keep(picture, name):
    """The picture as a PPM file for people to look at, when --pictures names a folder."""
    if PICTURES is None:
        return
    width, height, pixels = picture
    with open(f"{PICTURES}/wayland-{name}.ppm", "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height) + pixels)


def main():
    global PROGRAM, HOME_URL, PICTURES
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--home-url", required=True)
    parser.add_argument("--pictures")
    options, rest = parser.parse_known_args()
    PROGRAM, HOME_URL, PICTURES = options.program, options.home_url, options.pictures
    result = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2).result
    if not result.wasSuccessful():
        return 1
    return SKIP if result.skipped and not result.testsRun - len(result.skipped) else 0


if __name__ == "__main__":
    sys.exit(main())
