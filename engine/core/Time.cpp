/*
 * Keeps the shared frame clock; a negative or NaN duration counts as zero seconds but still as a
 * frame.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float frameSeconds) {
    deltaTime = frameSeconds > 0.0f ? frameSeconds : 0.0f;
    ++frameCount;
    timeSinceStart += deltaTime;
}

void Time::Reset() {
    deltaTime = 0.0f;
    frameCount = 0;
    timeSinceStart = 0.0;
    targetFrameRate = 30;
}

}  // namespace engine
