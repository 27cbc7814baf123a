"""Scene tree of the table generator: objects with transforms, components and children, written out
as the engine's JSON scene format. Everything here is plain data; the layout modules fill it."""

import json
import math

# Numbers are rounded so that the generated file is stable and readable.
DIGITS = 4


def rounded(value):
    if isinstance(value, float):
        r = round(value, DIGITS)
        return 0.0 if r == 0 else r
    if isinstance(value, (list, tuple)):
        return [rounded(v) for v in value]
    if isinstance(value, dict):
        return {k: rounded(v) for k, v in value.items()}
    return value


class Node:
    """One scene object: name, local pose (position, Euler degrees z-x-y, scale), components, children."""

    def __init__(self, name, position=(0.0, 0.0, 0.0), rotation=(0.0, 0.0, 0.0), scale=None, layer=None,
                 active=True):
        self.name = name
        self.position = [float(v) for v in position]
        self.rotation = [float(v) for v in rotation]
        self.scale = None if scale is None else [float(v) for v in scale]
        self.layer = layer
        self.active = active
        self.components = []
        self.children = []

    def add(self, child):
        self.children.append(child)
        return child

    def child(self, name, position=(0.0, 0.0, 0.0), rotation=(0.0, 0.0, 0.0), **kw):
        return self.add(Node(name, position, rotation, **kw))

    def comp(self, component_type, **fields):
        self.components.append((component_type, fields))
        return self

    def find(self, path):
        node = self
        for part in path.split("/"):
            node = next(c for c in node.children if c.name == part)
        return node

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()

    def to_json(self):
        out = {"name": self.name}
        transform = {}
        if any(self.position):
            transform["position"] = rounded(self.position)
        if any(self.rotation):
            transform["rotation"] = rounded(self.rotation)
        if self.scale is not None:
            transform["scale"] = rounded(self.scale)
        if transform:
            out["transform"] = transform
        if self.layer is not None:
            out["layer"] = self.layer
        if not self.active:
            out["active"] = False
        if self.components:
            out["components"] = []
            for kind, fields in self.components:
                assert "type" not in fields, "field name 'type' is the component type key (%s)" % kind
                out["components"].append(dict({"type": kind}, **rounded(fields)))
        if self.children:
            out["children"] = [c.to_json() for c in self.children]
        return out


class Scene:
    """Top-level objects plus scene-wide settings (materials, ambient light, physics)."""

    def __init__(self, name):
        self.name = name
        self.roots = []
        self.materials = {}
        self.settings = {}

    def add(self, node):
        self.roots.append(node)
        return node

    def material(self, name, color, emission=(0.0, 0.0, 0.0), metallic=0.0, smoothness=0.5, unlit=False,
                 texture=None, casts_shadow=False, transparent=False, light_map=None, emission_tint=None):
        """A shared material: every renderer naming it draws with (and changes) the same one. texture is
        a path under assets/; casts_shadow makes its renderers cast a round shadow (the ball);
        transparent blends it over what lies behind (implied by a colour alpha below 1; a texture with
        clear parts needs it); light_map is the fixed lights' baked diffuse light (tools/art), used by
        the cheaper quality levels; emission_tint colours the glow a renderer switches on (a lit lamp
        glows in its own colour)."""
        color = list(color) if len(color) == 4 else list(color) + [1.0]
        fields = {"shader": "unlit" if unlit else "lit", "color": color, "emission": list(emission)[:3]}
        if texture:
            fields["texture"] = texture
        if light_map:
            fields["lightMap"] = light_map
        if emission_tint:
            fields["colors"] = {"_EmissionTint": list(emission_tint)[:3] + [1.0]}
        if transparent or color[3] < 1.0:
            fields["transparent"] = True
        if not unlit:
            fields["floats"] = {"_Metallic": metallic, "_Glossiness": smoothness}
            if casts_shadow:
                fields["floats"]["_CastShadow"] = 1.0
        self.materials[name] = fields
        return name

    def to_json(self):
        out = {"_comment": "The %s scene, written by tools/table/make_table.py: change the generator, not this file."
                           % self.name}
        out.update(rounded(self.settings))
        out.pop("_notRegisteredYet", None)
        if "_notRegisteredYet" in self.settings:
            out["_notRegisteredYet"] = self.settings["_notRegisteredYet"]
        if "materials" in self.settings:
            out["materials"] = rounded(self.materials)
        out["objects"] = [n.to_json() for n in self.roots]
        return out

    def dumps(self):
        return json.dumps(self.to_json(), indent=1, sort_keys=False) + "\n"


# --- small vector helpers (x, z plane of the table unless noted) ---

def heading_x(dx, dz):
    """Rotation about y (degrees) that turns local +x onto the direction (dx, dz)."""
    return math.degrees(math.atan2(-dz, dx))


def heading_z(dx, dz):
    """Rotation about y (degrees) that turns local +z onto the direction (dx, dz)."""
    return math.degrees(math.atan2(dx, dz))


def norm2(dx, dz):
    length = math.hypot(dx, dz)
    return dx / length, dz / length


def offset_polyline(points, half_width):
    """Closed outline around a polyline of (x, z) points, half_width to each side (a wall footprint)."""
    left, right = [], []
    n = len(points)
    for i in range(n):
        if i == 0:
            tx, tz = norm2(points[1][0] - points[0][0], points[1][1] - points[0][1])
        elif i == n - 1:
            tx, tz = norm2(points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1])
        else:
            ax, az = norm2(points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1])
            bx, bz = norm2(points[i + 1][0] - points[i][0], points[i + 1][1] - points[i][1])
            tx, tz = norm2(ax + bx, az + bz)
        nx, nz = -tz, tx
        # Mitre: keep the wall's thickness constant at corners.
        scale = 1.0
        if 0 < i < n - 1:
            ax, az = norm2(points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1])
            cos_half = abs(nx * -az + nz * ax)
            scale = 1.0 / max(cos_half, 0.3)
        x, z = points[i]
        left.append([x + nx * half_width * scale, z + nz * half_width * scale])
        right.append([x - nx * half_width * scale, z - nz * half_width * scale])
    return left + right[::-1]


def arc(cx, cz, r, a0, a1, steps):
    """Points on a circle around (cx, cz) from angle a0 to a1 (degrees, 0 = +x, 90 = +z)."""
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append([cx + r * math.cos(a), cz + r * math.sin(a)])
    return pts


def polygon_area(outline):
    area = 0.0
    for i in range(len(outline)):
        x0, z0 = outline[i]
        x1, z1 = outline[(i + 1) % len(outline)]
        area += x0 * z1 - x1 * z0
    return area / 2.0


def counter_clockwise(outline):
    """The outline wound counter-clockwise seen from above (+y), as extrusions expect."""
    # Seen from +y looking down, x right and z down the screen; positive shoelace area in (x, z) is
    # clockwise there, so reverse those.
    return outline[::-1] if polygon_area(outline) > 0 else list(outline)
