"""An RGB picture drawn with anti-aliased shapes given by signed distances, and a PNG writer.

Shapes are painted in the picture's own units (a mapping from pixel to a 2D point is given); each one
only visits the pixels of its bounding box, so a picture of a few million pixels takes seconds.
Python 3 standard library only."""

import math
import struct
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def hash2(ix, iy, seed=0):
    """A repeatable pseudo-random number in [0, 1) for an integer lattice point."""
    h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0x1000000)


def value_noise(x, y, seed=0):
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a, b = hash2(ix, iy, seed), hash2(ix + 1, iy, seed)
    c, d = hash2(ix, iy + 1, seed), hash2(ix + 1, iy + 1, seed)
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy


class Canvas:
    """width x height pixels; point(px, py) gives the picture point of a pixel centre, and pixel(x, y)
    the (fractional) pixel of a point. scale is the size of one pixel in picture units."""

    def __init__(self, width, height, to_point, to_pixel, scale, background=(0, 0, 0)):
        self.width, self.height = width, height
        self.point, self.pixel, self.scale = to_point, to_pixel, scale
        self.rgb = bytearray(bytes(int(clamp(c) * 255 + 0.5) for c in background) * (width * height))

    def fill(self, shade):
        """Every pixel from shade(x, y) -> (r, g, b) in 0..1."""
        rgb, w = self.rgb, self.width
        for py in range(self.height):
            for px in range(w):
                x, y = self.point(px, py)
                r, g, b = shade(x, y)
                i = (py * w + px) * 3
                rgb[i] = int(clamp(r) * 255 + 0.5)
                rgb[i + 1] = int(clamp(g) * 255 + 0.5)
                rgb[i + 2] = int(clamp(b) * 255 + 0.5)

    def shape(self, distance, box, color, alpha=1.0, soft=0.0, add=False):
        """Paints where distance(x, y) < 0 (picture units), anti-aliased over a pixel plus soft units;
        box = (x0, y0, x1, y1) in picture units bounds it. color may be a function of (x, y). add
        adds the colour instead of covering."""
        (ax, ay), (bx, by) = self.pixel(box[0], box[1]), self.pixel(box[2], box[3])
        px0, px1 = max(int(min(ax, bx)) - 1, 0), min(int(max(ax, bx)) + 2, self.width)
        py0, py1 = max(int(min(ay, by)) - 1, 0), min(int(max(ay, by)) + 2, self.height)
        edge = self.scale + soft
        rgb, w = self.rgb, self.width
        fixed = None if callable(color) else color
        for py in range(py0, py1):
            for px in range(px0, px1):
                x, y = self.point(px, py)
                d = distance(x, y)
                if d >= edge * 0.5:
                    continue
                cover = clamp(0.5 - d / edge) * alpha
                if cover <= 0.0:
                    continue
                c = fixed or color(x, y)
                i = (py * w + px) * 3
                for k in range(3):
                    old = rgb[i + k] / 255.0
                    new = old + c[k] * cover if add else old + (c[k] - old) * cover
                    rgb[i + k] = int(clamp(new) * 255 + 0.5)

    def save(self, path):
        rows = b"".join(b"\x00" + bytes(self.rgb[y * self.width * 3:(y + 1) * self.width * 3])
                        for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                    chunk(b"IEND", b""))


# --- signed distances (negative inside) ---

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def segment(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-12

    def d(x, y):
        t = clamp(((x - ax) * dx + (y - ay) * dy) / length2)
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - r
    return d


def rect(cx, cy, hw, hh, angle=0.0, r=0.0):
    """A rectangle of half sizes hw, hh turned by angle (radians), corners rounded by r."""
    c, s = math.cos(angle), math.sin(angle)

    def d(x, y):
        lx, ly = (x - cx) * c + (y - cy) * s, -(x - cx) * s + (y - cy) * c
        qx, qy = abs(lx) - hw + r, abs(ly) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best = 1e9
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            dx, dy = bx - ax, by - ay
            t = clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1e-12))
            best = min(best, math.hypot(x - ax - dx * t, y - ay - dy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * dx / (dy or 1e-12):
                inside = not inside
        return -best if inside else best
    return d


def bounds(points, pad=0.0):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad)
