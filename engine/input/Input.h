#pragma once
// The input of one frame: touches with finger ids and phases, queued accelerometer readings, the back
// key and focus changes. The platform (or a test) feeds raw events at any time; the frame runner calls
// BeginFrame() once per frame, which turns them into the frame's view that the game reads.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input/AccelerationEvent.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
public:
    /// Strength of a key or gamepad nudge, in g: the strongest shake the game answers in full.
    static constexpr float NUDGE_ACCELERATION = 7.5f;
    /// The pointer source of the mouse (touch screens use their own finger ids).
    static constexpr std::int64_t MOUSE_SOURCE = -1;

    // The frame's view, valid until the next BeginFrame().
    /// Live and just-ended touches, in the order their fingers went down.
    static const std::vector<Touch>& Touches();
    /// Number of touches this frame.
    static int TouchCount() { return static_cast<int>(Touches().size()); }
    /// Touch i of this frame.
    static const Touch& GetTouch(int i) { return Touches()[static_cast<std::size_t>(i)]; }
    /// Accelerometer readings since the previous frame, oldest first.
    static const std::vector<AccelerationEvent>& AccelerationEvents();
    /// True in the frame in which the back key (Escape, gamepad B/Back, phone back) went down.
    static bool BackKeyDown();
    /// True while the key is held.
    static bool GetKey(Key key);
    /// True in the frame in which the key went down.
    static bool GetKeyDown(Key key);
    /// Focus changes since the previous frame (true = gained), oldest first.
    static const std::vector<bool>& FocusChanges();
    /// Whether the app has focus.
    static bool HasFocus();

    // Feeding (the platform's event translation and tests); positions in pixels, y up.
    /// A pointer (finger or mouse) touched down.
    static void PointerDown(std::int64_t source, float x, float y);
    /// A held pointer moved.
    static void PointerMove(std::int64_t source, float x, float y);
    /// A pointer was lifted.
    static void PointerUp(std::int64_t source);
    /// A pointer was taken away by the system (its touch ends as canceled).
    static void PointerCancel(std::int64_t source);
    /// A key or gamepad button went down; mapped keys act as touches or nudges.
    static void KeyDown(Key key);
    /// A key or gamepad button went up.
    static void KeyUp(Key key);
    /// Queues an accelerometer reading (in g; deltaTime in seconds).
    static void QueueAcceleration(float x, float y, float z, float deltaTime);
    /// The app gained (true) or lost (false) focus.
    static void FocusChanged(bool focused);

    /// Feeds one recorded event through the call above that it stands for.
    static void Feed(const InputEvent& event);
    /// Hears every event fed through the calls above (not the ones they make themselves), e.g. to
    /// record them; none to stop.
    static void SetObserver(std::function<void(const InputEvent&)> observer);

    /// Makes this frame's view from the events fed since the last call; screen size in pixels places
    /// the key touches (left half at x = width/4, right half at 3*width/4, both at height/2).
    static void BeginFrame(int screenWidth, int screenHeight);
    /// Forgets every pointer, key and queued event.
    static void Reset();
};

}  // namespace engine
