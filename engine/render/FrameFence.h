#pragma once
// Keeps the renderer at most a few frames behind the main thread. Without it nothing waits for a
// software renderer: the main thread queues frame after frame of GL work (memory grows, input lags,
// and frame times measure only the queueing). The frame runner calls EndFrame after each present, so
// the frame's time includes the wait.

namespace engine {

class FrameFence {
public:
    /// Most frames whose rendering may still be unfinished after EndFrame (1: none, the frame waits
    /// for its own rendering).
    static constexpr int FRAMES_IN_FLIGHT = 2;

    /// Marks the end of this frame's GL work and waits until no more than framesInFlight - 1 earlier
    /// frames are still being rendered; does nothing without a GL context.
    static void EndFrame(int framesInFlight = FRAMES_IN_FLIGHT);
    /// Waits for every frame handed in so far (before reading pixels or timing a finished frame).
    static void WaitAll();
    /// Frames handed in whose rendering has not been waited for.
    static int Pending();
};

}  // namespace engine
