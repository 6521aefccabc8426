#!/usr/bin/env python3
"""Draws the Brimlo logo and the application icon into the editable images under resources/.

Run from anywhere: scripts/draw-art.py [--out DIR]. Python 3 standard library only.
The icon is one vector design rendered at every size; the build turns the images
into the program's pixel arrays and the desktop's PNG icons.
"""

import argparse
import math
import os

# The window's background: the logo is drawn on it edge to edge.
WINDOW_GREY = (220, 220, 220)

NAVY = (24, 52, 102)
AMBER = (242, 146, 29)
WHITE = (255, 255, 255)
SLATE = (92, 102, 118)
TILE_TOP = (52, 120, 212)
TILE_BOTTOM = (20, 62, 138)
TILE_EDGE = (14, 44, 100)

# Hicolor sizes get a little air around the tile, as desktop icon sets do; the
# small ones use every pixel.
ICON_MARGINS = {16: 0, 32: 1, 48: 2, 128: 6, 256: 12, 512: 24}
# The 24-bit window icons carry no alpha: they are the same pictures laid on
# the tile's edge colour, so the corners melt into the frame instead of
# showing a foreign background.
OPAQUE_ICON_SIZES = (16, 32, 128)
# The logo again for displays that scale the window by 1.5, 2 and 3.
LOGO_SCALES = ((1.5, "1.5x"), (2.0, "2x"), (3.0, "3x"))


# --- signed distances, in pixels; negative inside -----------------------------

def sd_box(px, py, x0, y0, x1, y1, r=0.0):
    cx, cy = (x0 + x1) * 0.5, (y0 + y1) * 0.5
    hx, hy = (x1 - x0) * 0.5, (y1 - y0) * 0.5
    r = min(r, hx, hy)
    qx = abs(px - cx) - hx + r
    qy = abs(py - cy) - hy + r
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def sd_circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def sd_frame(px, py, x0, y0, x1, y1, r, wx, wy):
    """A rounded box outline: stems wx thick at the sides, bars wy thick at top and bottom."""
    outer = sd_box(px, py, x0, y0, x1, y1, r)
    inner = sd_box(px, py, x0 + wx, y0 + wy, x1 - wx, y1 - wy, max(r - max(wx, wy), 0.0))
    return max(outer, -inner)


def sd_arc(px, py, cx, cy, r, width, start_deg, sweep_deg):
    """An arc with round caps; angles count anticlockwise from 3 o'clock, y pointing up."""
    dx, dy = px - cx, cy - py
    theta = math.degrees(math.atan2(dy, dx))
    if (theta - start_deg) % 360.0 <= sweep_deg:
        return abs(math.hypot(dx, dy) - r) - width * 0.5
    best = float("inf")
    for a in (start_deg, start_deg + sweep_deg):
        ex = cx + r * math.cos(math.radians(a))
        ey = cy - r * math.sin(math.radians(a))
        best = min(best, math.hypot(px - ex, py - ey))
    return best - width * 0.5


def sd_polygon(px, py, pts):
    d = (px - pts[0][0]) ** 2 + (py - pts[0][1]) ** 2
    sign = 1.0
    n = len(pts)
    j = n - 1
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[j]
        ex, ey = bx - ax, by - ay
        wx, wy = px - ax, py - ay
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        d = min(d, (wx - ex * t) ** 2 + (wy - ey * t) ** 2)
        c1 = py >= ay
        c2 = py < by
        c3 = ex * wy > ey * wx
        if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
            sign = -sign
        j = i
    return sign * math.sqrt(d)


# --- a canvas of straight (not premultiplied) RGBA floats in 0..1 -------------

class Canvas:
    def __init__(self, width, height, background=None):
        self.width = width
        self.height = height
        if background is None:
            self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]
        else:
            r, g, b = (c / 255.0 for c in background)
            self.px = [[r, g, b, 1.0] for _ in range(width * height)]

    def fill(self, sdf, colour, bbox, samples=4, opacity=1.0):
        """Paints colour (an RGB triple or a function of (x, y)) wherever sdf < 0, antialiased."""
        x0, y0, x1, y1 = bbox
        x0 = max(int(math.floor(x0)) - 1, 0)
        y0 = max(int(math.floor(y0)) - 1, 0)
        x1 = min(int(math.ceil(x1)) + 1, self.width)
        y1 = min(int(math.ceil(y1)) + 1, self.height)
        offsets = [(i + 0.5) / samples for i in range(samples)]
        for y in range(y0, y1):
            for x in range(x0, x1):
                cover = 0.0
                for oy in offsets:
                    for ox in offsets:
                        d = sdf(x + ox, y + oy) * samples
                        cover += min(max(0.5 - d, 0.0), 1.0)
                a = cover / (samples * samples) * opacity
                if a <= 0.0:
                    continue
                c = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                self._over(y * self.width + x, [v / 255.0 for v in c], a)

    def _over(self, i, rgb, a):
        dst = self.px[i]
        da = dst[3]
        out_a = a + da * (1.0 - a)
        for k in range(3):
            dst[k] = (rgb[k] * a + dst[k] * da * (1.0 - a)) / out_a
        dst[3] = out_a

    def blit(self, other, ox, oy):
        for y in range(other.height):
            for x in range(other.width):
                r, g, b, a = other.px[y * other.width + x]
                if a > 0.0:
                    self._over((y + oy) * self.width + x + ox, [r, g, b], a)

    def rgba_bytes(self):
        out = bytearray()
        for r, g, b, a in self.px:
            out += bytes(_byte(v) for v in (r, g, b, a))
        return bytes(out)

    def rgb_bytes_on(self, matte):
        return flatten(self.rgba_bytes(), matte)


def flatten(rgba, matte):
    """RGBA bytes laid on an opaque colour, in integers so that anyone can redo it exactly."""
    out = bytearray()
    for i in range(0, len(rgba), 4):
        a = rgba[i + 3]
        out += bytes((rgba[i + k] * a + matte[k] * (255 - a) + 127) // 255 for k in range(3))
    return bytes(out)


def _byte(v):
    return min(max(int(math.floor(v * 255.0 + 0.5)), 0), 255)


def _mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# --- the icon: a speed gauge on a blue tile -----------------------------------

def draw_icon(size, margin):
    """The application icon at size x size pixels; the design lives in a unit square."""
    c = Canvas(size, size)
    s = size - 2 * margin
    o = margin

    def u(v):
        return o + v * s

    # Small sizes keep strokes at least about 1.5 px so they stay solid.
    def stroke(frac, minimum):
        return max(frac * s, minimum)

    radius = 0.22 * s
    top, bottom = u(0.0), u(1.0)

    def tile_colour(_x, y):
        return _mix(TILE_TOP, TILE_BOTTOM, (y - top) / (bottom - top))

    box = (u(0.0), u(0.0), u(1.0), u(1.0))
    c.fill(lambda x, y: sd_box(x, y, *box, radius), TILE_EDGE, box)
    edge = stroke(0.035, 1.0)
    inner = (box[0] + edge, box[1] + edge, box[2] - edge, box[3] - edge)
    c.fill(lambda x, y: sd_box(x, y, *inner, radius - edge), tile_colour, inner)

    # The gauge: a white dial over 240 degrees, its amber part up to the needle.
    # Up to 48 px the dial is snapped to whole pixels so its ring stays sharp.
    cx, cy, r = u(0.5), u(0.58), 0.33 * s
    w = stroke(0.12, 2.0)
    if size <= 48:
        w = float(round(w))
        cx, cy = float(round(cx)), float(round(cy))
        r = round(r + w * 0.5) - w * 0.5
    start, sweep, needle_at = -30.0, 240.0, 45.0
    dial = (cx - r - w, cy - r - w, cx + r + w, cy + r + w)
    c.fill(lambda x, y: sd_arc(x, y, cx, cy, r, w, start, sweep), WHITE, dial)
    c.fill(lambda x, y: sd_arc(x, y, cx, cy, r, w, needle_at, start + sweep - needle_at),
           AMBER, dial)

    # The needle: a spike from behind the hub towards the dial.
    a = math.radians(needle_at)
    length = r - w * 0.5 - stroke(0.05, 0.3)
    half = stroke(0.06, 1.4)
    tip = (cx + length * math.cos(a), cy - length * math.sin(a))
    nx, ny = math.sin(a), math.cos(a)
    back = (cx - 0.05 * s * math.cos(a), cy + 0.05 * s * math.sin(a))
    point = stroke(0.012, 0.75)
    needle = [(tip[0] + nx * point, tip[1] + ny * point),
              (back[0] + nx * half, back[1] + ny * half),
              (back[0] - nx * half, back[1] - ny * half),
              (tip[0] - nx * point, tip[1] - ny * point)]
    xs, ys = [p[0] for p in needle], [p[1] for p in needle]
    c.fill(lambda x, y: sd_polygon(x, y, needle), WHITE, (min(xs), min(ys), max(xs), max(ys)))
    hub = stroke(0.1, 1.4)
    c.fill(lambda x, y: sd_circle(x, y, cx, cy, hub), WHITE, (cx - hub, cy - hub, cx + hub, cy + hub))
    if size > 16:
        c.fill(lambda x, y: sd_circle(x, y, cx, cy, hub * 0.45), TILE_BOTTOM,
               (cx - hub, cy - hub, cx + hub, cy + hub))
    return c


# --- the logo: mark, wordmark and a two-line tag ------------------------------

# Metrics of the wordmark in logo pixels.
CAP_TOP, X_TOP, BASE = 5.0, 12.0, 28.0
STEM, BAR = 5.0, 4.0


def glyph_B(x):
    def sdf(px, py):
        stem = sd_box(px, py, x, CAP_TOP, x + STEM, BASE)
        upper = sd_frame(px, py, x, CAP_TOP, x + 15.0, 18.0, 6.0, STEM, BAR)
        lower = sd_frame(px, py, x, 14.0, x + 17.0, BASE, 6.5, STEM, BAR)
        return min(stem, upper, lower)
    return sdf, 17.0


def glyph_r(x):
    def sdf(px, py):
        stem = sd_box(px, py, x, X_TOP, x + STEM, BASE)
        arch = sd_frame(px, py, x, X_TOP, x + 17.0, BASE + 20.0, 8.5, STEM, BAR)
        arch = max(arch, px - (x + 12.0), py - (X_TOP + 8.0))
        return min(stem, arch)
    return sdf, 12.0


def glyph_i(x):
    def sdf(px, py):
        return sd_box(px, py, x, X_TOP, x + STEM, BASE)
    dot = (x + STEM * 0.5, CAP_TOP + 2.6, 2.8)
    return sdf, STEM, dot


def glyph_m(x):
    def sdf(px, py):
        stem = sd_box(px, py, x, X_TOP, x + STEM, BASE)
        left = sd_frame(px, py, x, X_TOP, x + 16.0, BASE + 20.0, 7.5, STEM, BAR)
        right = sd_frame(px, py, x + 11.0, X_TOP, x + 27.0, BASE + 20.0, 7.5, STEM, BAR)
        return max(min(stem, left, right), py - BASE)
    return sdf, 27.0


def glyph_l(x):
    def sdf(px, py):
        return sd_box(px, py, x, CAP_TOP, x + STEM, BASE)
    return sdf, STEM


def glyph_o(x):
    def sdf(px, py):
        return sd_frame(px, py, x, X_TOP - 0.6, x + 17.0, BASE + 0.6, 8.5, STEM, BAR)
    return sdf, 17.0


# A 5 x 7 pixel face for the tag, only the letters it needs.
TAG_FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    " ": ["000", "000", "000", "000", "000", "000", "000"],
}


def tag_width(text):
    return sum(len(TAG_FONT[ch][0]) + 1 for ch in text) - 1


def draw_tag(c, text, x, y, colour):
    for ch in text:
        rows = TAG_FONT[ch]
        for dy, row in enumerate(rows):
            for dx, bit in enumerate(row):
                if bit == "1":
                    c.px[(y + dy) * c.width + x + dx] = [v / 255.0 for v in colour] + [1.0]
        x += len(rows[0]) + 1


def draw_logo(width=252, height=34, scale=1.0):
    """The logo; at a scale above 1 the same design on scale times as many pixels each way, for
    displays that scale the window (the 1x layout, every shape drawn at its exact larger place)."""
    c = Canvas(int(round(width * scale)), int(round(height * scale)), WINDOW_GREY)
    mark_size, gap = 30, 9
    lines = ("DATA RATE", "CALCULATOR")
    tag_w = max(tag_width(t) for t in lines)

    def fill(sdf, colour, bbox):
        c.fill(lambda px, py: sdf(px / scale, py / scale) * scale, colour,
               tuple(v * scale for v in bbox))

    # Letters with their right-side spacing; straight sides sit 3 px apart, round ones 2.
    makers = [(glyph_B, 3.0), (glyph_r, 2.0), (glyph_i, 3.0), (glyph_m, 3.0),
              (glyph_l, 3.0), (glyph_o, 0.0)]
    word_w = 0.0
    for make, space in makers:
        word_w += make(0.0)[1] + space
    total = mark_size + gap + word_w + gap + 1 + gap + tag_w
    x = int(round((width - total) / 2.0))

    mark = draw_icon(int(round(mark_size * scale)), 0)
    c.blit(mark, int(round(x * scale)), int(round((height - mark_size) // 2 * scale)))
    pen = float(x + mark_size + gap)

    shapes, dots = [], []
    for make, space in makers:
        made = make(pen)
        shapes.append(made[0])
        if len(made) == 3:
            dots.append(made[2])
        pen += made[1] + space
    word = (x + mark_size + gap, 0.0, pen, float(height))
    fill(lambda px, py: min(s(px, py) for s in shapes), NAVY, word)
    for dx, dy, dr in dots:
        fill(lambda px, py: sd_circle(px, py, dx, dy, dr), AMBER, (dx - dr, dy - dr, dx + dr, dy + dr))

    rule_x = int(round(pen)) + gap
    tag_x = rule_x + 1 + gap
    if scale == 1.0:
        for y in range(8, 27):
            c.px[y * width + rule_x] = [v / 255.0 for v in (170, 176, 186)] + [1.0]
        draw_tag(c, lines[0], tag_x, 9, SLATE)
        draw_tag(c, lines[1], tag_x, 19, NAVY)
        return c
    # Larger: the rule and the tag's pixels as squares of the scale, antialiased where it is no whole number.
    fill(lambda px, py: sd_box(px, py, rule_x, 8, rule_x + 1, 27), (170, 176, 186), (rule_x, 8, rule_x + 1, 27))
    for text, ty, colour in ((lines[0], 9, SLATE), (lines[1], 19, NAVY)):
        tx = tag_x
        for ch in text:
            rows = TAG_FONT[ch]
            for dy, row in enumerate(rows):
                for dx, bit in enumerate(row):
                    if bit == "1":
                        box = (tx + dx, ty + dy, tx + dx + 1, ty + dy + 1)
                        fill(lambda px, py, b=box: sd_box(px, py, *b), colour, box)
            tx += len(rows[0]) + 1
    return c


# --- files --------------------------------------------------------------------

def write_ppm(path, width, height, rgb):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        f.write(rgb)


def write_pam(path, width, height, rgba):
    with open(path, "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                % (width, height))
        f.write(rgba)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "resources"),
                        help="the resources directory to write into")
    args = parser.parse_args()
    art = os.path.join(args.out, "art")
    os.makedirs(art, exist_ok=True)

    logo = draw_logo()
    write_ppm(os.path.join(art, "logo.ppm"), logo.width, logo.height, logo.rgb_bytes_on(WINDOW_GREY))
    for scale, name in LOGO_SCALES:
        logo = draw_logo(scale=scale)
        write_ppm(os.path.join(art, "logo-%s.ppm" % name), logo.width, logo.height,
                  logo.rgb_bytes_on(WINDOW_GREY))
    for size, margin in ICON_MARGINS.items():
        icon = draw_icon(size, margin)
        write_pam(os.path.join(art, "icon-%d.pam" % size), size, size, icon.rgba_bytes())
        if size in OPAQUE_ICON_SIZES:
            write_ppm(os.path.join(art, "icon-%d.ppm" % size), size, size, icon.rgb_bytes_on(TILE_EDGE))


if __name__ == "__main__":
    main()
