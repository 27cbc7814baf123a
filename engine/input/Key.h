#pragma once
// The keys and gamepad buttons the game's controls are mapped from. In play the halves, nudges and the
// back key act; while a menu or dialog is shown the arrows and D-pad move the HUD's focus and Space,
// Return and gamepad A press the focused button.

namespace engine {

enum class Key {
    LeftShift,   ///< left half of the screen
    Z,           ///< left half
    RightShift,  ///< right half (flippers, plunger)
    Slash,       ///< right half
    Space,       ///< right half
    Return,      ///< right half
    N,           ///< a nudge (strong acceleration)
    Escape,      ///< the back key
    PadLeft,     ///< gamepad left shoulder or trigger: left half
    PadRight,    ///< gamepad right shoulder or trigger: right half
    PadNudge,    ///< gamepad A: a nudge
    PadBack,     ///< gamepad B or Back: the back key
    DeviceBack,  ///< the phone's back key
    Up,          ///< arrow up: menu focus
    Down,        ///< arrow down: menu focus
    Left,        ///< arrow left: menu focus
    Right,       ///< arrow right: menu focus
    DpadUp,      ///< gamepad D-pad or left stick up: menu focus
    DpadDown,    ///< gamepad D-pad or left stick down
    DpadLeft,    ///< gamepad D-pad or left stick left
    DpadRight,   ///< gamepad D-pad or left stick right
    Count
};

}  // namespace engine
