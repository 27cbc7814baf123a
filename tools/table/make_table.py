#!/usr/bin/env python3
"""Writes assets/scenes/table.json, the table scene, from the layout modules beside this file.

Usage: python3 tools/table/make_table.py [scene [assets]]   (default: the repository's assets/)
The output depends only on these sources and assets/audio/manifest.json, so it is reproducible."""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import design  # noqa: E402
import elements  # noqa: E402
import gate  # noqa: E402
import gauges  # noqa: E402
import hud  # noqa: E402
import playfield  # noqa: E402
import ramps  # noqa: E402
import registered  # noqa: E402
import switches  # noqa: E402
import views  # noqa: E402
from scene_model import Node, Scene  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def materials(scene):
    """Asphalt greys, racing reds and yellows, chrome."""
    s = scene.material
    names = {
        "playfield": s("playfield", [1.0, 1.0, 1.0], smoothness=0.55, texture="textures/playfield.png",
                       light_map="textures/playfield_light.png"),
        "cabinet": s("cabinet", [0.3, 0.035, 0.03], smoothness=0.55),
        "wallRed": s("wallRed", [0.78, 0.06, 0.05], smoothness=0.6),
        "chrome": s("chrome", [0.92, 0.92, 0.95], metallic=1.0, smoothness=0.92),
        "rubberBlack": s("rubberBlack", [0.03, 0.03, 0.03], smoothness=0.08),
        "rubberWhite": s("rubberWhite", [0.9, 0.9, 0.88], smoothness=0.12),
        "plasticRed": s("plasticRed", [0.85, 0.1, 0.08], smoothness=0.75),
        "plasticYellow": s("plasticYellow", [0.98, 0.78, 0.08], smoothness=0.75),
        "rampRed": s("rampRed", [0.95, 0.18, 0.12, 0.6], smoothness=0.9),
        "rampYellow": s("rampYellow", [1.0, 0.82, 0.15, 0.6], smoothness=0.9),
        "flipper": s("flipper", [0.84, 0.84, 0.86], smoothness=0.6),
        "ball": s("ball", [0.95, 0.95, 0.97], metallic=1.0, smoothness=0.97, casts_shadow=True),
        "plungerTip": s("plungerTip", [0.1, 0.1, 0.1], smoothness=0.1),
        "mushroomBody": s("mushroomBody", [0.85, 0.08, 0.06], smoothness=0.75),
        "mushroomHat": s("mushroomHat", [1.0, 0.82, 0.1], smoothness=0.75, emission_tint=[1.5, 1.25, 0.45]),
        "targetBlue": s("targetBlue", [0.1, 0.3, 0.95], smoothness=0.7, emission_tint=[0.6, 0.95, 1.6]),
        "targetYellow": s("targetYellow", [1.0, 0.85, 0.1], smoothness=0.7, emission_tint=[1.5, 1.3, 0.45]),
        # Unlit inserts are dim tinted plastic over the painted insert; a lit one glows in its tint and stands out.
        "lampRed": s("lampRed", [0.42, 0.04, 0.04, 0.85], smoothness=0.8, emission_tint=[1.6, 0.4, 0.25]),
        "lampYellow": s("lampYellow", [0.45, 0.38, 0.04, 0.85], smoothness=0.8, emission_tint=[1.5, 1.2, 0.35]),
        "lampOrange": s("lampOrange", [0.45, 0.2, 0.03, 0.85], smoothness=0.8, emission_tint=[1.6, 0.8, 0.2]),
        "lampGreen": s("lampGreen", [0.04, 0.28, 0.08, 0.85], smoothness=0.8, emission_tint=[0.75, 1.8, 0.85]),
        "lampBlue": s("lampBlue", [0.05, 0.15, 0.45, 0.85], smoothness=0.8, emission_tint=[0.55, 0.9, 1.6]),
        "lampWhite": s("lampWhite", [0.42, 0.42, 0.42, 0.85], smoothness=0.8),
        "plate": s("plate", [0.15, 0.4, 0.8], metallic=0.6, smoothness=0.8, emission_tint=[0.6, 1.0, 1.6]),
        "gaugeFace": s("gaugeFace", [0.05, 0.05, 0.06], smoothness=0.8),
        "gaugeScale": s("gaugeScale", [0.35, 0.35, 0.38], smoothness=0.6),
        "gaugeGlow": s("gaugeGlow", [1.0, 0.45, 0.05], emission=[1.0, 0.4, 0.0]),
        "stripeWhite": s("stripeWhite", [0.92, 0.92, 0.92], smoothness=0.2),
        "stripeYellow": s("stripeYellow", [0.98, 0.78, 0.08], smoothness=0.2),
        "cardWhite": s("cardWhite", [0.95, 0.93, 0.88]),
        # Backlit: the art shines by itself.
        "backglass": s("backglass", [1.0, 1.0, 1.0], unlit=True, texture="textures/backglass.png"),
        "carRed": s("carRed", [0.85, 0.05, 0.04], metallic=0.5, smoothness=0.9),
        "carGlass": s("carGlass", [0.08, 0.1, 0.14], smoothness=0.95),
        "tyre": s("tyre", [0.05, 0.05, 0.05], smoothness=0.15),
        "hudTitle": s("hudTitle", [1.0, 1.0, 1.0, 1.0], unlit=True),
        # The menu's logos: painted by tools/art/logos.py with clear surroundings, blended, unlit.
        "hudLogoKorvane": s("hudLogoKorvane", [1.0, 1.0, 1.0], unlit=True, transparent=True,
                            texture="textures/logoKorvane.png"),
        "hudLogoPinball": s("hudLogoPinball", [1.0, 1.0, 1.0], unlit=True, transparent=True,
                            texture="textures/logoPinball.png"),
        "hudLogoCompany": s("hudLogoCompany", [1.0, 1.0, 1.0], unlit=True, transparent=True,
                            texture="textures/logoCompany.png"),
        "hudButton": s("hudButton", [0.0, 0.0, 0.0, 0.5], unlit=True),
        "hudPanel": s("hudPanel", [0.0, 0.0, 0.0, 0.84], unlit=True),  # the text panels' shade
        "hudDisplay": s("hudDisplay", [0.02, 0.02, 0.02, 1.0], unlit=True),
        "hudDialog": s("hudDialog", [0.05, 0.05, 0.07, 1.0], unlit=True),
        "hudDialogButton": s("hudDialogButton", [0.55, 0.06, 0.04, 1.0], unlit=True),
        "hudField": s("hudField", [0.22, 0.22, 0.26, 1.0], unlit=True),
        # The HUD's icons: painted by tools/art/icons.py with clear surroundings, blended, unlit.
        "hudBallIcon": s("hudBallIcon", [1.0, 1.0, 1.0], unlit=True, transparent=True, texture="textures/iconBall.png"),
        "hudIconPause": s("hudIconPause", [1.0, 1.0, 1.0], unlit=True, transparent=True,
                          texture="textures/iconPause.png"),
        "hudIconBack": s("hudIconBack", [1.0, 1.0, 1.0], unlit=True, transparent=True, texture="textures/iconBack.png"),
        "hudIconQuit": s("hudIconQuit", [1.0, 1.0, 1.0], unlit=True, transparent=True, texture="textures/iconQuit.png"),
        "hudIconPlus": s("hudIconPlus", [1.0, 1.0, 1.0], unlit=True, transparent=True, texture="textures/iconPlus.png"),
        "hudIconMinus": s("hudIconMinus", [1.0, 1.0, 1.0], unlit=True, transparent=True,
                          texture="textures/iconMinus.png"),
        "screen": s("screen", [1.0, 1.0, 1.0], unlit=True),
    }
    return names


def clip_lookup():
    """Clip path and loop flag of an audio source, from the audio manifest when it names the source."""
    manifest = {}
    path = os.path.join(REPO, "assets", "audio", "manifest.json")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            manifest = json.load(f)

    def clip(name, owner=None):
        entry = manifest.get("%s/%s" % (owner, name)) if owner else None
        entry = entry or manifest.get(name)
        if entry:
            return "audio/" + entry["file"], bool(entry.get("loop", False)), entry.get("group", "sfx")
        music = "Music" in name
        return "audio/%s.%s" % (name, "ogg" if music else "wav"), music, "music" if music else "sfx"

    return clip


def assign_layers(node, moving=False):
    """Fixed parts of the table on their own layer; the bodies and their children on the table layer."""
    moving = moving or any(kind == "RigidBody" for kind, _ in node.components)
    node.layer = design.LAYER_TABLE if moving else design.LAYER_FIXED
    for child in node.children:
        assign_layers(child, moving)


def build():
    scene = Scene("table")
    m = materials(scene)
    clips = clip_lookup()
    tilt = math.radians(design.TILT_DEGREES)
    scene.settings = {
        "physics": {"gravity": [0.0, -design.GRAVITY * math.cos(tilt), -design.GRAVITY * math.sin(tilt)],
                    "ignoreLayerCollisions": [[design.LAYER_FIXED, design.LAYER_FIXED],
                                              [design.LAYER_HUD, design.LAYER_HUD],
                                              [design.LAYER_TABLE, design.LAYER_HUD],
                                              [design.LAYER_FIXED, design.LAYER_HUD],
                                              [design.LAYER_TABLE, design.LAYER_SCREEN],
                                              [design.LAYER_FIXED, design.LAYER_SCREEN],
                                              [design.LAYER_HUD, design.LAYER_SCREEN]]},
        "render": {"ambientLight": [0.3, 0.3, 0.34], "environment": "textures/environment.png"},
        "materials": None,
    }
    table = scene.add(Node("table"))
    design.solid(table, design.box([2 * design.HALF_WIDTH, design.PLAYFIELD_THICKNESS, 2 * design.HALF_LENGTH]),
                 m["playfield"], design.WOOD)
    table.comp("Game")
    design.texts(table)
    playfield.build_fixed_parts(table, m)
    gate.build_one_way_gate(table, m)
    ramps.build_ramps(table, m)
    elements.build_ball(table, m, clips)
    elements.build_flippers(table, m, clips)
    elements.build_plunger(table, m, clips)
    elements.build_kickers(table, m, clips)
    elements.build_mushrooms(table, m, clips)
    switches.build_lamps(table, m, clips)
    switches.build_targets(table, m, clips)
    switches.build_plates(table, m, clips)
    switches.build_gearbox(table, m, clips)
    switches.build_gauges(table, m, clips)
    switches.build_sensors(table)
    views.build_main_camera(table)
    views.build_anchors(table)
    views.build_table_sounds(table, clips)
    views.build_table_lights(table)
    assign_layers(table)
    sun = Node("Directional Light", [2.0, 8.0, -6.0], [50.0, -20.0, 0.0])
    sun.comp("Light", lightType="directional", color=[1.0, 1.0, 1.0], intensity=1.0)
    scene.add(sun)
    scene.add(hud.build_screen_camera(m))
    scene.add(hud.build_hud(m, clips))
    scene.add(hud.build_display(m))
    scene.add(hud.build_text_renderer())
    # Kept in the file (keys beginning with _ are not read) so a test notices when one gets registered.
    scene.settings["_notRegisteredYet"] = sorted(registered.prune(scene))
    return scene


def write_gauge_groups(assets):
    for name, names in (("speedometer", gauges.SPEEDOMETER_GROUPS), ("tachometer", gauges.TACHOMETER_GROUPS)):
        path = os.path.join(assets, switches.GAUGE_DATA[name])
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(gauges.group_file(gauges.gauge(names)[1]))


def main():
    """Writes the scene (to the path given, or the repository's) and the gauges' group files (under
    the assets folder given second, or the repository's when no path is given)."""
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "assets", "scenes", "table.json")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write(build().dumps())
    if len(sys.argv) != 2:
        write_gauge_groups(sys.argv[2] if len(sys.argv) > 2 else os.path.join(REPO, "assets"))


if __name__ == "__main__":
    main()
