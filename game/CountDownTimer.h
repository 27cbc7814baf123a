#pragma once
// A countdown in seconds, ticked once per frame by its owner (the controller's timers, the rules'
// multiplier windows). Once expired it keeps reporting expiry on every later tick until set again.

class CountDownTimer {
public:
    /// Remaining time, seconds; 0 after construction. Callers may assign it directly.
    float time = 0.0f;

    /// time = t (seconds).
    void SetTime(float t) { time = t; }
    /// Subtracts this frame's time; true when the time is used up, now or earlier.
    bool Tick();
    /// Subtracts deltaTime (seconds); true when the time is used up, now or earlier.
    bool Tick(float deltaTime);
    /// True when no time is left.
    bool TimeReached() const;
    /// True while time is left.
    bool IsMoreTime() const;
};
