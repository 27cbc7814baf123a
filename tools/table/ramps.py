"""The five ramps: U-shaped channels swept along splines, each with its entry and exit sensors.

Ramp paths are design points (x, height above the playfield, z). A ramp starts flush with the
playfield at its mouth and ends in the air; the ball drops off its end. Exit sensors sit on the ramp,
above the height a ball on the playfield reaches, so only a ball on the ramp crosses them."""

from design import BALL_RADIUS, P, PLASTIC, METAL, sensor, solid, sweep, yaw_z

HALF_FLOOR = 0.2
SIDE = 0.2
SKIN = 0.03
PROFILE = [[-HALF_FLOOR - SKIN, SIDE], [-HALF_FLOOR, SIDE], [-HALF_FLOOR, 0.0], [HALF_FLOOR, 0.0],
           [HALF_FLOOR, SIDE], [HALF_FLOOR + SKIN, SIDE], [HALF_FLOOR + SKIN, -SKIN],
           [-HALF_FLOOR - SKIN, -SKIN]]

# Sensor ids of TableSensor.ID.
RAMPS = {
    1: {"path": [(-1.6, 0.0, 0.85), (-1.6, 0.3, 1.9), (-1.8, 0.62, 2.8), (-2.3, 0.72, 3.0),
                 (-2.52, 0.66, 2.3), (-2.52, 0.55, 1.0), (-2.45, 0.45, -0.5), (-2.1, 0.3, -1.9)],
        "entry": 2, "exit": 3, "material": "rampRed"},
    2: {"path": [(0.5, 0.0, 1.15), (0.55, 0.3, 2.1), (0.95, 0.62, 2.8), (1.45, 0.72, 2.85),
                 (1.68, 0.66, 2.2), (1.68, 0.55, 1.0), (1.62, 0.45, -0.5), (1.54, 0.3, -1.9)],
        "entry": 4, "exit": 5, "material": "rampRed"},
    3: {"path": [(-0.5, 0.0, 1.45), (-0.48, 0.35, 2.4), (-0.3, 0.7, 3.3), (-0.05, 0.75, 3.9)],
        "entry": 6, "exit": 7, "material": "rampYellow"},
    4: {"path": [(-1.1, 0.0, 2.2), (-1.15, 0.35, 2.9), (-1.3, 0.55, 3.6), (-1.35, 0.55, 4.1)],
        "entry": 8, "exit": 9, "material": "rampYellow"},
    5: {"path": [(-0.95, 0.0, 0.5), (-0.75, 0.6, 1.5), (-0.35, 1.15, 2.3), (0.4, 1.3, 3.05),
                 (1.2, 1.3, 3.35), (1.95, 1.22, 3.05), (2.15, 1.0, 1.8), (2.15, 0.75, 0.3),
                 (2.2, 0.5, -0.7), (2.5, 0.42, -1.0)],
        "entry": 10, "exit": 11, "material": "chrome", "exitSegment": 7},
}
PARKING_SENSOR = 34


def along(path, i, t):
    """The point a fraction t of the way from path[i] to path[i + 1]."""
    a, b = path[i], path[i + 1]
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


def heading(path, i):
    a, b = path[i], path[i + 1]
    return yaw_z(b[0] - a[0], b[2] - a[2])


def build_ramps(table, m):
    ramps = table.child("ramps")
    for number, ramp in RAMPS.items():
        path = ramp["path"]
        node = ramps.child("ramp%d" % number)
        surface = METAL if ramp["material"] == "chrome" else PLASTIC
        solid(node, sweep(PROFILE, [P(x, y, z) for x, y, z in path]), m[ramp["material"]], surface)
        ex, ey, ez = along(path, 0, 0.12)
        sensor(node, "entrySensor", P(ex, 0.15, ez), [0.4, 0.3, 0.1], ramp["entry"],
               [0.0, heading(path, 0), 0.0])
        n = ramp.get("exitSegment", len(path) - 2)
        xx, xy, xz = along(path, n, 0.55)
        sensor(node, "exitSensor", P(xx, xy + BALL_RADIUS + 0.02, xz), [0.4, 0.26, 0.1], ramp["exit"],
               [0.0, heading(path, n), 0.0])
    # The wire ramp ends over the shooter lane: the parking spot where the ball waits to drop in.
    px, py, pz = RAMPS[5]["path"][-2]
    sensor(ramps.find("ramp5"), "parkingSensor", P(px, py + BALL_RADIUS + 0.05, pz), [0.45, 0.3, 0.45],
           PARKING_SENSOR)
    return ramps
