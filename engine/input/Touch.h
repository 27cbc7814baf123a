#pragma once
// One finger on the screen in the current frame, as Input reports it to the game.

namespace engine {

/// How a finger changed since the previous frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;                      ///< small id, the same for the finger's whole life; reused later
    TouchPhase phase = TouchPhase::Began;  ///< change since the previous frame
    float x = 0;                           ///< pixels from the screen's left edge
    float y = 0;                           ///< pixels from the screen's bottom edge (y up)
    bool fromKey = false;                  ///< a key's or gamepad button's touch on a half, no pointer
};

}  // namespace engine
