#include "engine/core/FrameClock.h"

#include <cmath>

namespace engine {

FrameClock::FrameClock(double stepSeconds, int maxStepsPerFrame)
    : step(stepSeconds > 0.0 ? stepSeconds : Time::FIXED_DELTA_TIME),
      maxSteps(maxStepsPerFrame > 0 ? maxStepsPerFrame : 1) {}

int FrameClock::Advance(double frameSeconds) {
    if (!(frameSeconds > 0.0)) {
        return 0;
    }
    accumulator += frameSeconds;
    // A hair of tolerance (a float-rounded step is 1e-7 off) so that frames of exactly k steps
    // (1/30 s = 16 steps) are not split 15 + 17.
    double whole = std::floor(accumulator / step + 1e-5);
    accumulator -= whole * step;
    if (accumulator < 0.0) {
        accumulator = 0.0;
    }
    if (whole > maxSteps) {
        droppedSteps += static_cast<std::int64_t>(whole) - maxSteps;
        whole = maxSteps;
        accumulator = 0.0;
    }
    totalSteps += static_cast<std::int64_t>(whole);
    return static_cast<int>(whole);
}

}  // namespace engine
