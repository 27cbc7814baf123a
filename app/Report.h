#pragma once
// The JSON summary korvane writes at exit (--report): where the game ended and what the run cost.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Report {
    std::string state;  ///< name of the controller's state constant, e.g. "STATE_MAIN_MENU"
    std::int64_t score = 0;
    int balls = 0;
    std::int64_t frames = 0;
    double simulatedSeconds = 0.0;
    std::int64_t physicsSteps = 0;
    // Frame times run from the start of a frame's work until the renderer has at most one frame left
    // to finish (windowed runs wait for it), so they measure frames, not how fast GL work is queued.
    double frameCpuMeanMs = 0.0;  ///< mean time of a frame, ms
    double frameCpuP99Ms = 0.0;   ///< 99th percentile time of a frame, ms
    double frameMedianMs = 0.0;   ///< median time of a frame, ms
    double peakMemoryMb = 0.0;    ///< largest resident size the process reached, MiB
    int qualityLevel = 0;         ///< graphics quality level the run ended with
    /// A HUD widget shown in the last frame: its scene path and its text as shown (markup removed).
    struct HudWidget {
        std::string object;
        std::string text;
    };
    std::vector<HudWidget> hud;  ///< from the top of the screen down
    int gamesStarted = 0;
    int gamesOver = 0;
    int ballsDrained = 0;
    std::map<std::string, std::int64_t> hits;  ///< "sensor:HOLE", "bumper:3", "flipper:left" ...
    double maxBallSpeed = 0.0;                 ///< units/s
    int ballEscapes = 0;                       ///< balls found outside the table and served again
    double longestStillSeconds = 0.0;          ///< away from the plunger, cradles and parking
    // What the table rules did.
    std::map<std::string, std::int64_t> cutScenes;  ///< shots played, by the state's name
    std::map<std::string, std::int64_t> features;   ///< rule features reached ("mode:drift" ...)
    std::int64_t bestScore = 0;                     ///< highest score of any game of the run
    // What the main camera did.
    std::string cameraState;               ///< name of its state constant in the last frame
    double cameraTravel = 0.0;             ///< distance it moved over the run, scene units
    std::int64_t ballOutOfViewFrames = 0;  ///< frames of play with the ball's centre outside its view
    /// Plays started during the run, by speaker name (engine::AudioSource::PlayCounts).
    std::map<std::string, int> sounds;

    /// The report as JSON text, as Write stores it.
    std::string ToJson() const;
    /// Writes the report; false with error set when the file cannot be written.
    bool Write(const std::string& path, std::string& error) const;
};
