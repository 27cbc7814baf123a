"""The speedometer and tachometer meshes and their vertex-group files.

A gauge is one flat mesh on the playfield: a centre disc and a ring of scale segments swept clockwise
from the lower left to the lower right. Sub-mesh 0 (plain material) holds every face at first, sub-mesh
1 (glowing material) none; the game moves the faces of the lit segments between them, finding them
through the vertex groups. The group file is little-endian: int16 and int32 header values, an int16
length and that many bytes of header text, an int16 group count, then per group an int16 name length,
the UTF-8 name, an int16 vertex count and the vertex indices (int16), an int16 face-entry count and the
face entries (int16, three per triangle)."""

import math
import struct

HEIGHT = 0.02
CENTRE_RADIUS = 0.22
RING_INNER, RING_OUTER = 0.27, 0.4
SWEEP_FROM, SWEEP_TO = 225.0, -45.0  # degrees, 0 = +x, counter-clockwise positive
GAP = 3.0  # degrees between segments
STEPS = 4  # subdivisions of each segment's arc

SPEEDOMETER_GROUPS = ["center"] + [str(20 * k) for k in range(1, 11)]
TACHOMETER_GROUPS = ["center"] + [str(1000 * k) for k in range(1, 8)]


def gauge(group_names):
    """Mesh data (positions, normals, sub-mesh triangles) and the groups (name, vertices, faces)."""
    positions, groups = [], []

    def point(radius, degrees):
        a = math.radians(degrees)
        positions.append([radius * math.cos(a), HEIGHT, radius * math.sin(a)])
        return len(positions) - 1

    # Centre disc: a fan around its middle vertex. Triangles wind counter-clockwise seen from above.
    first = len(positions)
    middle = point(0.0, 0.0)
    rim = [point(CENTRE_RADIUS, 360.0 * i / 24) for i in range(24)]
    faces = []
    for i in range(24):
        faces += [middle, rim[(i + 1) % 24], rim[i]]
    groups.append((group_names[0], list(range(first, len(positions))), faces))

    count = len(group_names) - 1
    span = (SWEEP_FROM - SWEEP_TO) / count
    for k in range(count):
        start = SWEEP_FROM - k * span - GAP / 2
        end = start - span + GAP
        first = len(positions)
        inner, outer = [], []
        for s in range(STEPS + 1):
            angle = start + (end - start) * s / STEPS
            inner.append(point(RING_INNER, angle))
            outer.append(point(RING_OUTER, angle))
        faces = []
        for s in range(STEPS):
            # The arc runs clockwise seen from above, so these wind counter-clockwise.
            faces += [inner[s], outer[s], inner[s + 1], outer[s], outer[s + 1], inner[s + 1]]
        groups.append((group_names[k + 1], list(range(first, len(positions))), faces))

    all_faces = [index for _, _, faces in groups for index in faces]
    mesh = {"kind": "mesh", "positions": positions, "normals": [[0.0, 1.0, 0.0]] * len(positions),
            "subMeshes": [all_faces, []]}
    return mesh, groups


def group_file(groups, header="gauge vertex groups"):
    """The bytes of a vertex-group file."""
    text = header.encode("utf-8")
    out = struct.pack("<hih", 1, 0, len(text)) + text + struct.pack("<h", len(groups))
    for name, vertices, faces in groups:
        raw = name.encode("utf-8")
        out += struct.pack("<h", len(raw)) + raw
        out += struct.pack("<h%dh" % len(vertices), len(vertices), *vertices)
        out += struct.pack("<h%dh" % len(faces), len(faces), *faces)
    return out
