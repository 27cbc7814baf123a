#pragma once
// Play without the menus, for people, tests and benchmarks: starts a game as soon as the main menu is
// reached and cancels the game-over nickname dialog (--play), lets the bot play (--autoplay), records
// every input event with its frame (--record) and replays a recording on its own frame times to the
// same end (--replay). A recorded or replayed run keeps the highscore connection offline, so the
// highscore screens fail at once on both. The app makes one, opens it before the table starts (a
// replay sets the seed, the run's length and its first screen size), attaches it to the started loop
// and finishes it at the end of the run.

#include <memory>
#include <string>

#include "engine/input/InputRecording.h"

class AutoPlayer;
class MenuPilot;
class Game;
class GameLoop;

class PlayDriver {
public:
    struct Settings {
        bool play = false;
        bool autoplay = false;
        std::string recordPath;
        std::string replayPath;
        /// The nickname the bot keeps its scores under (--nick); recorded when it is one word.
        std::string nick = "KorvaneBot";
    };

    PlayDriver();
    ~PlayDriver();

    /// Reads the replay, if any, and takes over its settings (seed, play, autoplay). False with a
    /// one-line error when the recording cannot be read.
    bool Open(const Settings& settings, std::string& error);
    /// Frames in the replay (0 without one).
    std::int64_t ReplayFrames() const;
    /// The screen size of the replay's first frame, pixels; false without a replay.
    bool ReplayScreen(int& width, int& height) const;
    /// Hooks into the started loop's input, frame times and frames.
    void Attach(GameLoop& loop);
    /// Writes the recording, if one is made. False with a one-line error when it cannot be written.
    bool Finish(std::string& error);

private:
    void BeforeInput(GameLoop& loop);
    void AfterFrame(GameLoop& loop);

    Settings settings;
    engine::InputRecording replay, recording;
    std::size_t replayFrame = 0;
    std::unique_ptr<AutoPlayer> bot;
    std::unique_ptr<MenuPilot> pilot;       ///< goes through the menus by touches (--play, --autoplay)
    engine::InputRecording::Frame pending;  // events fed for the frame being made
};
