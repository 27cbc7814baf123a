"""Writes the animator controllers of the menu widgets under assets/anim/hud/, one per widget class:
menuButton.json, backButton.json, roundButton.json, menuTitle.json, menuLogo.json, ballIcon.json.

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
re-enter). Python 3, no modules.

    python3 tools/anim/make_widget_anims.py [OUT_DIR]   (default assets/anim/hud)
"""

import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "anim", "hud")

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


CONTROLLERS = {
    "menuButton.json": menu_button,
    "backButton.json": back_button,
    "roundButton.json": round_button,
    "menuTitle.json": lambda: in_and_out(0.25, 0.2),
    "menuLogo.json": lambda: in_and_out(0.4, 0.3),
    "ballIcon.json": lambda: in_and_out(0.2, 0.2),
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
