"""The table's fixed parts: playfield, cabinet, outer walls, shooter lane, lane guides, slingshot
bodies, drain trough and apron, backbox with its car, and the painted road markings."""

from design import (BALL_RADIUS, CENTRE_X, HALF_LENGTH, HALF_WIDTH, METAL, P, PLASTIC, RUBBER, WOOD, box,
                    cylinder, extrusion, outline, solid, visual)
from scene_model import arc, offset_polyline

WALL_HEIGHT = 0.55
# The glass over the table and its invisible sides down to the walls keep a flying ball on the table.
GLASS_HEIGHT = 1.2
GLASS_THICKNESS = 0.06
WALL_THICKNESS = 0.12
GUIDE_HEIGHT = 0.32
GUIDE_THICKNESS = 0.06
SHOOTER_WALL_X = 2.3
SHOOTER_WALL_TOP = 4.0
# Top arches of the outer wall (inner faces): centres and radii in design coordinates.
LEFT_ARC = (-1.6, 4.3, 1.2)
RIGHT_ARC = (1.1, 3.8, 1.7)
ORBIT_GUIDE_LEFT_X = -2.3
ORBIT_GUIDE_RIGHT_X = 1.85
DRIFT_GUIDES = [-2.07, -1.64, -1.21, -0.78, -0.35, 0.08]
RPM_GUIDES = [0.3, 0.73, 1.16, 1.59]
LANE_BOTTOM, LANE_TOP = 4.45, 4.95
# The dead end is the gap between the bases of ramps 3 and 2.
DEAD_END_X = -0.15


def lane_centres(guides):
    return [(a + b) / 2.0 for a, b in zip(guides, guides[1:])]


DRIFT_LANES = lane_centres(DRIFT_GUIDES)
RPM_LANES = lane_centres(RPM_GUIDES)
SHOOTER_X = (SHOOTER_WALL_X + GUIDE_THICKNESS / 2 + HALF_WIDTH) / 2.0
ORBIT_LEFT_X = (-HALF_WIDTH + ORBIT_GUIDE_LEFT_X - GUIDE_THICKNESS / 2) / 2.0
ORBIT_RIGHT_X = (ORBIT_GUIDE_RIGHT_X + SHOOTER_WALL_X) / 2.0

# Slingshot triangles (left side; the right one mirrors it about the flipper centre line).
SLING_LEFT = [(-1.78, -2.35), (-1.78, -3.3), (-1.22, -3.58)]
# The inlane runs parallel to the slingshot's lower side and ends over the flipper's hub, just past its
# centre and above its top, so a ball leaving it lands on the flipper itself: ending short of the pivot
# and below the hub's top, it left a ball wedged on the hub of a lowered flipper, out of a flip's reach.
INLANE_LEFT = [(-2.3, -2.1), (-2.3, -3.58), (-1.2, -4.0)]


def mirror(points):
    return [(2 * CENTRE_X - x, z) for x, z in points][::-1]


SLING_RIGHT = mirror(SLING_LEFT)
INLANE_RIGHT = [(2 * CENTRE_X - x, z) for x, z in INLANE_LEFT]


def wall(parent, name, centreline, thickness, height, material, surface, y=0.0):
    """A wall along a polyline of design points, as one extruded outline."""
    node = parent.child(name, P(0.0, y, 0.0))
    shape = extrusion(outline(offset_polyline(centreline, thickness / 2.0)), height)
    return solid(node, shape, material, surface)


def outer_wall_centreline():
    h = WALL_THICKNESS / 2.0
    lx, lz, lr = LEFT_ARC
    rx, rz, rr = RIGHT_ARC
    pts = [(-HALF_WIDTH - h, -HALF_LENGTH - h), (-HALF_WIDTH - h, lz)]
    pts += [tuple(p) for p in arc(lx, lz, lr + h, 180.0, 90.0, 10)[1:]]
    pts += [tuple(p) for p in arc(rx, rz, rr + h, 90.0, 0.0, 12)]
    pts += [(HALF_WIDTH + h, -HALF_LENGTH - h)]
    return pts


def build_cabinet(table, m):
    cab = table.child("cabinet")
    visual(cab.child("body", [0.0, -0.7, 0.0]), box([6.0, 1.3, 11.5]), m["cabinet"])
    for side in (-1.0, 1.0):
        visual(cab.child("rail" + ("L" if side < 0 else "R"), P(side * 2.96, WALL_HEIGHT + 0.04, 0.0)),
               box([0.16, 0.08, 11.3]), m["chrome"])
        for end in (-1.0, 1.0):
            leg = cab.child("leg%s%s" % ("L" if side < 0 else "R", "F" if end < 0 else "B"),
                            [side * 2.7, -2.4, end * 5.2])
            visual(leg, box([0.22, 2.2, 0.22]), m["chrome"])
    visual(cab.child("lockdownBar", P(0.0, WALL_HEIGHT + 0.05, -HALF_LENGTH - 0.16)), box([6.0, 0.1, 0.2]),
           m["chrome"])


def build_walls(table, m):
    walls = table.child("walls")
    wall(walls, "outerWall", outer_wall_centreline(), WALL_THICKNESS, WALL_HEIGHT, m["wallRed"], WOOD)
    bottom = walls.child("bottomWall", P(0.0, WALL_HEIGHT / 2.0, -HALF_LENGTH - WALL_THICKNESS / 2.0))
    solid(bottom, box([2 * HALF_WIDTH + 2 * WALL_THICKNESS, WALL_HEIGHT, WALL_THICKNESS]), m["wallRed"], WOOD)
    wall(walls, "shooterLaneWall", [(SHOOTER_WALL_X, -HALF_LENGTH), (SHOOTER_WALL_X, SHOOTER_WALL_TOP)],
         GUIDE_THICKNESS, GUIDE_HEIGHT, m["chrome"], METAL)
    wall(walls, "leftOrbitGuide", [(ORBIT_GUIDE_LEFT_X, 1.1), (ORBIT_GUIDE_LEFT_X, 4.0)], GUIDE_THICKNESS,
         GUIDE_HEIGHT, m["chrome"], METAL)
    wall(walls, "rightOrbitGuide", [(ORBIT_GUIDE_RIGHT_X, 3.2), (ORBIT_GUIDE_RIGHT_X, 4.05)],
         GUIDE_THICKNESS, GUIDE_HEIGHT, m["chrome"], METAL)
    for i, x in enumerate(DRIFT_GUIDES):
        wall(walls, "driftLaneGuide%d" % i, [(x, LANE_BOTTOM), (x, LANE_TOP)], 0.05, GUIDE_HEIGHT,
             m["plasticYellow"], PLASTIC)
    for i, x in enumerate(RPM_GUIDES):
        wall(walls, "rpmLaneGuide%d" % i, [(x, LANE_BOTTOM), (x, LANE_TOP)], 0.05, GUIDE_HEIGHT,
             m["plasticYellow"], PLASTIC)
    # The last DRIFT guide and the first RPM guide stand closer than a ball: one wedge fills the gap,
    # pointed at both ends, so no ball rests on the two guides' ends.
    lo, hi, mid, half = DRIFT_GUIDES[-1] - 0.025, RPM_GUIDES[0] + 0.025, (DRIFT_GUIDES[-1] + RPM_GUIDES[0]) / 2, 0.12
    divider = walls.child("laneDivider", P(0.0, 0.0, 0.0))
    solid(divider, extrusion(outline([(lo, LANE_BOTTOM), (lo, LANE_TOP), (mid, LANE_TOP + half), (hi, LANE_TOP),
                                      (hi, LANE_BOTTOM), (mid, LANE_BOTTOM - half)]), GUIDE_HEIGHT),
          m["plasticYellow"], PLASTIC)
    # A ball coming down the left orbit along the wall is turned in towards the inlane; its end stands
    # more than a ball's width from the inlane guide, so the outlane stays open to a ball that bounces.
    wall(walls, "leftOrbitDeflector", [(-HALF_WIDTH, -1.1), (-2.52, -1.6)], GUIDE_THICKNESS, GUIDE_HEIGHT,
         m["chrome"], METAL)
    # The right outlane is closed from above: a ball coming down beside the shooter lane wall rolls along
    # this guide onto the top of the right inlane.
    wall(walls, "rightOutlaneCover", [(SHOOTER_WALL_X, -1.45), INLANE_RIGHT[0]], GUIDE_THICKNESS, GUIDE_HEIGHT,
         m["chrome"], METAL)
    wall(walls, "leftInlaneGuide", INLANE_LEFT, GUIDE_THICKNESS, GUIDE_HEIGHT, m["chrome"], METAL)
    wall(walls, "rightInlaneGuide", INLANE_RIGHT, GUIDE_THICKNESS, GUIDE_HEIGHT, m["chrome"], METAL)
    for name, pts in (("leftSlingshot", SLING_LEFT), ("rightSlingshot", SLING_RIGHT)):
        node = walls.child(name, P(0.0, 0.0, 0.0))
        solid(node, extrusion(outline(pts), 0.3), m["plasticRed"], RUBBER)
    # Posts between the lanes and at the slingshot corners.
    for i, (x, z) in enumerate(SLING_LEFT + SLING_RIGHT):
        post = walls.child("slingPost%d" % i, P(x, 0.0, z))
        solid(post, cylinder(0.07, 0.34), m["chrome"], METAL)


def build_glass(table):
    """The cover glass and its sides: colliders only, so they never dim the view."""
    glass = table.child("glass", P(0.0, GLASS_HEIGHT + GLASS_THICKNESS / 2, 0.0))
    glass.comp("BoxCollider", size=[2 * HALF_WIDTH + 0.4, GLASS_THICKNESS, 2 * HALF_LENGTH + 0.4], **METAL)
    side = GLASS_HEIGHT - WALL_HEIGHT + 0.1
    y = WALL_HEIGHT + side / 2 - 0.05
    for name, x, z, size in (("glassLeft", -HALF_WIDTH - 0.1, 0.0, [0.08, side, 2 * HALF_LENGTH + 0.4]),
                             ("glassRight", HALF_WIDTH + 0.1, 0.0, [0.08, side, 2 * HALF_LENGTH + 0.4]),
                             ("glassTop", 0.0, HALF_LENGTH + 0.1, [2 * HALF_WIDTH + 0.4, side, 0.08]),
                             ("glassBottom", 0.0, -HALF_LENGTH - 0.1, [2 * HALF_WIDTH + 0.4, side, 0.08])):
        glass.child(name, [x, y - (GLASS_HEIGHT + GLASS_THICKNESS / 2), z]).comp("BoxCollider", size=size, **METAL)


def build_apron(table, m):
    # Raised above the drain trough and not solid: a drained ball rolls underneath.
    apron = table.child("apron", P(CENTRE_X, 0.38, -5.22))
    visual(apron, box([5.0, 0.04, 0.55]), m["plasticRed"])
    visual(apron.child("instructionCardL", [1.9, 0.025, 0.0]), box([0.9, 0.01, 0.4]), m["cardWhite"])
    visual(apron.child("instructionCardR", [-1.9, 0.025, 0.0]), box([0.9, 0.01, 0.4]), m["cardWhite"])


def build_markings(table, m):
    """Road markings painted on the asphalt: centre dashes, edge lines and a chequered start line."""
    marks = table.child("markings")
    y = 0.003
    for i in range(7):
        z = -3.2 + i * 0.55
        visual(marks.child("centreDash%d" % i, P(CENTRE_X, y, z)), box([0.06, 0.006, 0.3]), m["stripeWhite"])
    for name, x in (("edgeLineL", -2.65), ("edgeLineR", 2.15)):
        visual(marks.child(name, P(x, y, -0.5)), box([0.05, 0.006, 5.0]), m["stripeYellow"])
    for i in range(12):
        for row in range(2):
            if (i + row) % 2 == 0:
                x = -2.0 + i * 0.18
                visual(marks.child("chequer%d_%d" % (row, i), P(x, y, -0.95 - row * 0.18)),
                       box([0.18, 0.006, 0.18]), m["stripeWhite"])


def build_backbox(table, m):
    back = table.child("backbox", P(0.0, 0.0, HALF_LENGTH + 0.45))
    visual(back.child("cabinet", [0.0, 1.75, 0.0]), box([5.9, 3.6, 0.45]), m["cabinet"])
    visual(back.child("backglass", [0.0, 1.95, -0.235]), box([5.4, 2.6, 0.02]), m["backglass"])
    visual(back.child("stripeRed", [0.0, 1.2, -0.25]), box([5.4, 0.18, 0.01]), m["wallRed"])
    visual(back.child("stripeYellow", [0.0, 1.45, -0.25]), box([5.4, 0.08, 0.01]), m["stripeYellow"])
    visual(back.child("speakerGrilleL", [-2.0, 0.35, -0.235]), cylinder(0.25, 0.02), m["chrome"])
    visual(back.child("speakerGrilleR", [2.0, 0.35, -0.235]), cylinder(0.25, 0.02), m["chrome"])
    back.find("speakerGrilleL").rotation = [90.0, 0.0, 0.0]
    back.find("speakerGrilleR").rotation = [90.0, 0.0, 0.0]
    visual(back.child("carShelf", [0.0, 3.6, 0.0]), box([3.0, 0.08, 0.6]), m["chrome"])


CAR_CENTRE = (0.0, 3.6 + 0.04 + 0.2, HALF_LENGTH + 0.45)


def build_car(table, m):
    """A coupé on top of the backbox; its four wheels are direct children of the table (they spin)."""
    cx, cy, cz = CAR_CENTRE
    car = table.child("car", P(cx, cy, cz))
    visual(car.child("chassis", [0.0, 0.18, 0.0]), box([1.9, 0.26, 0.7]), m["carRed"])
    visual(car.child("cabin", [0.1, 0.4, 0.0]), box([0.95, 0.22, 0.6]), m["carGlass"])
    visual(car.child("spoiler", [-0.92, 0.4, 0.0]), box([0.12, 0.04, 0.72]), m["rubberBlack"])
    visual(car.child("stripe", [0.0, 0.315, 0.0]), box([1.9, 0.01, 0.12]), m["stripeWhite"])
    for i, (dx, dz) in enumerate(((0.62, -0.36), (0.62, 0.36), (-0.62, -0.36), (-0.62, 0.36))):
        wheel = table.child("wheel%d" % (i + 1), P(cx + dx, cy + 0.15, cz + dz), [90.0, 0.0, 0.0])
        visual(wheel, cylinder(0.17, 0.12), m["tyre"])
        visual(wheel.child("rim", [0.0, 0.0, 0.0]), cylinder(0.1, 0.13), m["chrome"])


def build_start_lights(table, m):
    """A starting-grid light tree beside the top of the shooter lane (for the look only)."""
    tree = table.child("startLights", P(HALF_WIDTH + 0.2, 0.0, 3.2))
    visual(tree.child("post", [0.0, 0.45, 0.0]), cylinder(0.04, 0.9), m["chrome"])
    visual(tree.child("housing", [0.0, 1.0, 0.0]), box([0.16, 0.5, 0.12]), m["rubberBlack"])
    for i, name in enumerate(("lampRed", "lampYellow", "lampGreen")):
        lens = tree.child("lens%d" % i, [0.0, 1.16 - 0.15 * i, -0.065], [90.0, 0.0, 0.0])
        visual(lens, cylinder(0.05, 0.01), m[name])


def build_fixed_parts(table, m):
    build_cabinet(table, m)
    build_walls(table, m)
    build_glass(table)
    build_apron(table, m)
    build_markings(table, m)
    build_backbox(table, m)
    build_car(table, m)
    build_start_lights(table, m)


BALL_START = (SHOOTER_X, BALL_RADIUS, -4.24)
