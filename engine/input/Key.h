#pragma once
// The keys and gamepad buttons the game's controls are mapped from.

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
    Count
};

}  // namespace engine
