#pragma once
// The frame runner. The platform calls RunFrame() once per frame (the desktop loop in Run() just calls
// it repeatedly; a browser build hands it to its main loop). Each frame: poll events into Input, take
// the frame time, advance the clock and the audio sources, call the game's frame callback once, run the
// fixed physics steps (the game's physics callback, then the world's step, each 1/480 s), render the
// cameras, present, and wait until the renderer is at most one frame behind (FrameFence). Nothing else of the
// game is driven by the engine.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/FrameClock.h"
#include "engine/platform/ApplicationOptions.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/Window.h"

namespace engine {

class Application {
public:
    explicit Application(ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Opens the window, the GL context and the audio device (none when headless). False when the
    /// window cannot open; a missing sound device only turns sound off.
    bool Start();
    /// The game's frame step (once per frame).
    void SetFrameCallback(std::function<void()> callback) { frameCallback = std::move(callback); }
    /// The game's physics step (once per fixed step, before the world steps).
    void SetPhysicsCallback(std::function<void()> callback) { physicsCallback = std::move(callback); }
    /// The physics world's step, given the step in seconds.
    void SetPhysicsStep(std::function<void(float)> step) { physicsStep = std::move(step); }
    /// Feeds Input after the platform's events and before the frame's view is made (replays, bots).
    void SetInputCallback(std::function<void()> callback) { inputCallback = std::move(callback); }
    /// Chooses the frame time from the one the runner would use, s (replays of recorded frames).
    void SetFrameTimeCallback(std::function<float(float)> callback) {
        frameTimeCallback = std::move(callback);
    }
    /// Told when the app gains (true) or loses (false) focus, before that frame's frame step.
    void SetFocusCallback(std::function<void(bool)> callback) { focusCallback = std::move(callback); }

    /// Saves the screen as a PNG at the end of the next rendered frame, before it is presented.
    void RequestScreenshot(std::string path) { screenshotPath = std::move(path); }
    /// Runs one frame; false once the app should end (quit, or a frame or time limit reached).
    bool RunFrame();
    /// Runs frames until the end, pacing real-time runs to Time::TargetFrameRate().
    void Run();
    /// True once the app should end.
    bool Finished() const;
    /// Time per frame so far (including the wait for the renderer).
    const FrameStats& Stats() const { return stats; }
    /// The options it runs with.
    const ApplicationOptions& Options() const { return options; }
    /// The window (none when headless).
    Window* GetWindow() { return window.get(); }

private:
    void PollEvents();
    float NextFrameTime();
    void Pace();

    ApplicationOptions options;
    std::unique_ptr<Window> window;
    FrameClock clock;
    FrameStats stats;
    std::function<void()> frameCallback, physicsCallback, inputCallback;
    std::function<float(float)> frameTimeCallback;
    std::function<void(float)> physicsStep;
    std::function<void(bool)> focusCallback;
    std::chrono::steady_clock::time_point lastFrame, nextDeadline;
    std::string screenshotPath;
    bool started = false;
    bool firstFrame = true;
    long long frames = 0;
};

}  // namespace engine
