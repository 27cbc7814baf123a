"""The one-way gate at the top of the shooter lane: a slanted flap from the top of the shooter lane wall
up to the right arch. A plunged ball opens it and passes; a ball coming down the right arch along the
outer wall meets the closed flap and rolls down it into the right orbit."""

import math

from design import HALF_WIDTH, METAL, P, V, box, cylinder, solid, visual, yaw_x
from playfield import GUIDE_HEIGHT, GUIDE_THICKNESS, RIGHT_ARC, SHOOTER_WALL_TOP, SHOOTER_WALL_X

# Where the flap meets the right arch's inner face: degrees round the arch's centre from +x.
ARCH_ANGLE = 35.0
FLAP_THICKNESS = 0.04
# The flap's lower end reaches just past the shooter lane wall's end, its upper end into the outer wall.
LOWER_OVERLAP, UPPER_OVERLAP = 0.03, 0.06
# The entry zone lies in the lane this far below the flap's lowest point over the lane, so the flap
# is gone a few physics steps before the fastest ball (18 units/s) reaches it.
ENTRY_TOP = 3.7
ENTRY_BOTTOM = 3.1
# A round post caps the shooter lane wall's end (the flap's lower bracket): a ball can balance on a
# flat end facing up the table, never on a round one.
POST_RADIUS = 0.04
# The clearance zone stands this far off the flap all round.
CLEARANCE = 0.05
# The visible plate hangs from a rod along the flap's top edge and swings towards the side a passing
# ball leaves by.
OPEN_ANGLE = 75.0


def flap_ends():
    """The flap's centre line (design x, z): from the shooter lane wall's top to the right arch."""
    cx, cz, r = RIGHT_ARC
    a = math.radians(ARCH_ANGLE)
    lower = (SHOOTER_WALL_X, SHOOTER_WALL_TOP)
    upper = (cx + r * math.cos(a), cz + r * math.sin(a))
    return lower, upper


def build_one_way_gate(table, m):
    (x0, z0), (x1, z1) = flap_ends()
    length = math.hypot(x1 - x0, z1 - z0)
    dx, dz = (x1 - x0) / length, (z1 - z0) / length
    total = length + LOWER_OVERLAP + UPPER_OVERLAP
    # The flap's midpoint, shifted along it by the uneven overlaps.
    shift = (UPPER_OVERLAP - LOWER_OVERLAP) / 2.0
    mx, mz = (x0 + x1) / 2.0 + dx * shift, (z0 + z1) / 2.0 + dz * shift
    height = GUIDE_HEIGHT

    lane_left = SHOOTER_WALL_X + GUIDE_THICKNESS / 2.0
    entry_centre = ((lane_left + HALF_WIDTH) / 2.0, (ENTRY_TOP + ENTRY_BOTTOM) / 2.0)
    entry_size = (HALF_WIDTH - lane_left, ENTRY_TOP - ENTRY_BOTTOM)
    # Footprint of the flap box, then the bounding box of it and the entry zone.
    half_across = FLAP_THICKNESS / 2.0 + CLEARANCE
    half_along = total / 2.0 + CLEARANCE
    corners = [(mx + dx * a - dz * b, mz + dz * a + dx * b) for a in (-half_along, half_along)
               for b in (-half_across, half_across)]
    xs = [x for x, _ in corners] + [lane_left, HALF_WIDTH]
    zs = [z for _, z in corners] + [ENTRY_BOTTOM, ENTRY_TOP]
    lo_x, hi_x, lo_z, hi_z = min(xs), max(xs), min(zs), max(zs)

    gate = table.child("oneWayGate", P(mx, 0.0, mz))
    gate.comp("OneWayGate", openAngle=-OPEN_ANGLE)
    gate.comp("BoxCollider", isSensor=True, size=[entry_size[0], height, entry_size[1]],
              center=V(entry_centre[0] - mx, height / 2.0, entry_centre[1] - mz))
    gate.comp("BoxCollider", isSensor=True, size=[hi_x - lo_x, height, hi_z - lo_z],
              center=V((lo_x + hi_x) / 2.0 - mx, height / 2.0, (lo_z + hi_z) / 2.0 - mz))
    heading = [0.0, yaw_x(dx, dz), 0.0]
    flap = gate.child("flap", V(0.0, 0.0, 0.0), heading)
    flap.comp("BoxCollider", size=[total, height, FLAP_THICKNESS], center=[0.0, height / 2.0, 0.0], **METAL)
    # Local +z of the hinge is the flap's upper side; a swing about local x by a negative angle lifts
    # the plate's lower edge towards it.
    hinge = gate.child("hinge", V(0.0, height - 0.02, 0.0), heading)
    visual(hinge.child("rod", [0.0, 0.0, 0.0], [0.0, 0.0, 90.0]), cylinder(0.015, total, 12), m["chrome"])
    visual(hinge.child("plate", [0.0, -(height - 0.04) / 2.0 - 0.01, 0.0]),
           box([length - 0.04, height - 0.04, 0.012]), m["chrome"])
    solid(gate.child("post", V(x0 - mx, 0.0, z0 - mz)), cylinder(POST_RADIUS, height + 0.02, 16), m["chrome"], METAL)
    return gate
