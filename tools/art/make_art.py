#!/usr/bin/env python3
"""Writes the table's painted art under assets/textures/: the playfield (a race track with a racing
line, kerbs, lane arrows, the inserts under the lamps, gauge faces and the game's name), the backglass
and the environment picture that chrome and gloss reflect.

Usage: python3 tools/art/make_art.py [assets]   (default: the repository's assets/)
Positions come from assets/scenes/table.json (run tools/table/make_table.py first), so the inserts sit
under the lamps wherever the layout puts them. Deterministic; Python 3 standard library only."""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from canvas import (Canvas, bounds, circle, clamp, hash2, mix, polygon, rect, ring, segment,  # noqa: E402
                    value_noise)
from strokes import text_segments, text_width  # noqa: E402

import icons  # noqa: E402
import logos  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HALF_WIDTH, HALF_LENGTH = 2.8, 5.5
CENTRE_X = -0.265

WHITE = (0.95, 0.95, 0.92)
YELLOW = (1.0, 0.78, 0.1)
RED = (0.85, 0.08, 0.06)
ORANGE = (1.0, 0.45, 0.05)


# --- scene positions ---

def rotation(euler):
    """Euler degrees applied z, then x, then y, as a 3x3 matrix."""
    x, y, z = (math.radians(v) for v in euler)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    return mul(ry, mul(rx, rz))


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def scene_objects(scene):
    """(path, world position, world rotation, components) of every object."""
    out = []

    def walk(node, position, turn, path):
        t = node.get("transform", {})
        p = t.get("position", [0.0, 0.0, 0.0])
        here = [position[i] + sum(turn[i][k] * p[k] for k in range(3)) for i in range(3)]
        turned = mul(turn, rotation(t.get("rotation", [0.0, 0.0, 0.0])))
        name = path + "/" + node["name"]
        out.append((name, here, turned, node.get("components", [])))
        for child in node.get("children", []):
            walk(child, here, turned, name)

    for root in scene["objects"]:
        walk(root, [0.0, 0.0, 0.0], [[1, 0, 0], [0, 1, 0], [0, 0, 1]], "")
    return out


def lamp_colour(scene, components):
    for c in components:
        if c["type"] == "MeshRenderer" and c.get("materials"):
            name = c["materials"][0]
            if isinstance(name, str) and name in scene["materials"]:
                return tuple(scene["materials"][name]["color"][:3])
    return WHITE


# --- playfield light map ---

LIGHT_MAP_SCALE = 2.0  # a texel of 1 is twice full light (engine Material::LIGHT_MAP_SCALE)


def playfield_light_map(scene, width=256, height=128):
    """The fixed table lights' diffuse light on the playfield's top, as the lit shader sums it per pixel
    (colour x intensity x cos x (1 - distance / range)^2), mapped like the playfield picture. Levels that
    bake read it instead of lighting the playfield per pixel."""
    objects = scene_objects(scene)
    top = next(pos for path, pos, turn, comps in objects if path == "/table")[1] + 0.05
    lights = []
    for path, pos, turn, comps in objects:
        for c in comps:
            if c["type"] == "Light" and c.get("lightType") == "point" and c.get("enabled", True):
                colour = [v * c.get("intensity", 1.0) for v in c.get("color", [1.0, 1.0, 1.0])[:3]]
                lights.append((pos, colour, c.get("range", 10.0)))

    def point(px, py):
        return (HALF_WIDTH - 2 * HALF_WIDTH * (py + 0.5) / height, -HALF_LENGTH + 2 * HALF_LENGTH * (px + 0.5) / width)

    def pixel(x, z):
        return ((z + HALF_LENGTH) / (2 * HALF_LENGTH) * width - 0.5, (HALF_WIDTH - x) / (2 * HALF_WIDTH) * height - 0.5)

    pic = Canvas(width, height, point, pixel, 2 * HALF_LENGTH / width)

    def shade(x, z):
        total = [0.0, 0.0, 0.0]
        for (lx, ly, lz), colour, reach in lights:
            dx, dy, dz = lx - x, ly - top, lz - z
            distance = math.sqrt(dx * dx + dy * dy + dz * dz)
            fade = clamp(1.0 - distance / max(reach, 1e-3))
            d = max(dy / max(distance, 1e-4), 0.0) * fade * fade
            for i in range(3):
                total[i] += colour[i] * d
        return tuple(clamp(v / LIGHT_MAP_SCALE) for v in total)

    pic.fill(shade)
    return pic


# --- playfield ---

def playfield(scene, width=2048, height=1024):
    """Design x across the picture's rows (top row = right edge), design z along its columns (left =
    the flipper end): the playfield box maps u to z and v to x."""

    def point(px, py):
        return (HALF_WIDTH - 2 * HALF_WIDTH * (py + 0.5) / height, -HALF_LENGTH + 2 * HALF_LENGTH * (px + 0.5) / width)

    def pixel(x, z):
        return ((z + HALF_LENGTH) / (2 * HALF_LENGTH) * width - 0.5, (HALF_WIDTH - x) / (2 * HALF_WIDTH) * height - 0.5)

    pic = Canvas(width, height, point, pixel, 2 * HALF_LENGTH / width)

    def asphalt(x, z):
        grain = hash2(int((x + 3) * 400), int((z + 6) * 400), 7) * 0.05
        blotch = value_noise(x * 3.0, z * 3.0, 3) * 0.05 + value_noise(x * 11.0, z * 11.0, 5) * 0.03
        edge = clamp((abs(x - CENTRE_X) - 1.6) / 1.4) * 0.04
        v = 0.12 + grain + blotch - edge
        return (v, v, v * 1.06)

    pic.fill(asphalt)
    objects = scene_objects(scene)
    by_name = {path: (pos, turn, comps) for path, pos, turn, comps in objects}

    # Kerbs along both sides of the track: red and white blocks.
    for x0, x1 in ((-2.78, -2.62), (2.07, 2.2)):
        z = -3.9
        k = 0
        while z < 3.6:
            pic.shape(rect((x0 + x1) / 2, z + 0.11, (x1 - x0) / 2, 0.11), (x0, z, x1, z + 0.22),
                      RED if k % 2 == 0 else WHITE)
            z += 0.22
            k += 1

    # The racing line: an orange-to-yellow band swinging up the track, with a soft glow.
    line = [(CENTRE_X, -3.55), (CENTRE_X + 0.2, -2.3), (0.55, -1.0), (-0.1, 0.35), (-1.05, 1.35), (-0.9, 2.7),
            (-0.2, 3.55)]
    curve = catmull_rom(line, 24)
    for (a, b), t in zip(zip(curve, curve[1:]), range(len(curve))):
        colour = mix(ORANGE, YELLOW, t / len(curve))
        box = bounds([a, b], 0.2)
        pic.shape(segment(a[0], a[1], b[0], b[1], 0.12), box, tuple(c * 0.25 for c in colour), soft=0.12, add=True)
    for (a, b), t in zip(zip(curve, curve[1:]), range(len(curve))):
        if (t // 3) % 2 == 0:
            colour = mix(ORANGE, YELLOW, t / len(curve))
            pic.shape(segment(a[0], a[1], b[0], b[1], 0.028), bounds([a, b], 0.05), colour)

    # Lane arrows (chevrons) up the orbits and the shooter lane.
    for x, z0, z1 in ((-2.55, 1.4, 3.3), (2.08, 3.35, 3.8), (2.55, -3.0, 2.0)):
        z = z0
        while z <= z1:
            chevron(pic, x, z, 0.13, WHITE, 0.8)
            z += 0.45

    # Inserts under the lamps: a dark tint of the lamp's colour with a bright rim, round or arrow-shaped.
    for path, pos, turn, comps in objects:
        if not any(c["type"] == "TableSwitch" for c in comps):
            continue
        x, z = pos[0], pos[2]
        colour = lamp_colour(scene, comps)
        dark = tuple(0.18 + c * 0.35 for c in colour)
        mesh = next((c["shape"] for c in comps if c["type"] == "MeshFilter"), {})
        if mesh.get("kind") == "extrude":
            fx, fz = turn[0][2], turn[2][2]  # the arrow points along its object's +z
            arrow_insert(pic, x, z, fx, fz, dark, colour)
        else:
            r = mesh.get("radius", 0.09) + 0.05
            pic.shape(circle(x, z, r + 0.02), (x - r - 0.05, z - r - 0.05, x + r + 0.05, z + r + 0.05), (0.05, 0.05, 0.05))
            pic.shape(circle(x, z, r), (x - r, z - r, x + r, z + r), dark)
            pic.shape(ring(x, z, r - 0.012, 0.01), (x - r, z - r, x + r, z + r), colour)

    # Letters beside the lamp rows.
    for group, text_offset in (("/table/rpmSwitchGroup", -0.2), ("/table/driftSwitchGroup", -0.2),
                               ("/table/nitrosSwitchGroup", -0.2)):
        for path, pos, turn, comps in objects:
            if path.startswith(group + "/") and any(c["type"] == "TableSwitch" for c in comps):
                letter = path.rsplit("/", 1)[1]
                paint_text(pic, letter, pos[0], pos[2] + text_offset - 0.04, 0.1, WHITE, 0.013)
    for path, pos, turn, comps in objects:
        if path.startswith("/table/scoreMultiplierSwitchGroup/"):
            paint_text(pic, path.rsplit("/", 1)[1].upper(), pos[0], pos[2] + 0.17, 0.07, YELLOW, 0.01)
    if "/table/extraBall" in by_name:
        pos = by_name["/table/extraBall"][0]
        paint_text(pic, "EXTRA BALL", pos[0], pos[2] - 0.34, 0.1, WHITE, 0.013)
    paint_text(pic, "DRIFT", -0.99, 3.86, 0.14, YELLOW, 0.02)
    paint_text(pic, "RPM", 0.94, 3.86, 0.14, (1.0, 0.3, 0.25), 0.02)
    paint_text(pic, "NITROS", 1.2, -0.85, 0.12, (0.35, 0.6, 1.0), 0.017, slant=0.25)

    # Gauge faces: a tick ring around each dial, orange towards the red line.
    for name in ("/table/speedometer", "/table/tachometer"):
        if name not in by_name:
            continue
        pos = by_name[name][0]
        gx, gz = pos[0], pos[2]
        pic.shape(circle(gx, gz, 0.6), (gx - 0.62, gz - 0.62, gx + 0.62, gz + 0.62), (0.05, 0.05, 0.06))
        pic.shape(ring(gx, gz, 0.6, 0.012), (gx - 0.62, gz - 0.62, gx + 0.62, gz + 0.62), (0.7, 0.7, 0.72))
        for k in range(28):
            a = math.radians(225 - k * 10)
            hot = k >= 21
            r0 = 0.49 if k % 3 else 0.47
            ax, az = gx + math.cos(a) * r0, gz + math.sin(a) * r0
            bx, bz = gx + math.cos(a) * 0.57, gz + math.sin(a) * 0.57
            pic.shape(segment(ax, az, bx, bz, 0.009 if k % 3 else 0.014), bounds([(ax, az), (bx, bz)], 0.03),
                      ORANGE if hot else WHITE)
        paint_text(pic, "KM/H" if "speed" in name else "RPM", gx, gz - 0.7, 0.07, WHITE, 0.01)

    # The game's name between the slingshots, with a dark outline.
    paint_text(pic, "KORVANE", CENTRE_X, -3.38, 0.3, (0.04, 0.04, 0.04), 0.05, slant=0.22)
    paint_text(pic, "KORVANE", CENTRE_X, -3.38, 0.3, RED, 0.03, slant=0.22)
    paint_text(pic, "PINBALL", CENTRE_X, -3.58, 0.1, WHITE, 0.014, slant=0.22)

    return pic


def catmull_rom(points, samples):
    pts = [points[0]] + points + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(samples):
            t = s / samples
            out.append(tuple(0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t * t
                                    + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t * t * t) for k in range(2)))
    out.append(points[-1])
    return out


def chevron(pic, x, z, size, colour, alpha):
    pts = [(x - size, z - size * 0.5), (x, z + size * 0.3), (x + size, z - size * 0.5), (x + size, z - size * 0.1),
           (x, z + size * 0.7), (x - size, z - size * 0.1)]
    pic.shape(polygon(pts), bounds(pts, 0.02), colour, alpha)


def arrow_insert(pic, x, z, fx, fz, dark, colour):
    length = math.hypot(fx, fz) or 1.0
    fx, fz = fx / length, fz / length
    sx, sz = fz, -fx
    shape = [(-0.15, -0.12), (0.15, -0.12), (0.15, 0.05), (0.0, 0.2), (-0.15, 0.05)]
    pts = [(x + sx * a + fx * b, z + sz * a + fz * b) for a, b in shape]
    rim = [(x + sx * a * 1.15 + fx * (b * 1.15), z + sz * a * 1.15 + fz * (b * 1.15)) for a, b in shape]
    pic.shape(polygon(rim), bounds(rim, 0.03), (0.05, 0.05, 0.05))
    pic.shape(polygon(pts), bounds(pts, 0.02), dark)
    inner = [(x + sx * a * 0.75 + fx * b * 0.75, z + sz * a * 0.75 + fz * b * 0.75) for a, b in shape]
    pic.shape(polygon(inner), bounds(inner, 0.02), tuple(0.5 * d + 0.25 * c for d, c in zip(dark, colour)))


def paint_text(pic, text, x, z, height, colour, weight, slant=0.0):
    for a, b in text_segments(text, x, z, height, slant=slant):
        pic.shape(segment(a[0], a[1], b[0], b[1], weight), bounds([a, b], weight + 0.01), colour)


# --- backglass ---

def backglass(width=1024, height=512):
    """The front of the backbox (5.4 x 2.6 units): x to the right, y up, centred."""
    hw, hh = 2.7, 1.3

    def point(px, py):
        return (-hw + 2 * hw * (px + 0.5) / width, hh - 2 * hh * (py + 0.5) / height)

    def pixel(x, y):
        return ((x + hw) / (2 * hw) * width - 0.5, (hh - y) / (2 * hh) * height - 0.5)

    pic = Canvas(width, height, point, pixel, 2 * hw / width)

    def sunset(x, y):
        t = clamp((y + hh) / (2 * hh))
        sky = mix((0.55, 0.08, 0.05), (0.05, 0.02, 0.12), t ** 0.8)
        rays = 0.5 + 0.5 * math.cos(math.atan2(y + 0.2, x) * 18.0)
        glow = clamp(1.0 - math.hypot(x, (y + 0.2) * 1.6) / 2.6)
        return tuple(sky[k] + (0.12 * rays * glow) * (1.0, 0.5, 0.1)[k] + 0.25 * glow * glow * (1.0, 0.55, 0.15)[k]
                     for k in range(3))

    pic.fill(sunset)
    # A road running to the horizon.
    road = [(-1.6, -hh), (1.6, -hh), (0.12, -0.15), (-0.12, -0.15)]
    pic.shape(polygon(road), bounds(road), (0.08, 0.08, 0.1))
    for i in range(6):
        y0 = -hh + i * 0.2
        w = 0.05 * (1 - (y0 + hh) / 1.3)
        pic.shape(rect(0.0, y0 + 0.05, max(w, 0.008), 0.05 * (1 - i / 7)), (-0.1, y0 - 0.05, 0.1, y0 + 0.15), YELLOW)
    # A coupe's silhouette on the road.
    car = [(-1.0, -0.95), (1.0, -0.95), (1.05, -0.75), (0.75, -0.65), (0.35, -0.4), (-0.35, -0.4), (-0.7, -0.62),
           (-1.05, -0.7)]
    pic.shape(polygon(car), bounds(car, 0.02), (0.75, 0.05, 0.04))
    glass = [(-0.55, -0.63), (0.6, -0.63), (0.3, -0.45), (-0.3, -0.45)]
    pic.shape(polygon(glass), bounds(glass, 0.02), (0.1, 0.12, 0.18))
    for wx in (-0.6, 0.6):
        pic.shape(circle(wx, -0.95, 0.17), (wx - 0.2, -1.15, wx + 0.2, -0.75), (0.03, 0.03, 0.03))
        pic.shape(circle(wx, -0.95, 0.08), (wx - 0.1, -1.05, wx + 0.1, -0.85), (0.75, 0.75, 0.78))
    # Title with outline and speed lines, and a framed panel where the score display shows.
    for i in range(5):
        y = 0.95 - i * 0.09
        pic.shape(segment(-2.55, y, -1.9 + i * 0.1, y, 0.012), (-2.6, y - 0.03, -1.7, y + 0.03), YELLOW, 0.8)
        pic.shape(segment(1.9 - i * 0.1, y, 2.55, y, 0.012), (1.7, y - 0.03, 2.6, y + 0.03), YELLOW, 0.8)
    for weight, colour in ((0.075, (0.02, 0.02, 0.02)), (0.045, YELLOW)):
        for a, b in text_segments("KORVANE", 0.0, 0.5, 0.62, slant=0.22):
            pic.shape(segment(a[0], a[1], b[0], b[1], weight), bounds([a, b], weight + 0.02), colour)
    for a, b in text_segments("PINBALL", 0.0, 0.22, 0.18, slant=0.22):
        pic.shape(segment(a[0], a[1], b[0], b[1], 0.018), bounds([a, b], 0.03), WHITE)
    # Chequered flags in the lower corners.
    for cx in (-2.2, 2.2):
        for i in range(4):
            for j in range(3):
                if (i + j) % 2 == 0:
                    x0, y0 = cx - 0.3 + i * 0.15, -1.15 + j * 0.15
                    pic.shape(rect(x0 + 0.075, y0 + 0.075, 0.075, 0.075), (x0, y0, x0 + 0.15, y0 + 0.15), WHITE)
    frame = rect(0.0, 0.0, hw - 0.04, hh - 0.04)
    pic.shape(lambda x, y: abs(frame(x, y)) - 0.025, (-hw, -hh, hw, hh), (0.8, 0.8, 0.84))
    return pic


# --- environment ---

def environment(width=512, height=256):
    """Equirectangular: u = atan2(x, z) / 2pi + 0.5 (u = 0.5 looks up the table, +z), v = asin(y) / pi + 0.5
    (the top row looks straight up). A dim room with softbox lights above and warm neon around."""

    def point(px, py):
        return ((px + 0.5) / width, 1.0 - (py + 0.5) / height)

    def pixel(u, v):
        return (u * width - 0.5, (1.0 - v) * height - 0.5)

    pic = Canvas(width, height, point, pixel, 1.0 / width)

    def room(u, v):
        elevation = (v - 0.5) * math.pi
        azimuth = (u - 0.5) * 2 * math.pi
        up = math.sin(elevation)
        ceiling = mix((0.22, 0.2, 0.21), (0.42, 0.4, 0.4), clamp(up))
        # Below the horizon the ball sees the playfield: grey asphalt with the racing line's warm glow.
        streak = 0.5 + 0.5 * math.sin(azimuth * 5.0 + elevation * 9.0)
        floor = mix((0.32, 0.28, 0.26), (0.2, 0.2, 0.22), clamp(-up * 1.5))
        floor = tuple(floor[k] + 0.18 * streak * streak * (1.0, 0.65, 0.1)[k] for k in range(3))
        c = ceiling if up > 0 else floor
        # Warm neon band around the horizon, brighter behind the player.
        band = math.exp(-((elevation - 0.12) / 0.05) ** 2) * (0.5 + 0.5 * math.cos(azimuth * 3))
        c = tuple(c[k] + band * (0.9, 0.25, 0.1)[k] * 0.8 for k in range(3))
        return c

    pic.fill(room)
    # Softboxes overhead (bright, slightly warm) and a cool one low on each side.
    for cu, cv, hu, hv, colour in ((0.5, 0.86, 0.09, 0.05, (1.0, 0.97, 0.9)), (0.25, 0.78, 0.05, 0.04, (0.95, 0.95, 1.0)),
                                   (0.75, 0.78, 0.05, 0.04, (0.95, 0.95, 1.0)), (0.0, 0.8, 0.06, 0.05, (1.0, 0.95, 0.85)),
                                   (1.0, 0.8, 0.06, 0.05, (1.0, 0.95, 0.85)), (0.1, 0.58, 0.02, 0.06, (0.5, 0.7, 1.0)),
                                   (0.9, 0.58, 0.02, 0.06, (0.5, 0.7, 1.0))):
        pic.shape(rect(cu, cv, hu, hv, r=0.01), (cu - hu - 0.02, cv - hv - 0.02, cu + hu + 0.02, cv + hv + 0.02), colour,
                  soft=0.01)
    return pic


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "assets")
    with open(os.path.join(assets, "scenes", "table.json"), encoding="utf-8") as f:
        scene = json.load(f)
    out = os.path.join(assets, "textures")
    os.makedirs(out, exist_ok=True)
    playfield(scene).save(os.path.join(out, "playfield.png"))
    playfield_light_map(scene).save(os.path.join(out, "playfield_light.png"))
    backglass().save(os.path.join(out, "backglass.png"))
    environment().save(os.path.join(out, "environment.png"))
    logos.write(out)
    icons.write(out)


if __name__ == "__main__":
    main()
