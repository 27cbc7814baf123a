#pragma once
// The korvane command line: what to run, how long, on which clock, and what to write at the end.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;                 ///< no window, no rendering, frames as fast as the CPU allows
    std::string dataDirectory;             ///< empty: the platform's default
    std::optional<std::int64_t> frames;    ///< run this many frames, then exit
    std::optional<double> simSeconds;      ///< run this much simulated time, then exit
    std::optional<double> fixedDeltaTime;  ///< frame time, s; headless defaults to 1/60
    std::optional<std::uint32_t> seed;     ///< seed of the game's random generator
    int windowWidth = 720, windowHeight = 1280;  ///< pixels; a phone held upright
    std::string screenshotPath;                  ///< PNG of the last frame
    std::string reportPath;                      ///< JSON summary written at exit
    std::string serverHost;                      ///< highscore server host; empty: the setting's default
    bool play = false;                           ///< start a game as soon as the main menu is reached
    bool autoplay = false;                       ///< the bot plays
    std::string nick;                            ///< --nick: the bot's nickname; empty: its default
    bool startUpScenes = false;                  ///< --boot: open with the splash and loading scenes
    std::string recordPath;                      ///< input recording written at exit
    std::string replayPath;                      ///< input recording to replay

    /// Frame time of a headless run without --fixed-dt, s.
    static constexpr double HEADLESS_DELTA_TIME = 1.0 / 60.0;

    /// Parses argv[1..]; on a bad flag returns nothing and sets error to one line.
    static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
};
