#!/usr/bin/env python3
"""Paints the menu's three logos with transparency under assets/textures/: the game's title
(logoKorvane.png), the pinball badge (logoPinball.png) and the maker's mark (logoCompany.png).

Usage: python3 tools/art/logos.py [assets]   (default: the repository's assets/; make_art.py runs it too)
Each picture is painted in the units of its HUD quad (centred, y up), so its aspect matches the widget
that shows it. Deterministic; Python 3 standard library only."""

import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from canvas import Canvas, bounds, circle, clamp, mix, polygon, rect, segment  # noqa: E402
from strokes import text_segments  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PIXELS_PER_UNIT = 420  # the title logo spans about 660 pixels of a 720-pixel-wide phone
INK = (0.04, 0.02, 0.03)  # outlines; also the colour of the clear pixels, so filtered edges darken
WHITE = (0.97, 0.97, 0.95)
YELLOW = (1.0, 0.8, 0.12)
ORANGE = (1.0, 0.45, 0.05)
RED = (0.88, 0.07, 0.05)
DEEP_RED = (0.45, 0.01, 0.02)


class ClearCanvas(Canvas):
    """A Canvas with an alpha channel that starts clear; shapes are laid over what is painted already.
    alpha may be a function of (x, y) (a streak fading out)."""

    def __init__(self, half_width, half_height):
        width = int(round(2 * half_width * PIXELS_PER_UNIT))
        height = int(round(2 * half_height * PIXELS_PER_UNIT))

        def point(px, py):
            return (-half_width + 2 * half_width * (px + 0.5) / width, half_height - 2 * half_height * (py + 0.5) / height)

        def pixel(x, y):
            return ((x + half_width) / (2 * half_width) * width - 0.5, (half_height - y) / (2 * half_height) * height - 0.5)

        super().__init__(width, height, point, pixel, 2 * half_width / width, INK)
        self.alpha = bytearray(width * height)

    def shape(self, distance, box, color, alpha=1.0, soft=0.0, add=False):
        (ax, ay), (bx, by) = self.pixel(box[0], box[1]), self.pixel(box[2], box[3])
        px0, px1 = max(int(min(ax, bx)) - 1, 0), min(int(max(ax, bx)) + 2, self.width)
        py0, py1 = max(int(min(ay, by)) - 1, 0), min(int(max(ay, by)) + 2, self.height)
        edge = self.scale + soft
        rgb, opacity, w = self.rgb, self.alpha, self.width
        for py in range(py0, py1):
            for px in range(px0, px1):
                x, y = self.point(px, py)
                d = distance(x, y)
                if d >= edge * 0.5:
                    continue
                cover = clamp(0.5 - d / edge) * (alpha(x, y) if callable(alpha) else alpha)
                if cover <= 0.0:
                    continue
                c = color(x, y) if callable(color) else color
                j = py * w + px
                below = opacity[j] / 255.0
                out = cover + below * (1.0 - cover)
                for k in range(3):
                    old = rgb[j * 3 + k] / 255.0
                    rgb[j * 3 + k] = int(clamp((c[k] * cover + old * below * (1.0 - cover)) / out) * 255 + 0.5)
                opacity[j] = int(clamp(out) * 255 + 0.5)

    def save(self, path):
        w = self.width
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for x in range(w):
                j = y * w + x
                rows += self.rgb[j * 3:j * 3 + 3]
                rows.append(self.alpha[j])

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", w, self.height, 8, 6, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                    chunk(b"IEND", b""))


def lettering(text, x, y, height, advance, slant):
    """Segments of text centred on x with its baseline at y; advance is the letter pitch in the stroke
    font's grid units (wider than its own, so heavy strokes keep apart)."""
    unit = height / 6.0
    left = x - (len(text) * advance - (advance - 4)) * unit / 2.0
    out = []
    for i, ch in enumerate(text):
        out.extend(text_segments(ch, left + i * advance * unit, y, height, centred=False, slant=slant))
    return out


def stroke(pic, segments, weight, colour, alpha=1.0):
    for a, b in segments:
        pic.shape(segment(a[0], a[1], b[0], b[1], weight), bounds([a, b], weight + 0.01), colour, alpha)


def wedge(x0, x1, y, thick0, thick1, lean):
    """A streak from x0 (thickness thick0) to x1 (thick1), its ends sheared by lean like the letters."""
    return [(x0 - lean * thick0, y - thick0), (x1 - lean * thick1, y - thick1), (x1 + lean * thick1, y + thick1),
            (x0 + lean * thick0, y + thick0)]


def fade_from(x0, x1):
    """Opacity rising from 0 at x0 to 1 at x1."""
    return lambda x, y: clamp((x - x0) / (x1 - x0)) ** 1.5


# --- the game's title ---

def korvane_logo():
    """KORVANE in heavy italic capitals, red fading to hot orange at the top, on a dark outline, with
    speed streaks trailing off to the left and a swoosh underneath (2.4 x 0.55 units)."""
    pic = ClearCanvas(1.2, 0.275)
    slant, height, base, centre, advance = 0.28, 0.26, -0.1, 0.1, 6.3
    letters = lettering("KORVANE", centre, base, height, advance, slant)
    left = centre - (7 * advance - (advance - 4)) * height / 12.0  # the K's upright at the baseline

    # Streaks behind the first letters, fading out towards the left edge.
    for y, length, thick, colour in ((0.12, 0.62, 0.014, YELLOW), (0.05, 0.82, 0.018, ORANGE),
                                     (-0.02, 0.55, 0.012, YELLOW)):
        x1 = left - 0.1 + slant * (y - base)
        pts = wedge(x1 - length, x1, y, 0.002, thick, slant)
        pic.shape(polygon(pts), bounds(pts, 0.02), colour, fade_from(x1 - length, x1 - 0.05))

    # The swoosh: one long streak under the name, thin at the left, thick under the last letters.
    outer = wedge(-1.17, 1.13, base - 0.075, 0.004, 0.04, slant)
    pic.shape(polygon(outer), bounds(outer, 0.02), INK, fade_from(-1.17, -0.6))
    inner = wedge(-1.15, 1.1, base - 0.075, 0.002, 0.022, slant)
    pic.shape(polygon(inner), bounds(inner, 0.02), lambda x, y: mix(ORANGE, YELLOW, clamp((x + 1.1) / 2.2)),
              fade_from(-1.15, -0.5))

    weight = 0.037

    def paint(x, y):
        t = clamp((y - base) / height)
        c = mix(DEEP_RED, RED, clamp(t * 1.6))
        return mix(c, (1.0, 0.5, 0.2), clamp((t - 0.62) * 2.6))

    stroke(pic, [((a[0] + 0.018, a[1] - 0.022), (b[0] + 0.018, b[1] - 0.022)) for a, b in letters],
           weight + 0.03, (0.0, 0.0, 0.0), 0.55)  # drop shadow
    stroke(pic, letters, weight + 0.026, INK)
    stroke(pic, letters, weight + 0.012, WHITE)  # a thin chrome rim between outline and paint
    stroke(pic, letters, weight, paint)
    # A bright glint along the top strokes.
    glint = [(a, b) for a, b in letters if min(a[1], b[1]) > base + height * 0.97]
    stroke(pic, [((a[0], a[1] + 0.012), (b[0], b[1] + 0.012)) for a, b in glint], 0.008, (1.0, 0.85, 0.6), 0.8)
    return pic


# --- the pinball badge ---

def pinball_logo():
    """PINBALL on a slanted dark badge with a yellow rim, and a chrome ball rolling in from the left
    with motion lines behind it (1.6 x 0.25 units)."""
    pic = ClearCanvas(0.8, 0.125)
    lean = 0.35
    bottom, top, left, right = -0.085, 0.085, -0.5, 0.76
    badge = [(left - lean * 0.085, bottom), (right - lean * 0.085, bottom), (right + lean * 0.085, top),
             (left + lean * 0.085, top)]
    shape = polygon(badge)
    pic.shape(lambda x, y: shape(x, y) - 0.022, bounds(badge, 0.04), INK)
    pic.shape(lambda x, y: shape(x, y) - 0.01, bounds(badge, 0.03), YELLOW)
    pic.shape(shape, bounds(badge, 0.02), lambda x, y: mix((0.05, 0.05, 0.07), (0.2, 0.04, 0.04), clamp((y + 0.085) / 0.17)))
    letters = lettering("PINBALL", 0.16, -0.052, 0.104, 6.2, 0.22)
    stroke(pic, letters, 0.021, INK)
    stroke(pic, letters, 0.013, WHITE)

    # Motion lines, then the ball over the badge's left end.
    bx, by, r = -0.6, 0.0, 0.105
    for y, length in ((0.055, 0.14), (0.0, 0.19), (-0.055, 0.12)):
        pts = wedge(bx - r - length, bx - r * 0.6, y, 0.002, 0.011, 0.0)
        pic.shape(polygon(pts), bounds(pts, 0.02), WHITE, fade_from(bx - r - length, bx - r))
    pic.shape(circle(bx, by, r + 0.014), (bx - r - 0.03, by - r - 0.03, bx + r + 0.03, by + r + 0.03), INK)

    def chrome(x, y):
        nx, ny = (x - bx) / r, (y - by) / r
        nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
        # Reflects a bright sky above a dark floor, with a soft highlight up and to the left.
        sky = mix((0.35, 0.36, 0.42), (0.95, 0.96, 1.0), clamp(ny * 1.4 + 0.4))
        floor = mix((0.42, 0.32, 0.26), (0.07, 0.06, 0.07), clamp((-ny - 0.12) * 2.2))
        c = sky if ny > -0.12 else floor
        c = mix(c, (0.2, 0.2, 0.24), clamp(1.0 - nz) ** 2 * 0.6)
        spot = clamp(1.0 - math.hypot(nx + 0.38, ny - 0.42) / 0.32)
        return mix(c, (1.0, 1.0, 1.0), spot)

    pic.shape(circle(bx, by, r), (bx - r - 0.01, by - r - 0.01, bx + r + 0.01, by + r + 0.01), chrome)
    return pic


# --- the maker's mark ---

def company_logo():
    """Korvane Games: the name over a thin rule and the word GAMES, plain white on a dark outline
    (0.6 x 0.3 units)."""
    pic = ClearCanvas(0.3, 0.15)
    name = lettering("KORVANE", 0.0, 0.015, 0.08, 6.0, 0.0)
    stroke(pic, name, 0.02, INK)
    stroke(pic, name, 0.01, WHITE)
    for x0, x1 in ((-0.27, -0.15), (0.15, 0.27)):
        pic.shape(rect((x0 + x1) / 2, -0.05, (x1 - x0) / 2 + 0.006, 0.011, r=0.006), (x0 - 0.02, -0.07, x1 + 0.02, -0.03),
                  INK)
        pic.shape(rect((x0 + x1) / 2, -0.05, (x1 - x0) / 2, 0.004), (x0 - 0.01, -0.06, x1 + 0.01, -0.04), RED)
    games = lettering("GAMES", 0.0, -0.075, 0.05, 6.4, 0.0)
    stroke(pic, games, 0.014, INK)
    stroke(pic, games, 0.006, WHITE)
    return pic


LOGOS = {"logoKorvane.png": korvane_logo, "logoPinball.png": pinball_logo, "logoCompany.png": company_logo}


def write(textures):
    os.makedirs(textures, exist_ok=True)
    for name, paint in LOGOS.items():
        paint().save(os.path.join(textures, name))


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "assets")
    write(os.path.join(assets, "textures"))


if __name__ == "__main__":
    main()
