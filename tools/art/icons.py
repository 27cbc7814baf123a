#!/usr/bin/env python3
"""Paints the HUD's small icons with transparency under assets/textures/: the in-game pause button
(iconPause.png), the menus' back button (iconBack.png), the main menu's quit button (iconQuit.png), the
plus and minus of the settings' value fields (iconPlus.png, iconMinus.png) and the chrome ball of the
balls-left row (iconBall.png).

Usage: python3 tools/art/icons.py [assets]   (default: the repository's assets/; make_art.py runs it too)
Each picture covers its whole HUD quad (tools/table/hud.py: the back buttons 0.3 units square, the
plus and minus 0.26, the ball 0.2), centred, y up, with more pixels than a 1080-pixel-wide phone shows of it, so the mipmaps keep it
crisp from a landscape window up. Buttons are a dark round badge with a chrome rim and a white symbol,
readable over the table as well as over the menus. Deterministic; Python 3 standard library only."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from canvas import Canvas, circle, clamp, mix, rect, ring, segment  # noqa: E402
from logos import INK, WHITE, ClearCanvas  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUTTON_HALF, BUTTON_PIXELS = 0.15, 256  # about 850 pixels to the unit; 1080 wide shows ~415
BALL_HALF, BALL_PIXELS = 0.1, 128
VIEW_COS, VIEW_SIN = math.cos(math.radians(20)), math.sin(math.radians(20))


class IconCanvas(ClearCanvas):
    """A clear square picture of pixels x pixels covering -half..half in both directions."""

    def __init__(self, half, pixels):
        def point(px, py):
            return (-half + 2 * half * (px + 0.5) / pixels, half - 2 * half * (py + 0.5) / pixels)

        def pixel(x, y):
            return ((x + half) / (2 * half) * pixels - 0.5, (half - y) / (2 * half) * pixels - 0.5)

        Canvas.__init__(self, pixels, pixels, point, pixel, 2 * half / pixels, INK)
        self.alpha = bytearray(pixels * pixels)


def around(r):
    return (-r, -r, r, r)


def arc(radius, half_width, gap):
    """A ring of radius open at the top over gap radians, with round ends."""
    ends = [(radius * math.sin(s * gap / 2), radius * math.cos(gap / 2)) for s in (-1, 1)]

    def d(x, y):
        if abs(math.atan2(x, y)) > gap / 2:
            return abs(math.hypot(x, y) - radius) - half_width
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - half_width
    return d


def badge():
    """The round dark badge every button icon sits on: an ink edge, a chrome rim lit from above and a
    dark face, a little see-through so the table shows behind it in play."""
    pic = IconCanvas(BUTTON_HALF, BUTTON_PIXELS)
    pic.shape(circle(0.0, 0.0, 0.145), around(0.15), INK, 0.85)
    pic.shape(ring(0.0, 0.0, 0.131, 0.0075), around(0.15),
              lambda x, y: mix((0.38, 0.38, 0.42), (0.95, 0.95, 0.98), clamp(0.5 + y / 0.26)))
    pic.shape(circle(0.0, 0.0, 0.1235), around(0.13),
              lambda x, y: mix((0.03, 0.03, 0.04), (0.13, 0.13, 0.16), clamp(0.5 + y / 0.25)), 0.8)
    return pic


def symbol(pic, shapes, weight):
    """White shapes (signed distances) over an ink outline weight units wide."""
    for distance in shapes:
        pic.shape(lambda x, y, d=distance: d(x, y) - weight, around(0.13), INK)
    for distance in shapes:
        pic.shape(distance, around(0.13), WHITE)


def pause_icon():
    pic = badge()
    symbol(pic, [rect(-0.031, 0.0, 0.017, 0.056, r=0.005), rect(0.031, 0.0, 0.017, 0.056, r=0.005)], 0.008)
    return pic


def back_icon():
    """An arrow pointing left: back to the screen before."""
    pic = badge()
    w = 0.015
    symbol(pic, [segment(0.062, 0.0, -0.045, 0.0, w), segment(-0.062, 0.0, -0.012, 0.05, w),
                 segment(-0.062, 0.0, -0.012, -0.05, w)], 0.008)
    return pic


def quit_icon():
    """The power symbol: leaving the app."""
    pic = badge()
    w = 0.013
    symbol(pic, [arc(0.058, w, math.radians(80)), segment(0.0, 0.0, 0.0, 0.075, w)], 0.008)
    return pic


def plus_icon():
    """Raises the value beside it (the round buttons of the settings screens)."""
    pic = badge()
    w = 0.016
    symbol(pic, [segment(-0.058, 0.0, 0.058, 0.0, w), segment(0.0, -0.058, 0.0, 0.058, w)], 0.008)
    return pic


def minus_icon():
    """Lowers the value beside it."""
    pic = badge()
    symbol(pic, [segment(-0.058, 0.0, 0.058, 0.0, 0.016)], 0.008)
    return pic


def ball_icon():
    """The table's chrome ball, small: it mirrors a bright room above and a dark floor below with warm
    light at the horizon, a highlight up and to the left, dark at the rim, on a thin ink outline."""
    pic = IconCanvas(BALL_HALF, BALL_PIXELS)
    r = 0.088

    def chrome(x, y):
        nx, ny = x / r, y / r
        nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
        # Height of the reflected view ray, seen from above as the table's camera sees the ball: the
        # horizon bends round below the middle.
        up = 2.0 * nz * (ny * VIEW_COS + nz * VIEW_SIN) - VIEW_SIN
        sky = mix((0.55, 0.56, 0.62), (0.97, 0.97, 1.0), clamp(up * 1.6))
        floor = mix((0.5, 0.44, 0.42), (0.2, 0.19, 0.22), clamp(-up * 1.8))
        c = sky if up > 0.0 else floor
        c = mix(c, (1.0, 0.6, 0.28), clamp(1.0 - abs(up + 0.04) / 0.1) * 0.55)  # warm neon at the horizon
        c = mix(c, (0.12, 0.12, 0.15), clamp(1.0 - nz * 1.8) ** 2 * 0.6)  # dark at the rim
        spot = clamp(1.0 - math.hypot(nx + 0.35, ny - 0.42) / 0.26)
        return mix(c, (1.0, 1.0, 1.0), spot ** 0.7)

    pic.shape(circle(0.0, 0.0, r + 0.008), around(0.1), INK)
    pic.shape(circle(0.0, 0.0, r), around(0.095), chrome)
    return pic


ICONS = {"iconPause.png": pause_icon, "iconBack.png": back_icon, "iconQuit.png": quit_icon,
         "iconPlus.png": plus_icon, "iconMinus.png": minus_icon, "iconBall.png": ball_icon}


def write(textures):
    os.makedirs(textures, exist_ok=True)
    for name, paint in ICONS.items():
        paint().save(os.path.join(textures, name))


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "assets")
    write(os.path.join(assets, "textures"))


if __name__ == "__main__":
    main()
