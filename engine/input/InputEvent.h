#pragma once
// One raw input event as the platform (or a bot) feeds it to Input: what recordings keep and replays
// feed again.

#include <cstdint>

#include "engine/input/Key.h"

namespace engine {

struct InputEvent {
    enum class Kind : std::uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        KeyDown,
        KeyUp,
        Acceleration,
        Focus
    };
    Kind kind = Kind::PointerDown;
    std::int64_t source = 0;  ///< pointers: the pointer's source id
    Key key = Key::Count;     ///< keys
    float x = 0, y = 0;       ///< pointers: pixels, y up; acceleration: g
    float z = 0;              ///< acceleration: g
    float deltaTime = 0;      ///< acceleration: seconds since the previous reading
    bool focused = false;     ///< focus: gained (true) or lost
};

}  // namespace engine
