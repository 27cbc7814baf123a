"""The moving and reporting elements: ball, flippers, plunger, slingshot kickers and pop bumpers."""

import math

from design import (BALL_RADIUS, CENTRE_X, FLIPPER_RUBBER, P, PLASTIC, RUBBER, SX, box, cylinder, extrusion,
                    lathe, point_light, solid, speaker, sphere, visual, yaw_x, yaw_z)
from playfield import BALL_START, SHOOTER_X, SLING_LEFT, SLING_RIGHT
from scene_model import arc, norm2

FLIPPER_HEIGHT = 0.2

# name, side (0 LEFT, 1 RIGHT), pivot, length, rest angle below horizontal (degrees), tilt (degrees)
FLIPPERS = [
    ("hand1", 0, (CENTRE_X - 0.98, -4.15), 0.85, 28.0, 50.0),
    ("hand2", 1, (CENTRE_X + 0.98, -4.15), 0.85, 28.0, 50.0),
    ("hand3", 1, (1.72, 3.55), 0.5, 25.0, 40.0),
    ("hand4", 0, (-2.1, 0.35), 0.65, 25.0, 45.0),
    ("hand5", 1, (2.16, 2.7), 0.65, 25.0, 45.0),
]
# The upper right flipper's hub touches the shooter lane wall: a ball coming down the wall lands on the
# hub's left and rolls onto the flipper, where a gap between the two used to hold it.
FLIPPER_FORCE = 2000.0

# Pop bumpers: two rows under the top lanes and a ring on the right.
MUSHROOMS = [(-1.8, 3.95), (-1.05, 3.95), (-0.3, 3.95), (0.45, 3.95), (-1.7, 3.35), (-0.65, 3.4), (0.7, 3.15)]
MUSHROOMS += [(1.2, 0.75), (1.78, 1.05), (1.2, 1.4), (1.78, 1.7), (1.5, 0.95), (1.2, 2.05)]
MUSHROOM_RADIUS = 0.12
HAT_RADIUS = 0.15


def flipper_outline(length, r_pivot, r_tip):
    """Tapered flipper footprint along local +x from the pivot (convex)."""
    pts = arc(0.0, 0.0, r_pivot, 90.0, 270.0, 8) + arc(length, 0.0, r_tip, -90.0, 90.0, 6)
    return [[x, -z] for x, z in pts][::-1]


def rest_and_up(side, rest_angle, tilt):
    """Design directions of a flipper at rest and held up."""
    toward = 1.0 if side == 0 else -1.0
    rest = (toward * math.cos(math.radians(rest_angle)), -math.sin(math.radians(rest_angle)))
    up_angle = rest_angle - tilt
    up = (toward * math.cos(math.radians(up_angle)), -math.sin(math.radians(up_angle)))
    return rest, up


def axis_rotation(side, rest, up, tilt):
    """Euler rotation of a flipper axis: local +x along the rest direction, and local +y chosen so
    that turning by -tilt (LEFT) or +tilt (RIGHT) about it raises the flipper."""
    yaw_rest = yaw_x(*rest)
    yaw_up = yaw_x(*up)
    swing = (yaw_up - yaw_rest + 180.0) % 360.0 - 180.0
    wanted = -tilt if side == 0 else tilt
    if abs(swing - wanted) < 1e-3:
        return [0.0, yaw_rest, 0.0]
    # Upside down (local y pointing into the playfield) turns the other way.
    return [180.0, yaw_rest, 0.0]


def build_flippers(table, m, clips):
    for name, side, (px, pz), length, rest_angle, tilt in FLIPPERS:
        rest, up = rest_and_up(side, rest_angle, tilt)
        axis = table.child(name + "Axis", P(px, FLIPPER_HEIGHT / 2 + 0.06, pz),
                           axis_rotation(side, rest, up, tilt))
        hand = axis.child(name)
        r_pivot = 0.11 if length > 0.8 else 0.09
        shape = extrusion(flipper_outline(length, r_pivot, 0.05), FLIPPER_HEIGHT, [0.0, -FLIPPER_HEIGHT / 2, 0.0])
        solid(hand, shape, m["flipper"], FLIPPER_RUBBER, hull=True)
        hand.comp("RigidBody", mass=3.0, zeroLocalInertia=True, linearFactor=[0.0, 0.0, 0.0], useGravity=False,
                  neverSleep=True)
        hand.comp("Hand", side=side, tilt=tilt, force=FLIPPER_FORCE)
        speaker(hand, "upSpeaker", clips)
        speaker(hand, "downSpeaker", clips)


def build_ball(table, m, clips):
    x, y, z = BALL_START
    ball = table.child("ball", P(x, y, z))
    solid(ball, sphere(BALL_RADIUS), m["ball"], {"restitution": 1.0, "friction": 1.0})
    ball.comp("RigidBody", mass=1.0, drag=0.02, angularDrag=0.05, neverSleep=True, detectsSensors=True,
              continuousCollision=True, ccdMotionThreshold=0.5 * BALL_RADIUS,
              ccdSweptSphereRadius=0.9 * BALL_RADIUS)
    ball.comp("Ball")
    for name in ("burnoutSpeaker", "engineSpeaker", "ohYeahSpeaker", "slideSpeaker"):
        speaker(ball, name, clips)
    point_light(ball, "Light", [0.0, 0.0, 0.0], [1.0, 1.0, 1.0], 1.5, 1.2, enabled=False)
    return ball


def build_plunger(table, m, clips):
    axis = table.child("pusherAxis", P(SHOOTER_X, BALL_RADIUS, -4.5))
    pusher = axis.child("pusher")
    solid(pusher, box([0.3, 0.14, 0.24]), m["plungerTip"], {"restitution": 0.3, "friction": 0.2})
    pusher.comp("RigidBody", mass=1000.0, linearFactor=[0.0, 0.0, 1.0], angularFactor=[0.0, 0.0, 0.0],
                useGravity=False, neverSleep=True, continuousCollision=True)
    pusher.comp("Pusher", stretchForce=4.0, pushForce=160.0)
    rod = pusher.child("rod", [0.0, 0.0, -0.45])
    visual(rod, cylinder(0.035, 0.66), m["chrome"])
    rod.rotation = [90.0, 0.0, 0.0]
    visual(pusher.child("knob", [0.0, 0.0, -0.85]), sphere(0.09), m["wallRed"])
    speaker(pusher, "pushSpeaker", clips)


def build_kickers(table, m, clips):
    for name, pts in (("leftBumper", SLING_LEFT), ("rightBumper", SLING_RIGHT)):
        # The kicking face is the slingshot's long side, towards the middle of the table.
        a, c = (pts[0], pts[2]) if name == "leftBumper" else (pts[2], pts[0])
        fx, fz = norm2(c[0] - a[0], c[1] - a[1])
        nx, nz = fz, -fx
        if nx * (CENTRE_X - a[0]) < 0:
            nx, nz = -nx, -nz
        mid = ((a[0] + c[0]) / 2 + nx * 0.1, (a[1] + c[1]) / 2 + nz * 0.1)
        axis = table.child(name + "Axis", P(mid[0], 0.19, mid[1]), [0.0, yaw_z(nx, nz), 0.0])
        kicker = axis.child(name)
        length = math.hypot(c[0] - a[0], c[1] - a[1]) - 0.35
        solid(kicker, box([length, 0.24, 0.05]), m["rubberWhite"], RUBBER)
        kicker.comp("RigidBody", mass=1000.0, linearFactor=[abs(SX * nx), 0.0, abs(nz)],
                    angularFactor=[0.0, 0.0, 0.0], useGravity=False, neverSleep=True)
        kicker.comp("Bumper", force=250.0)
        speaker(kicker, "bumperSpeaker", clips)


def build_mushrooms(table, m, clips):
    for i, (x, z) in enumerate(MUSHROOMS):
        node = table.child("mushroom%d" % i, P(x, 0.0, z))
        body = lathe([[0.0, 0.0], [MUSHROOM_RADIUS + 0.03, 0.0], [MUSHROOM_RADIUS + 0.03, 0.05],
                      [MUSHROOM_RADIUS, 0.06], [MUSHROOM_RADIUS, 0.3], [0.0, 0.3]])
        solid(node, body, m["mushroomBody"], PLASTIC, cylinder(MUSHROOM_RADIUS, 0.3, position=[0.0, 0.15, 0.0]))
        node.comp("Mushroom", bounceForce=5.0)
        hat = node.child("mushroomHat", [0.0, 0.3, 0.0])
        visual(hat, lathe([[0.0, 0.0], [HAT_RADIUS, 0.0], [HAT_RADIUS, 0.04], [HAT_RADIUS - 0.04, 0.07],
                           [0.0, 0.08]]), m["mushroomHat"])
        point_light(node, "Point Light", [0.0, 0.45, 0.0], [1.0, 0.6, 0.1], 1.2, 0.9, enabled=False)
        speaker(node, "bounceSpeaker", clips)
