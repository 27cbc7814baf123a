#pragma once
// The game's clock: the current frame's duration, the frame count, the target frame rate and the
// fixed physics step. The app's frame runner advances it once per rendered frame; game code only reads.

#include <cstdint>

namespace engine {

class Time {
public:
    /// Duration of one physics step: 1/480 s (the rate at which nothing tunnels).
    static constexpr float FIXED_DELTA_TIME = 1.0f / 480.0f;

    /// Duration of the current frame in seconds (what per-frame code multiplies by).
    static float DeltaTime() { return deltaTime; }
    /// Frames begun since start (0 before the first frame).
    static std::int64_t FrameCount() { return frameCount; }
    /// Seconds of game time since start: the sum of every frame's DeltaTime.
    static double TimeSinceStart() { return timeSinceStart; }
    /// The fixed physics step in seconds (FIXED_DELTA_TIME).
    static float FixedDeltaTime() { return FIXED_DELTA_TIME; }

    /// Frames per second the app aims for (30 by default; 0 or less means as fast as possible).
    static int TargetFrameRate() { return targetFrameRate; }
    static void SetTargetFrameRate(int framesPerSecond) { targetFrameRate = framesPerSecond; }

    /// Called by the frame runner at the start of every frame with that frame's duration in seconds.
    static void BeginFrame(float frameSeconds);
    /// Back to the start-up state (tests).
    static void Reset();

private:
    static inline float deltaTime = 0.0f;
    static inline std::int64_t frameCount = 0;
    static inline double timeSinceStart = 0.0;
    static inline int targetFrameRate = 30;
};

}  // namespace engine
