"""Component types and fields the game's scene registry knows. The generator keeps only these, so the
written scene always loads; a type or field that another module has not registered yet is left out
and listed on stderr, and appears in the scene once it is added here."""

import sys

# type -> registered fields (None: every field the generator writes)
KNOWN = {
    # engine
    "MeshFilter": {"shape", "shapes"},
    "MeshRenderer": {"materials", "enabled"},
    "Camera": {"fieldOfView", "nearClipPlane", "farClipPlane", "orthographic", "orthographicSize", "clearFlags",
               "backgroundColor", "cullingMask", "cullingLayers", "depth", "enabled", "bloom"},
    "Light": {"lightType", "color", "intensity", "range", "enabled"},
    "AudioSource": {"clip", "loop", "volume", "pitch", "group", "playOnAwake"},
    "TextMesh": None,
}
KNOWN.update({
    # table
    "Ball": set(), "Hand": {"side", "tilt", "force"}, "Pusher": {"stretchForce", "pushForce"},
    "Bumper": {"force"}, "Mushroom": {"bounceForce"}, "OneWayGate": {"openAngle"}, "TableSensor": {"id"},
    "TableHitSwitch": {"id", "force"},
    "TableHitSwitchGroup": set(), "TableSwitch": set(), "TableSwitchGroup": set(), "ElectricPlate": set(),
    "Gearbox": set(), "VertexGroups": {"data"}, "Speedometer": set(), "Tachometer": set(),
    # controller, cameras, HUD, texts
    "Game": {"musicVolume", "sfxVolume", "graphicsQualityLevel", "graphicsResolution", "graphicsFrameRate"},
    "MainCamera": {"tutorialTimeline", "insertCoinTimeline", "followFieldOfView"},
    "Animator": {"controller", "enabled"}, "TimelinePlayer": {"enabled"}, "ScreenCamera": set(), "Hud": {"viewHalfWidth", "viewHalfHeight"}, "TextRenderer": set(),
    "Display": {"dotColumns", "dotRows"}, "DisplayText": set(),
    "TextBox": {"sensitivity", "characterSize"}, "Scroll": {"font", "maxWidth", "padding", "characterSize"},
    "ScoreCounter": set(), "MenuTitle": {"title"}, "MenuLogo": set(),
    "MenuButton": {"id", "buttonType", "text"}, "RoundButton": {"id"}, "BackButton": {"pressOnFocusLost", "id"},
    "BallIcon": set(), "InputBox": set(), "LocalizedText": None,
})
SECTIONS = {"materials", "render", "physics"}
COLLIDER = {"isSensor", "center", "friction", "restitution", "rollingFriction", "enabled"}
KNOWN.update({
    "RigidBody": {"mass", "isKinematic", "useGravity", "drag", "angularDrag", "continuousCollision",
                  "ccdMotionThreshold", "ccdSweptSphereRadius", "maxAngularVelocity", "centerOfMass", "linearFactor",
                  "angularFactor", "zeroLocalInertia", "neverSleep", "detectsSensors"},
    "SphereCollider": COLLIDER | {"radius"}, "BoxCollider": COLLIDER | {"size"},
    "CapsuleCollider": COLLIDER | {"radius", "height", "direction"},
    "CylinderCollider": COLLIDER | {"radius", "height", "direction"},
    "ConvexHullCollider": COLLIDER | {"points"}, "MeshCollider": COLLIDER,
})


def prune(scene):
    """Drops unknown component types, fields and sections; returns what was dropped."""
    dropped = set()
    for root in scene.roots:
        for node in root.walk():
            kept = []
            for kind, fields in node.components:
                if kind not in KNOWN:
                    dropped.add(kind)
                    continue
                allowed = KNOWN[kind]
                if allowed is not None:
                    for field in [f for f in fields if f not in allowed]:
                        dropped.add(kind + "." + field)
                        del fields[field]
                kept.append((kind, fields))
            node.components = kept
    for key in [k for k in scene.settings if k not in SECTIONS]:
        dropped.add("section " + key)
        del scene.settings[key]
    if dropped:
        sys.stderr.write("not registered yet, left out: %s\n" % ", ".join(sorted(dropped)))
    return dropped
