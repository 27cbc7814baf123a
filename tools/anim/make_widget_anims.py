"""Writes the animator controllers of the HUD under assets/anim/hud/: one per menu widget class
(menuButton.json, backButton.json, roundButton.json, menuTitle.json, menuLogo.json, ballIcon.json), the
score display's panel (display.json: "state" 1 shows the panel and its score, 2 hides the panel) and
its message slot (displayText.json, at the end of this header).

Every widget signals what it does through the int parameter "state" (round buttons also through the
trigger "click"). A widget starts "hidden" (its code hides its meshes when it wakes); going in grows it
from nothing, going out shrinks it to nothing and hides its meshes at the end, and a press dips it a
little. Each clip shows the meshes at its start (ShowMeshes 1), so a widget is drawn while any clip of
it plays. The widgets' callbacks are events at fixed times of the clips:

- menu buttons: press FirePressedEvents at 0.1 s; go-out FireOutEvents at its end;
- back buttons: as menu buttons, and ReleasedEvents at 0.05 s of the press; the go-in makes the
  button the back-key listener at its end (SetEscapeKeyListener), the press and the go-out cancel it at
  their start (CancelEscapeKeyListener);
- round buttons: the click (trigger "click") calls FirePressedEvents at its end.

A press that the controller does not answer by sending the button out ends in the go-out clip all the
same ("pressedOut": the go-out clip entered from the press, which a still-pressed "state" does not
re-enter).

A message slot plays one of four clips, chosen by the int parameter "anim" (the message's style):
small points rising a little and fading (1.2 s), big points punching in large and settling (1.6 s),
a plain text sliding in from the right and out to the left (2.0 s), a super text zooming up from
nothing, blinking and holding (2.4 s). Each clip calls AnimationStarted at its start, PlaySound at
0.02 s and AnimationEnded at its end; the trigger "stop" returns the slot to rest (its quad off), or
straight into the next clip when a new message is waiting. Eased spans are smooth keys with a resting
key on each side, so they ease in and out exactly like 3s^2 - 2s^3. Python 3, no modules.

    python3 tools/anim/make_widget_anims.py [OUT_DIR]   (default assets/anim/hud)
"""

import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "anim", "hud")
sys.path.insert(0, os.path.join(ROOT, "tools", "table"))
from hud import DISPLAY_TEXT_POSITION  # noqa: E402  (the scene generator's module)

IN, PRESSED, OUT_STATE = 1, 2, 3  # "state" of menu and back buttons
ROUND_IN, ROUND_OUT = 1, 2  # "state" of round buttons, titles, logos and ball icons


def event(time, function, value=None):
    data = {"time": time, "function": function}
    if value is not None:
        data["int"] = value
    return data


def clip(length, scale_from, scale_to, events=(), hide_at_end=False):
    """Scales the widget's object uniformly from scale_from to scale_to over length seconds."""
    keys = [[0.0, [scale_from] * 3], [length, [scale_to] * 3]]
    calls = [event(0.0, "ShowMeshes", 1)]
    if hide_at_end:
        calls.append(event(length, "ShowMeshes", 0))  # gone before it reports
    calls.extend(events)
    calls.sort(key=lambda e: e["time"])  # stable: equal times keep the order above
    return {"length": length, "curves": [{"property": "scale", "interpolation": "linear", "keys": keys}],
            "events": calls}


def when(value):
    return [{"parameter": "state", "mode": "equals", "value": value}]


def transition(source, target, conditions=None, exit_time=None):
    data = {"from": source, "to": target}
    if conditions:
        data["conditions"] = conditions
    if exit_time is not None:
        data["exitTime"] = exit_time
    return data


def controller(parameters, clips, states, transitions):
    return {
        "_comment": "Written by tools/anim/make_widget_anims.py: change the generator, not this file.",
        "parameters": parameters,
        "clips": clips,
        "states": states,
        "defaultState": "hidden",
        "transitions": transitions,
    }


STATE_PARAMETER = {"name": "state", "type": "int", "default": 0}


def pressable_button(go_in, press, go_out):
    """Menu and back buttons: in (1), pressed (2), out (3)."""
    states = [{"name": "hidden"}, {"name": "in", "clip": "goIn"}, {"name": "pressed", "clip": "press"},
              {"name": "out", "clip": "goOut"}, {"name": "pressedOut", "clip": "goOut"}]
    transitions = [
        transition("*", "in", when(IN)),
        transition("*", "out", when(OUT_STATE)),
        transition("hidden", "pressed", when(PRESSED)),
        transition("in", "pressed", when(PRESSED)),
        transition("out", "pressed", when(PRESSED)),
        transition("pressed", "pressedOut", exit_time=1.0),
    ]
    return controller([STATE_PARAMETER], {"goIn": go_in, "press": press, "goOut": go_out}, states, transitions)


def menu_button():
    return pressable_button(clip(0.2, 0.0, 1.0), clip(0.15, 1.0, 0.85, [event(0.1, "FirePressedEvents")]),
                            clip(0.2, 1.0, 0.0, [event(0.2, "FireOutEvents")], hide_at_end=True))


def back_button():
    return pressable_button(
        clip(0.2, 0.0, 1.0, [event(0.2, "SetEscapeKeyListener")]),
        clip(0.15, 1.0, 0.8, [event(0.0, "CancelEscapeKeyListener"), event(0.05, "ReleasedEvents"),
                              event(0.1, "FirePressedEvents")]),
        clip(0.2, 1.0, 0.0, [event(0.0, "CancelEscapeKeyListener"), event(0.2, "FireOutEvents")],
             hide_at_end=True))


def round_button():
    """In (1), out (2), and the trigger "click" from any state. The click holds the in pose when it
    ends, so only a hidden or gone button goes in again; a click always plays to its end before the
    button may go out, because input waits for its report."""
    clips = {"goIn": clip(0.2, 0.0, 1.0), "goOut": clip(0.2, 1.0, 0.0, hide_at_end=True),
             "click": clip(0.12, 0.8, 1.0, [event(0.12, "FirePressedEvents")])}
    states = [{"name": "hidden"}, {"name": "in", "clip": "goIn"}, {"name": "out", "clip": "goOut"},
              {"name": "click", "clip": "click"}]
    transitions = [
        {"from": "*", "to": "click", "toSelf": True, "conditions": [{"parameter": "click"}]},
        transition("hidden", "in", when(ROUND_IN)),
        transition("out", "in", when(ROUND_IN)),
        transition("hidden", "out", when(ROUND_OUT)),
        transition("in", "out", when(ROUND_OUT)),
        transition("click", "out", when(ROUND_OUT), exit_time=1.0),
    ]
    parameters = [STATE_PARAMETER, {"name": "click", "type": "trigger"}]
    return controller(parameters, clips, states, transitions)


def in_and_out(in_length, out_length):
    """Titles, logos and ball icons: in (1), out (2)."""
    clips = {"goIn": clip(in_length, 0.0, 1.0), "goOut": clip(out_length, 1.0, 0.0, hide_at_end=True)}
    states = [{"name": "hidden"}, {"name": "in", "clip": "goIn"}, {"name": "out", "clip": "goOut"}]
    transitions = [transition("*", "in", when(ROUND_IN)), transition("*", "out", when(ROUND_OUT))]
    return controller([STATE_PARAMETER], clips, states, transitions)


SOUND_POINT = 0.02  # s into every message clip
PAD = 0.1  # s of resting key before the first and after the last eased span


def eased(spans, length):
    """Smooth keys through (time, value) spans, held flat at both ends by a resting key outside the
    clip, so that every span between keys of different values eases in and out."""
    keys = [(spans[0][0] - PAD, spans[0][1])] + list(spans) + [(length + PAD, spans[-1][1])]
    return [[round(t, 6), v] for t, v in keys]


def message_clip(length, position=None, scale=None, alpha=None):
    """Keys of the eased spans: position [(t, dx, dy)] from the rest position, scale [(t, s)] of x
    and y, alpha [(t, a)]; a curve left out holds the rest value."""
    rest = DISPLAY_TEXT_POSITION
    position = position or [(0.0, 0.0, 0.0)]
    scale = scale or [(0.0, 1.0)]
    alpha = alpha or [(0.0, 1.0)]

    def at(offset):
        return [round(rest[0] + offset[0], 6), round(rest[1] + offset[1], 6), rest[2]]

    curves = [
        {"property": "MeshRenderer.enabled", "interpolation": "step", "keys": [[0.0, 1]]},
        {"property": "position", "interpolation": "smooth",
         "keys": eased([(t, at((dx, dy))) for t, dx, dy in position], length)},
        {"property": "scale", "interpolation": "smooth",
         "keys": eased([(t, [v, v, 1.0]) for t, v in scale], length)},
        {"property": "material._Color", "interpolation": "smooth",
         "keys": eased([(t, [1.0, 1.0, 1.0, a]) for t, a in alpha], length)},
    ]
    events = [{"time": 0.0, "function": "AnimationStarted"}, {"time": SOUND_POINT, "function": "PlaySound"},
              {"time": length, "function": "AnimationEnded"}]
    return {"length": length, "curves": curves, "events": events}


def blinking_alpha(length):
    """Full, then four quick dips to a quarter (0.07 s from 0.4, 0.6, 0.8 and 1.0 s), then the fade
    over the last 0.3 s; a dip is a step, made of two keys 0.1 ms apart."""
    edge = 0.0001
    keys = [(0.0, 1.0)]
    for start in (0.4, 0.6, 0.8, 1.0):
        keys += [(start, 1.0), (start + edge, 0.25), (start + 0.07 - edge, 0.25), (start + 0.07, 1.0)]
    keys += [(length - 0.3, 1.0), (length, 0.0)]
    return keys


def display_text():
    """The message slot of the score display: its four styles, by the value of "anim"."""
    small, big, simple, super_ = 1.2, 1.6, 2.0, 2.4
    clips = {
        "rest": {"length": 0.0, "curves": [
            {"property": "MeshRenderer.enabled", "interpolation": "step", "keys": [[0.0, 0]]},
            {"property": "position", "keys": [[0.0, list(DISPLAY_TEXT_POSITION)]]},
            {"property": "scale", "keys": [[0.0, [1.0, 1.0, 1.0]]]}]},
        "smallScore": message_clip(small, position=[(0.0, 0.0, -0.08), (small, 0.0, 0.08)],
                                   scale=[(0.0, 0.7)],
                                   alpha=[(0.0, 0.0), (0.1, 1.0), (small - 0.3, 1.0), (small, 0.0)]),
        "bigScore": message_clip(big, scale=[(0.0, 1.6), (0.25, 1.0)],
                                 alpha=[(0.0, 1.0), (big - 0.3, 1.0), (big, 0.0)]),
        "simpleText": message_clip(simple, position=[(0.0, 2.6, 0.0), (0.3, 0.0, 0.0), (simple - 0.3, 0.0, 0.0),
                                                     (simple, -2.6, 0.0)]),
        "superText": message_clip(super_, scale=[(0.0, 0.0), (0.35, 1.15), (0.55, 1.0)],
                                  alpha=blinking_alpha(super_)),
    }
    styles = ["smallScore", "bigScore", "simpleText", "superText"]
    states = [{"name": "rest", "clip": "rest"}] + [{"name": name, "clip": name} for name in styles]
    transitions = []
    for anim, name in enumerate(styles):  # a new message while one plays: straight into its clip
        transitions.append({"from": "*", "to": name, "toSelf": True,
                            "conditions": [{"parameter": "stop"},
                                           {"parameter": "anim", "mode": "equals", "value": anim}]})
    transitions.append({"from": "*", "to": "rest", "conditions": [{"parameter": "stop"}]})
    for anim, name in enumerate(styles):
        transitions.append(transition("rest", name, [{"parameter": "anim", "mode": "equals", "value": anim}]))
    parameters = [{"name": "anim", "type": "int", "default": -1}, {"name": "stop", "type": "trigger"}]
    data = controller(parameters, clips, states, transitions)
    data["defaultState"] = "rest"
    return data


def display_panel():
    """The score display's panel: in (1) shows it and its score digits, out (2) hides the panel."""
    def shown(path, value):
        return {"path": path, "property": "MeshRenderer.enabled", "interpolation": "step", "keys": [[0.0, value]]}
    clips = {"goIn": {"length": 0.0, "curves": [shown("", 1), shown("scoreCounter", 1)]},
             "goOut": {"length": 0.0, "curves": [shown("", 0)]}}
    states = [{"name": "hidden"}, {"name": "in", "clip": "goIn"}, {"name": "out", "clip": "goOut"}]
    transitions = [transition("*", "in", when(ROUND_IN)), transition("*", "out", when(ROUND_OUT))]
    return controller([STATE_PARAMETER], clips, states, transitions)


CONTROLLERS = {
    "menuButton.json": menu_button,
    "backButton.json": back_button,
    "roundButton.json": round_button,
    "menuTitle.json": lambda: in_and_out(0.25, 0.2),
    "menuLogo.json": lambda: in_and_out(0.4, 0.3),
    "ballIcon.json": lambda: in_and_out(0.2, 0.2),
    "display.json": display_panel,
    "displayText.json": display_text,
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else OUT
    os.makedirs(folder, exist_ok=True)
    for name, make in CONTROLLERS.items():
        path = os.path.join(folder, name)
        with open(path, "w") as out:
            out.write(json.dumps(make(), indent=1) + "\n")
        print(path)


if __name__ == "__main__":
    main()
