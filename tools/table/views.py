"""Cameras, camera anchors, the table's sound sources and the lights."""

from design import CENTRE_X, LAYER_FIXED, LAYER_TABLE, P, look_rotation, point_light, speaker
from playfield import DEAD_END_X, ORBIT_LEFT_X, ORBIT_RIGHT_X, RPM_LANES, SHOOTER_X
from ramps import RAMPS
from switches import EXTRA_BALL_TARGET, NITROS_FROM, NITROS_TO

NITROS_MID = ((NITROS_FROM[0] + NITROS_TO[0]) / 2, (NITROS_FROM[1] + NITROS_TO[1]) / 2)

# Anchor name -> (camera position, point looked at), design coordinates (x, height, z). The follow looks
# from a sensor anchor at the ball (55 degrees tall), a cut scene at its lamp or gauge (70 degrees).
# Ramp 1 runs over the left orbit's lamps (drift, multiplier, gears 3 and 5): their shots look across
# from the right, under the ramp's edge; gear 1's arrow lies behind the upper left flipper seen from
# below, so its shot looks from the right as well.
ANCHORS = {
    "pusherCamera": ((1.5, 3.0, -6.2), (SHOOTER_X, 0.0, -3.0)),
    "parkingCamera": ((1.2, 2.5, 0.0), RAMPS[5]["path"][-2]),  # the wire ramp's parking spot
    "ballLostCamera": ((CENTRE_X, 2.8, -5.6), (CENTRE_X, 0.0, -3.4)),
    "deadEndCamera": ((DEAD_END_X, 1.7, -0.9), (DEAD_END_X, 0.0, 1.6)),
    "driftLightsCamera": ((-1.0, 2.1, 2.2), (-1.0, 0.0, 4.4)),
    "driftUTurnCamera": ((-1.05, 1.85, -0.25), (ORBIT_LEFT_X, 0.0, 0.85)),
    "extraBall0Camera0": ((-0.5, 1.5, -2.1), (EXTRA_BALL_TARGET[0], 0.1, EXTRA_BALL_TARGET[1])),
    "extraBall0Camera1": ((-0.7, 1.7, -2.5), (-1.75, 0.0, -0.2)),
    "extraBall1Camera": ((DEAD_END_X, 1.9, -0.6), (DEAD_END_X, 0.0, 1.7)),
    "extraBallCamera": ((CENTRE_X, 1.7, -6.2), (CENTRE_X, 0.0, -3.85)),
    "gear1Camera": ((-0.7, 1.9, -0.4), (-1.59, 0.0, 0.3)),
    "gear2Camera": ((0.1, 1.9, -1.3), (0.315, 0.0, 1.0)),
    "gear3Camera": ((-0.97, 1.85, -0.65), (ORBIT_LEFT_X, 0.0, 0.35)),
    "gear4Camera": ((-0.4, 1.9, -1.2), (-0.62, 0.0, 1.1)),
    "gear5Camera": ((-0.9, 1.85, -0.9), (ORBIT_LEFT_X, 0.0, 0.1)),
    "gearboxCamera": ((CENTRE_X, 1.6, -3.6), (CENTRE_X, 0.0, -1.75)),
    "hand1Camera": ((CENTRE_X - 0.9, 1.8, -6.6), (CENTRE_X - 0.7, 0.0, -4.2)),
    "hand2Camera": ((CENTRE_X + 0.9, 1.8, -6.6), (CENTRE_X + 0.7, 0.0, -4.2)),
    "hand4Camera": ((-1.3, 1.8, -1.9), (-1.8, 0.0, 0.3)),
    "hand5Camera": ((1.2, 1.8, 0.3), (1.75, 0.0, 2.4)),
    "nitrosCamera": ((NITROS_MID[0] - 0.93, 1.8, NITROS_MID[1] - 1.99), (NITROS_MID[0], 0.1, NITROS_MID[1])),
    "rpmLightsCamera": ((0.95, 2.1, 2.2), (RPM_LANES[1], 0.0, 4.4)),
    "scoreMultiplierCamera": ((-1.05, 1.85, -0.5), (ORBIT_LEFT_X, 0.0, 0.6)),
    "scoreMultiplierLeftCamera": ((CENTRE_X - 0.9, 1.6, -4.5), (CENTRE_X - 0.4, 0.0, -2.75)),
    "scoreMultiplierRightCamera": ((CENTRE_X + 0.9, 1.6, -4.5), (CENTRE_X + 0.4, 0.0, -2.75)),
    "speedometerCamera": ((-1.25, 1.5, -3.2), (-1.25, 0.0, -1.6)),
    "tachometerCamera": ((0.72, 1.5, -3.2), (0.72, 0.0, -1.6)),
    "uTurnCamera": ((-0.25, 2.4, 2.6), (-0.25, 0.0, 5.1)),
    "wrongWayCamera": ((1.2, 2.0, 1.4), (ORBIT_RIGHT_X, 0.0, 3.6)),
}

TABLE_SOUNDS = ["gameMusicSpeaker", "garageMusicSpeaker", "extraModeMusicSpeaker", "bonusMusicSpeaker",
                "bonusBumpsSpeaker", "bonusDistanceSpeaker", "bonusRampsSpeaker", "bonusSpeaker",
                "countdownOneSpeaker", "countdownThreeSpeaker", "countdownTwoSpeaker", "crashSpeaker",
                "getReadySpeaker", "goSpeaker", "ignitionSpeaker", "noBonusSpeaker", "phewSpeaker",
                "skidSpeaker", "gameOverSpeaker"]



def build_anchors(table):
    for name, (position, target) in ANCHORS.items():
        pos, aim = P(*position), P(*target)
        table.child(name, pos, look_rotation(pos, aim))


def build_main_camera(table):
    # The first pose of the attract flight (tools/anim/make_camera_anims.py), so the first frame shows it.
    pos, aim = P(CENTRE_X, 2.925, -6.425), P(CENTRE_X, 0.0, -0.5)
    cam = table.child("Main Camera", pos, look_rotation(pos, aim))
    # 70 degrees tall (about 43 wide on a portrait phone) for the flights, the tutorial and the cut
    # scenes, framed for it; in play the follow narrows it to followFieldOfView so the table reads
    # larger, and keeps the ball and, near them, the flippers in the picture itself.
    cam.comp("Camera", fieldOfView=70.0, nearClipPlane=0.2, farClipPlane=60.0, clearFlags="solidColor",
             backgroundColor=[0.02, 0.02, 0.03, 1.0], cullingLayers=[LAYER_TABLE, LAYER_FIXED], depth=0, bloom=True)
    # The attract flight and the two sequences are made by tools/anim/make_camera_anims.py.
    cam.comp("Animator", controller="anim/attractFlight.json")
    cam.comp("TimelinePlayer", enabled=False)
    cam.comp("MainCamera", tutorialTimeline="anim/tutorial.timeline.json",
             insertCoinTimeline="anim/insertCoin.timeline.json", followFieldOfView=55.0)
    return cam


def build_table_sounds(table, clips):
    sounds = table.child("sounds2D")
    for name in TABLE_SOUNDS:
        speaker(sounds, name, clips)


def build_table_lights(table):
    for i, (x, y, z, color) in enumerate(((-1.4, 2.6, -2.5, [1.0, 0.9, 0.8]), (1.2, 2.6, -2.5, [1.0, 0.9, 0.8]),
                                          (-0.3, 2.8, 2.5, [1.0, 0.85, 0.7]), (-0.3, 2.4, 6.2, [1.0, 0.3, 0.2]))):
        point_light(table, "tableLight%d" % i, P(x, y, z), color, 1.0, 6.0)
