"""Design frame of the table and the shared building blocks.

Design coordinates: x to the player's right, z up the table (away from the flippers), y up from the
playfield surface; one unit is about 9 cm of a real cabinet. The engine's cameras look along +z with +x
on the screen's right, so the table object's frame is the design frame; MIRROR_X would mirror it. Every
layout module writes design coordinates through P() and the heading helpers."""

import math

from scene_model import counter_clockwise, heading_x, heading_z

MIRROR_X = False
SX = -1.0 if MIRROR_X else 1.0

BALL_RADIUS = 0.135
# The playfield slab is the table object's own mesh, centred on its origin.
PLAYFIELD_THICKNESS = 0.1
SURFACE = PLAYFIELD_THICKNESS / 2.0
HALF_WIDTH = 2.8
HALF_LENGTH = 5.5
# Centre line of the flippers and the drain (the shooter lane takes the right-hand strip).
CENTRE_X = -0.265
TILT_DEGREES = 6.5
GRAVITY = 40.0

# Surface physics: Bullet multiplies the ball's values (1, 1) with these.
RUBBER = {"restitution": 0.7, "friction": 0.4}
WOOD = {"restitution": 0.25, "friction": 0.15}
METAL = {"restitution": 0.4, "friction": 0.1}
PLASTIC = {"restitution": 0.45, "friction": 0.12}
FLIPPER_RUBBER = {"restitution": 0.5, "friction": 0.6}

# Layers: the moving parts, and everything fixed (which never needs testing against itself).
LAYER_TABLE = 0
LAYER_FIXED = 1
LAYER_HUD = 5
# Private layers of the text renderer and of the score display's own camera.
LAYER_TEXT = 6
LAYER_DISPLAY = 7
LAYER_SCREEN = 8


def P(x, y=0.0, z=0.0):
    """A design point on or above the playfield, in the table object's frame."""
    return [SX * x, SURFACE + y, z]


def V(x, y=0.0, z=0.0):
    """A design direction or offset (no surface offset)."""
    return [SX * x, y, z]


def yaw_x(dx, dz):
    """Rotation about y turning local +x onto the design direction (dx, dz)."""
    return heading_x(SX * dx, dz)


def yaw_z(dx, dz):
    """Rotation about y turning local +z onto the design direction (dx, dz)."""
    return heading_z(SX * dx, dz)


def outline(points):
    """A design outline in the table frame, wound for extrusion."""
    return counter_clockwise([[SX * x, z] for x, z in points])


def look_rotation(position, target):
    """Euler degrees (z-x-y order) of an object at position whose local +z looks at target."""
    dx, dy, dz = (target[i] - position[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [pitch, yaw, 0.0]


def placed(shape, position=None, rotation=None):
    if position is not None:
        shape["position"] = list(position)
    if rotation is not None:
        shape["rotation"] = list(rotation)
    return shape


def box(size, position=None):
    return placed({"kind": "box", "size": list(size)}, position)


def cylinder(radius, height, segments=24, position=None):
    return placed({"kind": "cylinder", "radius": radius, "height": height, "segments": segments}, position)


def sphere(radius, segments=24):
    return {"kind": "sphere", "radius": radius, "segments": segments, "rings": segments // 2}


def extrusion(points, height, position=None):
    """An outline in the object's x-z plane, extruded from y = 0 up to height."""
    return placed({"kind": "extrude", "outline": points, "height": height}, position)


def lathe(profile, segments=24, smooth=True):
    """A profile of (radius, y) pairs, bottom to top, turned about the object's y axis."""
    return {"kind": "lathe", "profile": profile, "segments": segments, "smooth": smooth}


def sweep(profile, path, samples=8):
    """A closed 2D profile (across, up) swept along a spline through path points."""
    return {"kind": "sweep", "profile": profile, "path": path, "samplesPerSpan": samples, "closed": True}


def quad(width, height):
    """Four vertices, one per quadrant around the origin, facing -z (towards a camera behind it)."""
    w, h = width / 2.0, height / 2.0
    return {"kind": "mesh", "positions": [[-w, -h, 0.0], [w, -h, 0.0], [w, h, 0.0], [-w, h, 0.0]],
            "normals": [[0.0, 0.0, -1.0]] * 4, "uvs": [[0.0, 0.0], [1.0, 0.0], [1.0, 1.0], [0.0, 1.0]],
            "subMeshes": [[0, 2, 1, 0, 3, 2]]}


def visual(node, mesh, material):
    node.comp("MeshFilter", shape=mesh)
    node.comp("MeshRenderer", materials=[material])
    return node


def collider_for(shape, surface, hull=False):
    """The collider component matching a procedural shape: primitives where they fit, else a hull
    (for moving bodies) or the triangle mesh itself (static geometry)."""
    kind = shape["kind"]
    centre = {"center": shape["position"]} if "position" in shape else {}
    if kind == "box":
        return "BoxCollider", dict(size=shape["size"], **centre, **surface)
    if kind == "sphere":
        return "SphereCollider", dict(radius=shape["radius"], **centre, **surface)
    if kind == "cylinder":
        return "CylinderCollider", dict(radius=shape["radius"], height=shape["height"], **centre, **surface)
    return ("ConvexHullCollider" if hull else "MeshCollider"), dict(surface)


def solid(node, mesh, material, surface, collider=None, hull=False):
    """A visible solid part: its mesh, and a collider of the same shape unless one is given."""
    visual(node, mesh, material)
    kind, fields = collider_for(collider or mesh, surface, hull)
    node.comp(kind, **fields)
    return node


def sensor(parent, name, position, size, sensor_id, rotation=(0.0, 0.0, 0.0)):
    node = parent.child(name, position, rotation)
    node.comp("BoxCollider", size=list(size), isSensor=True)
    node.comp("TableSensor", id=sensor_id)
    return node


def speaker(parent, name, clips, owner=None):
    """An audio source child named after its field; its clip follows the audio manifest."""
    node = parent.child(name)
    clip, loop, group = clips(name, owner)
    node.comp("AudioSource", clip=clip, loop=loop, group=group, playOnAwake=False)
    return node


def point_light(parent, name, position, color, intensity, light_range, enabled=True):
    node = parent.child(name, position)
    node.comp("Light", lightType="point", color=list(color), intensity=intensity, range=light_range, enabled=enabled)
    return node


TEXTS = "text/texts.csv"


def texts(node):
    node.comp("LocalizedText", data=TEXTS)
    return node


def empty(parent, name, position=(0.0, 0.0, 0.0), rotation=(0.0, 0.0, 0.0)):
    return parent.child(name, position, rotation)

