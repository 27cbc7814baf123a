"""The five ramps: U-shaped channels swept along splines, each with its entry and exit sensors.

Ramp paths are design points (x, height above the playfield, z). A ramp starts flush with the
playfield at its mouth and ends in the air; the ball drops off its end. Exit sensors sit on the ramp,
above the height a ball on the playfield reaches, so only a ball on the ramp crosses them."""

import math

from design import BALL_RADIUS, METAL, P, PLASTIC, extrusion, outline, sensor, solid, sweep, visual, yaw_z

HALF_FLOOR = 0.2
SIDE = 0.3
SKIN = 0.03


def profile(half_floor):
    """The channel's cross-section (across, up) for a floor half_floor wide on each side."""
    h, o = half_floor, half_floor + SKIN
    return [[-o, SIDE], [-h, SIDE], [-h, 0.0], [h, 0.0], [h, SIDE], [o, SIDE], [o, -SKIN], [-o, -SKIN]]


# Sensor ids of TableSensor.ID. Ramp 1's base ends in one flank falling to the left, away from ramp 4's
# base beside it: a centred point left a pocket between the two that held a ball, and so did a point at
# the base's right edge (a ball sat on it against ramp 4's base), so the point reaches ramp 4's base. Its
# mouth stands clear of the upper left flipper's hub, so a ball on the hub rolls on along the flipper.
# Ramp 2's mouth leans left, along the lower left flipper's shots from near its tip (about 80 degrees),
# and stands just over 0.4 from ramp 3's base, so the dead end between them stays open.
# The wire ramp's wide mouth stands beside the end of ramp 2 (which a ball rolls under), facing the lower
# left flipper's flat shots (about 60 degrees from +x); its right side turns them up along the shooter lane
# wall. Its base ends below the pop bumpers beside it, so a ball coming down under the ramp is turned off
# the base's back before it meets them.
RAMPS = {
    1: {"path": [(-1.59, 0.0, 0.82), (-1.59, 0.08, 1.1), (-1.62, 0.26, 1.6), (-1.75, 0.42, 2.2), (-2.0, 0.5, 2.75),
                 (-2.4, 0.52, 2.95), (-2.55, 0.5, 2.3), (-2.52, 0.48, 1.0), (-2.45, 0.45, -0.5), (-2.1, 0.3, -1.9)],
        "entry": 2, "exit": 3, "material": "rampRed", "prow": "right", "prowShift": 0.45},
    2: {"path": [(0.245, 0.0, 1.15), (0.33, 0.3, 2.1), (0.85, 0.62, 2.8), (1.3, 0.72, 2.85),
                 (1.5, 0.66, 2.2), (1.47, 0.55, 1.0), (1.47, 0.45, -0.5), (1.53, 0.3, -1.9)],
        "entry": 4, "exit": 5, "material": "rampRed", "prow": None},
    3: {"path": [(-0.62, 0.0, 1.2), (-0.62, 0.1, 1.7), (-0.6, 0.36, 2.2), (-0.45, 0.7, 3.1), (-0.1, 0.75, 3.9)],
        "entry": 6, "exit": 7, "material": "rampYellow", "prow": None},
    4: {"path": [(-1.1, 0.0, 2.2), (-1.1, 0.12, 2.6), (-1.18, 0.38, 3.0), (-1.32, 0.55, 3.6), (-1.4, 0.55, 4.1)],
        "entry": 8, "exit": 9, "material": "rampYellow"},
    5: {"path": [(1.83, 0.0, -0.42), (1.92, 0.16, -0.02), (1.94, 0.38, 0.45), (2.03, 0.6, 1.05), (2.09, 0.74, 1.6),
                 (2.3, 0.62, 2.3), (2.56, 0.5, 2.55)],
        "entry": 10, "exit": 11, "material": "chrome", "exitSegment": 4, "exitAlong": 0.4, "prow": "right",
        "halfFloor": 0.3},
}
# Behind the dead end one cap covers the ends of the bases of ramps 3 and 2. Its top falls from the
# side of ramp 4's base to its right end, so a ball rolling down between ramp 4's base and the cap
# slides off to the right instead of resting in a pocket there. The dead end is the gap between the
# bases of ramps 3 and 2.
DEAD_END_CAP = [(-0.86, 2.15), (-0.86, 2.95), (0.56, 2.2)]
PARKING_SENSOR = 34


def along(path, i, t):
    """The point a fraction t of the way from path[i] to path[i + 1]."""
    a, b = path[i], path[i + 1]
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


def heading(path, i):
    a, b = path[i], path[i + 1]
    return yaw_z(b[0] - a[0], b[2] - a[2])


# Under its low end a ramp stands on a solid base, so a ball rolling down from behind meets a wall
# instead of wedging itself under the ramp floor.
BASE_TOP = 0.36
BASE_BOTTOM = -0.06
PROW = 0.35


def base_stations(path, base_top=BASE_TOP):
    """Polyline of the ramp from its mouth up to where its floor reaches base_top."""
    stations = [path[0]]
    for a, b in zip(path, path[1:]):
        if b[1] >= base_top:
            t = (base_top - a[1]) / (b[1] - a[1])
            stations.append(tuple(a[k] + (b[k] - a[k]) * t for k in range(3)))
            break
        stations.append(b)
    return stations


def base_mesh(path, prow="centre", half_floor=HALF_FLOOR, base_top=BASE_TOP, prow_shift=None):
    """A closed block under the ramp's low end: explicit vertices and outward-facing triangles. Its
    back end is pointed (prow "centre"), sloped to one side ("left", "right") or flat (None); prow_shift
    moves the point that far to the right of the centre line instead (units, negative to the left)."""
    stations = base_stations(path, base_top)
    half = half_floor + SKIN
    verts = []
    for i, (x, y, z) in enumerate(stations):
        j = min(i, len(stations) - 2)
        dx, dz = stations[j + 1][0] - stations[j][0], stations[j + 1][2] - stations[j][2]
        length = math.hypot(dx, dz)
        nx, nz = -dz / length, dx / length
        top = max(y - SKIN - 0.005, BASE_BOTTOM + 0.01)
        for side in (-1.0, 1.0):
            for h in (top, BASE_BOTTOM):
                verts.append(P(x + side * nx * half, h, z + side * nz * half))
    tris = []

    def quad(a, b, c, d):
        pts = [verts[k] for k in (a, b, c, d)]
        centre = [sum(p[k] for p in pts) / 4 for k in range(3)]
        u = [pts[1][k] - pts[0][k] for k in range(3)]
        v = [pts[2][k] - pts[0][k] for k in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        out = [centre[k] - inner[k] for k in range(3)]
        if sum(n[k] * out[k] for k in range(3)) < 0:
            a, b, c, d = d, c, b, a
        tris.extend([a, b, c, a, c, d])

    # Vertex order per station: left top, left bottom, right top, right bottom.
    for i in range(len(stations) - 1):
        s0, s1 = 4 * i, 4 * (i + 1)
        inner = [sum(verts[s0 + k][c] + verts[s1 + k][c] for k in range(4)) / 8 for c in range(3)]
        quad(s0 + 0, s0 + 2, s1 + 2, s1 + 0)  # top
        quad(s0 + 1, s1 + 1, s1 + 3, s0 + 3)  # bottom
        quad(s0 + 0, s1 + 0, s1 + 1, s0 + 1)  # left
        quad(s0 + 2, s0 + 3, s1 + 3, s1 + 2)  # right
        if i == 0:
            quad(s0 + 0, s0 + 1, s0 + 3, s0 + 2)  # mouth
    if prow is None:
        s1 = 4 * (len(stations) - 1)
        inner = [sum(verts[s1 + k][c] + verts[s1 - 4 + k][c] for k in range(4)) / 8 for c in range(3)]
        quad(s1 + 0, s1 + 2, s1 + 3, s1 + 1)
        return {"kind": "mesh", "positions": verts, "subMeshes": [tris]}
    # A pointed back end: a ball rolling down onto it is turned aside instead of resting on it.
    (x0, _, z0), (x1, y1, z1) = stations[-2], stations[-1]
    length = math.hypot(x1 - x0, z1 - z0)
    ux, uz = (x1 - x0) / length, (z1 - z0) / length
    shift = {"centre": 0.0, "left": -half, "right": half}[prow] if prow_shift is None else prow_shift
    tip = (x1 + ux * PROW + uz * shift, z1 + uz * PROW - ux * shift)
    top = max(y1 - SKIN - 0.005, BASE_BOTTOM + 0.01)
    a = len(verts)
    verts.append(P(tip[0], top, tip[1]))
    verts.append(P(tip[0], BASE_BOTTOM, tip[1]))
    s1 = 4 * (len(stations) - 1)
    inner = [sum(verts[s1 + k][c] for k in range(4)) / 4 * 0.5 + (verts[a][c] + verts[a + 1][c]) / 4 for c in range(3)]
    quad(s1 + 0, a, a + 1, s1 + 1)  # left flank
    quad(s1 + 2, s1 + 3, a + 1, a)  # right flank
    for top_face in ((s1 + 0, s1 + 2, a), (s1 + 1, a + 1, s1 + 3)):
        tri(verts, tris, inner, *top_face)
    return {"kind": "mesh", "positions": verts, "subMeshes": [tris]}


def tri(verts, tris, inner, a, b, c):
    pa, pb, pc = verts[a], verts[b], verts[c]
    u = [pb[k] - pa[k] for k in range(3)]
    v = [pc[k] - pa[k] for k in range(3)]
    n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
    out = [(pa[k] + pb[k] + pc[k]) / 3 - inner[k] for k in range(3)]
    tris.extend([a, b, c] if sum(n[k] * out[k] for k in range(3)) >= 0 else [a, c, b])


def build_ramps(table, m):
    ramps = table.child("ramps")
    for number, ramp in RAMPS.items():
        path = ramp["path"]
        node = ramps.child("ramp%d" % number)
        surface = METAL if ramp["material"] == "chrome" else PLASTIC
        half = ramp.get("halfFloor", HALF_FLOOR)
        solid(node, sweep(profile(half), [P(x, y, z) for x, y, z in path]), m[ramp["material"]], surface)
        base = base_mesh(path, ramp.get("prow", "centre"), half, ramp.get("baseTop", BASE_TOP), ramp.get("prowShift"))
        solid(node.child("base"), base, m[ramp["material"]], surface)
        ex, ey, ez = along(path, 0, 0.12)
        sensor(node, "entrySensor", P(ex, 0.15, ez), [2 * half, 0.3, 0.1], ramp["entry"],
               [0.0, heading(path, 0), 0.0])
        n = ramp.get("exitSegment", len(path) - 2)
        xx, xy, xz = along(path, n, ramp.get("exitAlong", 0.55))
        # Tall enough for a ball that hops along the ramp; its bottom stays above a ball on the playfield.
        sensor(node, "exitSensor", P(xx, xy + 0.3, xz), [2 * half, 0.5, 0.1], ramp["exit"],
               [0.0, heading(path, n), 0.0])
    # Chrome wire rails along the top of the wire ramp's sides (for the look only).
    path, edge = RAMPS[5]["path"], RAMPS[5].get("halfFloor", HALF_FLOOR) + SKIN
    for name, side in (("wireRailL", -1.0), ("wireRailR", 1.0)):
        rail = [[side * edge, SIDE + 0.03], [side * edge + 0.025, SIDE + 0.055], [side * edge, SIDE + 0.08],
                [side * edge - 0.025, SIDE + 0.055]]
        visual(ramps.find("ramp5").child(name), sweep(rail, [P(x, y, z) for x, y, z in path]), m["chrome"])
    # The wire ramp ends over the shooter lane: the parking spot where the ball waits to drop in.
    px, py, pz = RAMPS[5]["path"][-2]
    sensor(ramps.find("ramp5"), "parkingSensor", P(px, py + BALL_RADIUS + 0.05, pz), [0.45, 0.3, 0.45],
           PARKING_SENSOR)
    cap = ramps.child("deadEndCap")
    solid(cap, extrusion(outline(DEAD_END_CAP), 0.32, P(0.0)), m["rampYellow"], PLASTIC)
    return ramps
