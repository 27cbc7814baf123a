#pragma once
// A table element that freezes while the game is paused or a cut scene plays. The ball, the flippers,
// the plunger and the kickers implement it and register with Game::AddPausable when they start; the
// controller pauses and resumes them all together.

class Pausable {
public:
    virtual ~Pausable() = default;
    /// Remembers the body's velocities and freezes it; does nothing when already paused.
    virtual void Pause() = 0;
    /// Restores the remembered velocities; does nothing when not paused.
    virtual void Resume() = 0;
};
