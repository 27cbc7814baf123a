#pragma once
// Goes through the menus as a player does, for --play and --autoplay: touches on the widgets through
// the HUD's touch routing (a finger down on the widget's centre, lifted in the next frame) and typing
// into the nickname dialog. From the main menu it starts a game (answering the privacy-policy consent
// and the saved-game warning with yes); with the whole life of a game (--autoplay) it also keeps each
// finished game's score under its nickname, waits for the world highscore flow and returns to the
// main menu; a run that only starts games (--play) leaves the dialog with Escape. The play driver
// calls Act once per frame, before the frame's input is read; a silent pilot (replays, whose touches
// come from the file) decides the same and feeds only its typing, which recordings do not hold.

#include <cstdint>
#include <string>

class Game;
class HudComponent;

class MenuPilot {
public:
    /// Pointer source of the pilot's finger (far from real fingers, the mouse and the bot's fingers).
    static constexpr std::int64_t FINGER = 0x7B07'0003;
    /// Seconds between two taps, so each press animation and the next screen have come in.
    static constexpr double TAP_INTERVAL = 0.6;
    /// Seconds the pilot reads a screen that shows a result (the nickname dialog, the highscores)
    /// before it answers, as a player would.
    static constexpr double READ_TIME = 2.0;

    /// wholeGame: after a game, keep the score under nick and go through the highscore screen.
    MenuPilot(bool wholeGame, std::string nick, bool feedsNothing = false);

    /// Decides and feeds this frame's touches; now is the run's time in seconds.
    void Act(Game& game, double now);

private:
    /// The widget to tap in this state, or none.
    HudComponent* Next(Game& game) const;
    void Tap(HudComponent& widget, double now);

    bool wholeGame;
    std::string nick;
    bool silent;
    bool fingerDown = false;
    double readyAt = 0.0;        ///< s: no new tap before
    bool typed = false;          ///< the nickname went into the open dialog
    std::uint8_t lastState = 0;  ///< the controller's state in the last frame
};
