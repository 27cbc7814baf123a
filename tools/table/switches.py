"""Lamps, lamp rows, stand-up targets, electric plates, the gearbox, the gauges and the sensor zones."""

import math

import gauges
from design import (CENTRE_X, P, PLASTIC, box, cylinder, extrusion, lathe, sensor, solid, speaker, visual, yaw_z)
from playfield import DEAD_END_X, DRIFT_LANES, ORBIT_LEFT_X, ORBIT_RIGHT_X, RPM_LANES, SHOOTER_X

LAMP_Y = 0.004
ARROW = [[-0.1, -0.07], [0.1, -0.07], [0.1, 0.03], [0.0, 0.12], [-0.1, 0.03]]

# TableSensor.ID values of the zones on the playfield (the ramps' own are in ramps.py).
PUSHER, EXTRA_BALL_1, HOLE, DEADEND = 0, 1, 12, 13
DRIFT_LETTERS_FIRST, DRIFT, EXTRA_BALL_0 = 14, 19, 20
HAND1, HAND2, HAND4, HAND5, RPM, RPM_LETTERS_FIRST = 21, 22, 23, 24, 25, 26
UTURN, WRONGWAY, UTURN0, UTURN1, PLATE4 = 29, 30, 31, 32, 33

# NITROS bank: six targets on a line facing the lower flippers. Its right end stays left of the lower left
# flipper's shots into the wire ramp, and more than a ball's width from the ramp's mouth, so a ball rolling
# down behind the bank drops out past its end instead of wedging against the ramp.
NITROS_FROM, NITROS_TO = (0.36, -0.15), (1.31, -0.77)
EXTRA_BALL_TARGET = (-1.95, -0.2)


def lamp(parent, name, position, material, shape="round", heading=0.0, radius=0.09):
    node = parent.child(name, position, [0.0, heading, 0.0])
    mesh = cylinder(radius, 0.008) if shape == "round" else extrusion(ARROW, 0.006)
    visual(node, mesh, material)
    node.comp("TableSwitch")
    return node


def lamp_row(table, name, points, names, material, clips, with_speaker=True):
    cx = sum(p[0] for p in points) / len(points)
    cz = sum(p[1] for p in points) / len(points)
    group = table.child(name, P(cx, LAMP_Y, cz))
    group.comp("TableSwitchGroup")
    for (x, z), lamp_name in zip(points, names):
        lamp(group, lamp_name, [P(x, 0, 0)[0] - P(cx, 0, 0)[0], 0.0, z - cz], material)
    if with_speaker:
        speaker(group, "switchSpeaker", clips)
    return group


def build_lamps(table, m, clips):
    lamp_row(table, "rpmSwitchGroup", [(x, 4.2) for x in RPM_LANES], ["R", "P", "M"], m["lampRed"], clips)
    lamp_row(table, "driftSwitchGroup", [(x, 4.2) for x in DRIFT_LANES], ["D", "R", "I", "F", "T"],
             m["lampYellow"], clips)
    multipliers = [(CENTRE_X + (i - 2.5) * 0.26, -2.75) for i in range(6)]
    lamp_row(table, "scoreMultiplierSwitchGroup", multipliers, ["x%d" % k for k in range(2, 8)],
             m["lampOrange"], clips)
    # Change-gear arrows at the shot that shifts each gear: ramp 1, ramp 2, U-turn, ramp 3, U-turn.
    gears = [(-1.59, 0.3), (0.315, 0.85), (ORBIT_LEFT_X, 0.35), (-0.62, 0.9), (ORBIT_LEFT_X, 0.1)]
    group = lamp_row(table, "gearSwitchGroup", gears, ["changeGear%d" % i for i in range(1, 6)],
                     m["lampGreen"], clips)
    for child in group.children:
        if child.name.startswith("changeGear"):
            child.components[0] = ("MeshFilter", {"shape": extrusion(ARROW, 0.006)})
    lamp(table, "drift", P(ORBIT_LEFT_X, LAMP_Y, 0.85), m["lampYellow"], "arrow")
    lamp(table, "scoreMultiplier", P(ORBIT_LEFT_X, LAMP_Y, 0.6), m["lampOrange"], "arrow")
    lamp(table, "chickExtraball0", P(-1.6, LAMP_Y, -0.2), m["lampBlue"], heading=-90.0)
    lamp(table, "chickExtraball1", P(DEAD_END_X, LAMP_Y, 1.0), m["lampBlue"])
    speaker(table.find("chickExtraball0"), "switchOnSpeaker", clips)
    speaker(table.find("chickExtraball1"), "switchOnSpeaker", clips)
    lamp(table, "extraBall", P(CENTRE_X, LAMP_Y, -3.85), m["lampRed"], radius=0.13)


def build_targets(table, m, clips):
    fx, fz = NITROS_TO[0] - NITROS_FROM[0], NITROS_TO[1] - NITROS_FROM[1]
    length = math.hypot(fx, fz)
    nx, nz = fz / length, -fx / length
    if nz > 0:
        nx, nz = -nx, -nz
    facing = yaw_z(-nx, -nz)  # local -z points at the ball
    group = table.child("nitrosHitSwitchGroup", P(0.0, 0.0, 0.0))
    group.comp("TableHitSwitchGroup")
    lamps = []
    for i in range(6):
        t = (i + 0.5) / 6.0
        x, z = NITROS_FROM[0] + fx * t, NITROS_FROM[1] + fz * t
        target(group, "nitros%s" % "NITROS"[i], P(x, 0.0, z), facing, i, m["targetBlue"], m, clips)
        lamps.append((x + nx * 0.32, z + nz * 0.32))
    lamp_row(table, "nitrosSwitchGroup", lamps, list("NITROS"), m["lampBlue"], clips)
    tx, tz = EXTRA_BALL_TARGET
    target(table, "switchExtraBall0", P(tx, 0.0, tz), yaw_z(-1.0, 0.0), 6, m["targetYellow"], m, clips)


def target(parent, name, position, heading, target_id, material, m, clips):
    node = parent.child(name, position, [0.0, heading, 0.0])
    solid(node, box([0.18, 0.28, 0.05], [0.0, 0.14, 0.0]), material, PLASTIC)
    node.comp("TableHitSwitch", id=target_id, force=2.0)
    visual(node.child("targetBase", [0.0, 0.0, 0.05]), box([0.2, 0.06, 0.05]), m["chrome"])
    speaker(node, "switchOnSpeaker", clips)


def build_plates(table, m, clips):
    plates = [("electricPlate1", (-1.55, -0.55), (0.5, 0.3)), ("electricPlate2", (1.45, 2.15), (0.5, 0.3)),
              ("electricPlate3", (-0.99, 4.7), (2.0, 0.45)), ("electricPlate4", (CENTRE_X, -0.35), (0.8, 0.4))]
    for name, (x, z), (w, d) in plates:
        node = table.child(name, P(x, 0.003, z))
        visual(node, box([w, 0.006, d]), m["plate"])
        node.comp("ElectricPlate")
        # Each plate's hum is its own clip (the manifest keys it "electricPlateN/voltageSpeaker").
        speaker(node, "voltageSpeaker", clips, name)


def build_gearbox(table, m, clips):
    box_node = table.child("gearbox", P(CENTRE_X, LAMP_Y, -1.75))
    box_node.comp("Gearbox")
    slots = {"1": (-0.22, 0.2), "2": (-0.22, -0.2), "3": (0.0, 0.2), "4": (0.0, -0.2), "5": (0.22, 0.2)}
    for name, (dx, dz) in slots.items():
        lamp(box_node, name, [P(dx, 0, 0)[0], 0.0, dz], m["lampWhite"], radius=0.07)
    visual(box_node.child("gate", [0.0, -0.001, 0.0]), box([0.5, 0.002, 0.06]), m["chrome"])
    visual(box_node.child("knob", [0.0, 0.12, 0.0]), cylinder(0.06, 0.05), m["chrome"])
    speaker(box_node, "gearUpSpeaker", clips)


GAUGE_DATA = {"speedometer": "table/speedometer.vgroups", "tachometer": "table/tachometer.vgroups"}


def build_gauges(table, m, clips):
    for name, x, sound in (("speedometer", -1.25, "speedSpeaker"), ("tachometer", 0.72, "rpmSpeaker")):
        node = table.child(name, P(x, 0.001, -1.6))
        mesh, _ = gauges.gauge(gauges.SPEEDOMETER_GROUPS if name == "speedometer" else gauges.TACHOMETER_GROUPS)
        node.comp("MeshFilter", shape=mesh)
        node.comp("MeshRenderer", materials=[m["gaugeScale"], m["gaugeGlow"]])
        node.comp("VertexGroups", data=GAUGE_DATA[name])
        node.comp("Speedometer" if name == "speedometer" else "Tachometer")
        visual(node.child("dial", [0.0, 0.0, 0.0]), cylinder(0.42, 0.004, 40), m["gaugeFace"])
        bezel = lathe([[0.42, 0.0], [0.46, 0.0], [0.46, 0.02], [0.42, 0.02]], 40, smooth=False)
        visual(node.child("bezel", [0.0, 0.0, 0.0]), bezel, m["chrome"])
        speaker(node, sound, clips)


def build_sensors(table):
    zones = table.child("sensors")
    s = lambda name, x, z, size, sid, y=0.15: sensor(zones, name, P(x, y, z), size, sid)  # noqa: E731
    # Zones stay clear of the moving parts, so the physics never has to test them against each other.
    # The shooter lane's zone reaches below the fully pulled plunger: a ball that follows the plunger
    # back stays inside it, so the flippers stay off and the pull is not let go by itself.
    s("pusherSensor", SHOOTER_X, -0.775, [0.44, 0.3, 8.75], PUSHER)
    s("extraBall1Sensor", DEAD_END_X, 1.98, [0.3, 0.3, 0.2], EXTRA_BALL_1)
    s("holeSensor", -0.265, -5.17, [5.07, 0.4, 0.62], HOLE, 0.2)
    s("deadEndSensor", DEAD_END_X, 1.55, [0.3, 0.3, 0.6], DEADEND)
    for i, x in enumerate(DRIFT_LANES):
        s("drift%dSensor" % i, x, 4.7, [0.3, 0.3, 0.1], DRIFT_LETTERS_FIRST + i)
    s("driftSensor", -1.0, 4.5, [2.2, 0.3, 1.0], DRIFT)
    s("extraBall0Sensor", -1.75, -0.2, [0.8, 0.3, 0.9], EXTRA_BALL_0)
    s("hand1Sensor", CENTRE_X - 0.45, -3.35, [0.8, 0.3, 0.6], HAND1)
    s("hand2Sensor", CENTRE_X + 0.45, -3.35, [0.8, 0.3, 0.6], HAND2)
    s("hand4Sensor", -1.9, -0.25, [1.0, 0.3, 0.4], HAND4)
    s("hand5Sensor", 1.75, 2.12, [0.9, 0.3, 0.35], HAND5)
    s("rpmSensor", 0.95, 4.5, [1.4, 0.3, 1.0], RPM)
    for i, x in enumerate(RPM_LANES):
        s("rpm%dSensor" % i, x, 4.7, [0.3, 0.3, 0.1], RPM_LETTERS_FIRST + i)
    s("uTurnSensor", -0.25, 5.25, [3.2, 0.3, 0.3], UTURN)
    s("wrongWaySensor", ORBIT_RIGHT_X, 3.85, [0.38, 0.3, 0.1], WRONGWAY)
    s("uTurn0Sensor", ORBIT_LEFT_X, 1.4, [0.45, 0.3, 0.1], UTURN0)
    s("uTurn1Sensor", ORBIT_RIGHT_X, 3.35, [0.38, 0.3, 0.1], UTURN1)
    s("plate4Sensor", CENTRE_X, -0.35, [1.0, 0.3, 0.8], PLATE4)
    return zones
