#pragma once
// Turns rendered frames into fixed physics steps: it accumulates each frame's time and says how many
// whole steps to run now. A long stall (debugger, backgrounded app) runs at most maxStepsPerFrame
// steps and drops the rest, so the simulation never falls into a spiral of ever longer frames.

#include <cstdint>

#include "engine/core/Time.h"

namespace engine {

class FrameClock {
public:
    /// stepSeconds: fixed step (1/480 s); maxStepsPerFrame: cap per frame (60 steps = 0.125 s).
    explicit FrameClock(double stepSeconds = 1.0 / 480.0, int maxStepsPerFrame = 60);

    /// Adds a frame of frameSeconds and returns the number of fixed steps to run for it (0..cap).
    int Advance(double frameSeconds);
    /// Time left over towards the next step, as a fraction of a step in [0, 1) (for interpolation).
    double Alpha() const { return accumulator / step; }
    /// Steps handed out since construction.
    std::int64_t TotalSteps() const { return totalSteps; }
    /// Steps thrown away by the cap.
    std::int64_t DroppedSteps() const { return droppedSteps; }
    double StepSeconds() const { return step; }

private:
    double step;
    int maxSteps;
    double accumulator = 0.0;
    std::int64_t totalSteps = 0;
    std::int64_t droppedSteps = 0;
};

}  // namespace engine
