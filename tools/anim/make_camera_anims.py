"""Writes the main camera's animation data under assets/anim/:

- attractFlight.json: the animator controller of the attract flight (three clips over the table that
  hand over to each other by cross-fades and loop; every state runs at the "animSpeed" parameter);
- insertCoin.timeline.json: the start-of-game sequence, from the straight-down opening view to the
  plunger lane, ending in the CoinInserted signal;
- tutorial.timeline.json: the looping tutorial tour, with a Tutorial(frame) signal at every frame
  of the tutorial script.

Poses are a camera position and a point looked at, in the table object's frame (x right, y up from
the floor, z up the table; the playfield is y = 0.05). Curves are smooth and never overshoot their
keys, so a span between two keys stays inside the box the two keys span; the generator checks that no
such box reaches the glass (top at y = 1.31 over the cabinet) or the backbox. Python 3, no modules.

    python3 tools/anim/make_camera_anims.py [OUT_DIR]   (default assets/anim)
"""

import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "anim")

CENTRE_X = -0.265
FRAME_RATE = 30

# Volumes the camera must stay out of: (min corner, max corner), table frame. The glass covers the
# cabinet at y 1.25-1.31; the camera keeps its near plane (0.2) clear of it.
GLASS_BLOCK = ((-3.1, -3.0, -5.8), (3.1, 1.55, 5.8))
BACKBOX_BLOCK = ((-3.1, -3.0, 5.5), (3.1, 4.6, 6.6))
BLOCKS = (GLASS_BLOCK, BACKBOX_BLOCK)

# Opening views of the two sequences (the camera flies there in one second, looking straight down).
INSERT_COIN_VIEW = (0.0, 3.950001, -5.01)
TUTORIAL_VIEW = (0.0, 3.950001, -3.14397)


def down(view):
    return (view[0], view[1] - 10.0, view[2])


# Where the tour looks, by name (table frame, on the playfield).
SPOTS = {
    "speedometer": (-1.25, 0.05, -1.6),
    "tachometer": (0.72, 0.05, -1.6),
    "gauges": (-0.265, 0.05, -1.6),
    "rpmLanes": (0.945, 0.05, 4.2),
    "gearbox": (-0.265, 0.05, -1.75),
    "gearLamps": (-1.0, 0.05, 0.6),
    "driftLanes": (-0.995, 0.05, 4.3),
    "driftLamp": (-2.3, 0.05, 0.85),
    "nitros": (1.05, 0.05, -0.1),
    "upperLeftFlipper": (-1.8, 0.05, 0.0),
    "upperRightFlipper": (1.75, 0.05, 2.4),
    "ramps": (-0.265, 0.3, 3.0),
    "extraBall": (-1.2, 0.05, -1.2),
    "wholeTable": (-0.265, 0.05, 0.5),
}


def view_of(spot, height=2.3, back=1.5, side=0.0):
    """A portrait framing of a spot: above it and behind it (lower z), looking at it."""
    x, y, z = SPOTS[spot]
    return ((x + side, y + height, z - back), (x, y, z))


def check_path(name, positions):
    """Every span's box (monotone curves stay inside it) must miss every blocked volume."""
    for (ta, a), (tb, b) in zip(positions, positions[1:]):
        lo = [min(a[i], b[i]) for i in range(3)]
        hi = [max(a[i], b[i]) for i in range(3)]
        for block_lo, block_hi in BLOCKS:
            if all(lo[i] < block_hi[i] and hi[i] > block_lo[i] for i in range(3)):
                sys.exit("%s: the span %.2f-%.2f s from %s to %s may enter %s-%s" % (name, ta, tb, a, b, block_lo,
                                                                                 block_hi))


def curves(name, keys, interpolation="smooth"):
    """keys: [(time s, position, target)] -> position and target curves of the animated object."""
    check_path(name, [(t, p) for t, p, _ in keys])
    return [
        {"property": "position", "interpolation": interpolation,
         "keys": [[round(t, 4), [round(v, 4) for v in p]] for t, p, _ in keys]},
        {"property": "target", "interpolation": interpolation,
         "keys": [[round(t, 4), [round(v, 4) for v in aim]] for t, _, aim in keys]},
    ]


# --- attract flight ---------------------------------------------------------------------------
# Three clips; each ends on the pose the next one starts from, and the hand-over cross-fades over
# the last BLEND seconds of the ending clip, so the flight never stops.
BLEND = 1.5
FRONT = ((CENTRE_X, 2.975, -6.425), (CENTRE_X, 0.05, -0.5))  # the scene's first camera pose
HIGH_FRONT = ((CENTRE_X, 5.4, -6.8), (CENTRE_X, 0.0, 1.6))
BUMPERS_LEFT = ((-2.3, 2.6, 0.9), (-0.7, 0.3, 3.7))
BUMPERS_RIGHT = ((1.9, 2.7, 1.2), (-0.3, 0.3, 3.7))
ATTRACT_CLIPS = {
    "overview": [(0.0,) + FRONT,
                 (4.5, (3.6, 4.6, -4.2), (-0.2, 0.0, 0.2)),
                 (9.0, (2.8, 6.2, 1.6), (-0.5, 0.0, 0.8)),
                 (13.0,) + HIGH_FRONT],
    "bumpers": [(0.0,) + HIGH_FRONT,
                (3.5,) + BUMPERS_LEFT,
                (6.5, (0.0, 2.3, 1.6), (-0.5, 0.3, 4.1)),
                (10.0,) + BUMPERS_RIGHT],
    "flippers": [(0.0,) + BUMPERS_RIGHT,
                 (3.5, (1.3, 2.1, -2.4), (CENTRE_X, 0.1, -4.3)),
                 (6.5, (-1.8, 2.0, -2.7), (CENTRE_X, 0.1, -4.3)),
                 (10.5,) + FRONT],
}
ORDER = ["overview", "bumpers", "flippers"]


def attract_flight():
    clips = {}
    for name in ORDER:
        clips[name] = {"curves": curves("attract clip " + name, ATTRACT_CLIPS[name])}
    transitions = []
    for i, name in enumerate(ORDER):
        length = ATTRACT_CLIPS[name][-1][0]
        transitions.append({"from": name, "to": ORDER[(i + 1) % len(ORDER)], "blend": BLEND,
                            "exitTime": round((length - BLEND) / length, 6)})
    return {
        "_comment": "Written by tools/anim/make_camera_anims.py: change the generator, not this file.",
        "parameters": [{"name": "animSpeed", "type": "float", "default": 1.0}],
        "clips": clips,
        "states": [{"name": name, "clip": name, "speedParameter": "animSpeed"} for name in ORDER],
        "defaultState": ORDER[0],
        "transitions": transitions,
    }


# --- start of a game --------------------------------------------------------------------------
# From the straight-down view over the flippers, tilting up the table first (so the picture keeps its
# up), round to the plunger lane; the last pose is the plunger lane's anchor looking at the ball, where
# the follow camera takes over.
PUSHER_CAMERA = (1.9, 1.75, -6.4)
BALL_START = (2.565, 0.185, -4.24)
INSERT_COIN_FRAMES = 96
COIN_FRAME = 93


def insert_coin():
    keys = [(0.0, INSERT_COIN_VIEW, down(INSERT_COIN_VIEW)),
            (1.0, (0.5, 3.3, -6.0), (0.6, 0.0, -3.2)),
            (2.1, (1.5, 2.3, -6.6), (2.2, 0.1, -3.9)),
            (3.1, PUSHER_CAMERA, BALL_START)]
    return {
        "_comment": "Written by tools/anim/make_camera_anims.py: change the generator, not this file.",
        "frameRate": FRAME_RATE, "frames": INSERT_COIN_FRAMES,
        "tracks": [{"name": "camera", "curves": curves("start of game", keys)}],
        "signals": [{"frame": COIN_FRAME, "function": "CoinInserted"}],
    }


# --- tutorial -----------------------------------------------------------------------------------
# The frames at which the tutorial script acts (its table is in camera/MainCameraTutorial.cpp).
SCRIPT_FRAMES = sorted(set(
    [1] + list(range(90, 361, 30)) + [390, 480, 510, 540, 570] + list(range(660, 841, 30)) +
    [870, 900, 930, 960, 990, 1020, 1050, 1140, 1200, 1290, 1380, 1440, 1500] + list(range(1530, 1651, 30)) +
    [1680, 1740, 1830] + list(range(1860, 2011, 30)) +
    [2040, 2100, 2280, 2370, 2385, 2460, 2640, 2730, 2760, 2910, 3000, 3090]))
TUTORIAL_FRAMES = 3180

# (arrive at frame, leave at frame, spot, framing): the camera glides between stops and rests at each.
TOUR = [
    (75, 375, "speedometer", {}),
    (450, 600, "rpmLanes", {"height": 2.4, "back": 1.6}),
    (645, 880, "tachometer", {}),
    (910, 1080, "gearbox", {"height": 2.0, "back": 1.3}),
    (1130, 1460, "gearLamps", {"height": 2.9, "back": 2.0}),
    (1495, 1665, "driftLanes", {"height": 3.0, "back": 1.0}),
    (1680, 1750, "driftLamp", {"height": 2.2, "back": 1.5, "side": 0.5}),
    (1820, 2050, "nitros", {"height": 2.3, "back": 1.6}),
    (2095, 2390, "upperLeftFlipper", {"height": 2.2, "back": 1.6, "side": 0.3}),
    (2450, 2740, "upperRightFlipper", {"height": 2.2, "back": 1.6, "side": -0.3}),
    (2755, 2915, "ramps", {"height": 3.4, "back": 3.2}),
    (2990, 3085, "extraBall", {"height": 2.4, "back": 1.8}),
    (3095, 3130, "wholeTable", {"height": 4.6, "back": 4.6}),
]


def tutorial():
    keys = [(0.0, TUTORIAL_VIEW, down(TUTORIAL_VIEW))]
    for arrive, leave, spot, framing in TOUR:
        pose = view_of(spot, **framing)
        keys.append((arrive / FRAME_RATE,) + pose)
        keys.append((leave / FRAME_RATE,) + pose)
    # Back to the opening view for the next lap, so the loop has no seam.
    keys.append((TUTORIAL_FRAMES / FRAME_RATE, TUTORIAL_VIEW, down(TUTORIAL_VIEW)))
    return {
        "_comment": "Written by tools/anim/make_camera_anims.py: change the generator, not this file.",
        "frameRate": FRAME_RATE, "frames": TUTORIAL_FRAMES,
        "tracks": [{"name": "camera", "curves": curves("tutorial", keys)}],
        "signals": [{"frame": f, "function": "Tutorial", "int": f} for f in SCRIPT_FRAMES],
    }


def write(folder, name, data):
    path = os.path.join(folder, name)
    text = json.dumps(data, indent=1) + "\n"
    with open(path, "w") as out:
        out.write(text)
    return path


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else OUT
    os.makedirs(folder, exist_ok=True)
    for name, data in (("attractFlight.json", attract_flight()), ("insertCoin.timeline.json", insert_coin()),
                       ("tutorial.timeline.json", tutorial())):
        print(write(folder, name, data))


if __name__ == "__main__":
    main()
