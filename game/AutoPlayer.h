#pragma once
// A bot that plays the table. It sees only what a player sees (the ball's position and velocity, the
// lamps and the car's gauges) and acts only through the player's input: a touch on each half of the
// screen and the nudge key. It catches a slow ball on any of the five flippers by raising it early
// (a cradle), holds it until it rests, lets it roll and flips after a delay that sets where the ball
// is struck; a ball rolling out over a raised lower flipper's tip is struck from there instead. The
// delay comes from the aim table (AutoPlayerAim): of the paths the table knows from that rest, the
// bot takes the one worth most for what the lamps and gauges ask for now (the RPM letters still dark,
// the ramp whose CHANGE GEAR lamp is lit, the U-turn when the drift or multiplier lamp is lit, an
// extra-ball lamp's shot, the NITROS targets once in gear) and that keeps the ball off the drain. It
// picks plunger pulls the same way (and lets an early ball drain for a free launch while launches
// still gain something), taps a flipper to move a lit RPM or DRIFT letter away from the lane the ball
// is about to roll through (foreseen from the ball's flight, else from the shot's path) and holds back
// a press that would shift a lit letter into it, catches a ball falling back from the lanes on the
// upper right flippers for the next shot, flips at fast balls and nudges a ball that stands still.
// Its choices draw on the game's one random generator, so a seeded run is reproducible. The play
// driver calls Act once per frame, before the frame's input is read; a silent bot (replays) draws and
// decides the same but feeds nothing.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/math/Types.h"
#include "game/AutoPlayerAim.h"

class Game;
class Hand;
class TableSwitchGroup;

class AutoPlayer {
public:
    /// Pointer sources of the bot's two fingers (far from real fingers and the mouse).
    static constexpr std::int64_t LEFT_FINGER = 0x7B07'0001, RIGHT_FINGER = 0x7B07'0002;

    explicit AutoPlayer(bool feedsNothing = false);

    /// Decides and feeds this frame's input; now is the run's time in seconds.
    void Act(Game& game, double now, int screenWidth, int screenHeight);

    /// The aim table the bot plays by.
    const AimTable& Aim() const { return aim; }
    /// Worth of a path for the table as the game shows it now (lamps, gauges, modes).
    /// With follow, a path that ends back on the plunger or at the lower flippers is worth a share of
    /// the best shot from there.
    double Worth(const Game& game, const AimPath& path, bool follow = true) const;
    double LaunchWorth(const Game& game) const;
    double LowerWorth(const Game& game) const;

private:
    struct Finger {
        bool down = false;
        double releaseAt = 0.0;  // s
        double readyAt = 0.0;    // s: no new press before
    };

    float Uniform(Game& game, float lo, float hi);
    void Press(int finger, float y);
    void Release(int finger);
    bool BallComingTo(const Game& game, const Hand& hand, float lookAhead) const;
    bool BallOnHub(const Game& game, const Hand& hand) const;
    bool RollsOffTip(const Game& game, const Hand& hand) const;
    engine::Vector3 BallOnTable(const Game& game) const;
    void Plunger(Game& game, double now, float y);
    bool LetsDrain(const Game& game);
    void Flippers(Game& game, double now, float y);
    bool FollowsPlan(const Game& game) const;
    void StartPlan();
    /// The lane a ball is about to roll through: its row (none when no lane is ahead), index, seconds.
    struct LanePass {
        TableSwitchGroup* row = nullptr;
        int lane = -1;
        float in = 0.0f;
    };
    LanePass NextLane(const Game& game) const;
    bool PressSpoilsLane(const Game& game, int finger) const;
    void ChangeLanes(Game& game, double now, float y);
    void Nudge(Game& game, double now);
    /// The index of the best of paths for the game now (less for each of its uses so far), drawn at
    /// random among those near the best; -1 when paths is empty. Counts the use.
    int Best(Game& game, const std::vector<AimPath>& paths, std::vector<int>& uses);

    /// The cradle: one flipper holds the ball, lets it roll and flips after the chosen delay.
    enum class Stage { NONE, HOLDING, ROLLING, FLIPPING };
    struct Cradle {
        Stage stage = Stage::NONE;
        int hand = 0;         // index into hands
        int frames = 0;       // frames in this stage
        int stillFrames = 0;  // frames the ball has rested so far
        int delay = 0;        // frames from the release to the flip
        int flip = 0;         // frames the flip is held
        int taps = 0;         // lane taps of the other finger still to make before the flip
    };
    void Cradling(Game& game, double now, float y);
    void StartShot(Game& game, const AimCradle* known);

    /// The path the last shot or launch should take, and frames since its flip or release.
    AimPath plan;
    int planFrames = 0;
    int planQuiet = 0;  // frames after the plan's start in which the flippers keep still
    bool planned = false;

    AimTable aim;
    std::int64_t frames = 0;                  // Act calls so far
    mutable std::int64_t launchWorthAt = -1;  // the frame launchWorth was weighed in
    mutable double launchWorth = 0.0;
    mutable std::int64_t lowerWorthAt = -1;  // likewise for the lower flippers' best cradled shot
    mutable double lowerWorth = 0.0;
    bool silent = false;
    float width = 0.0f;
    std::array<Finger, 2> fingers;  // left, right
    std::array<Hand*, 5> hands{};   // lower left, lower right, upper left, upper right, RPM flipper
    Cradle cradle;
    std::array<double, 5> catchAfter{};        // s: no catch on hands[i] before
    std::array<int, 5> lostCatches{};          // catches in a row on hands[i] the ball got away from
    std::array<std::vector<int>, 6> shotUses;  // this ball's uses of each path: per hand, then launches
    int liveFrames = 0;                        // frames of play since the ball left the shooter lane
    int drainCheckedAt = 0;                    // liveFrames when the free drain was last weighed
    bool drainWorthIt = false;                 // what it came to
    int progressAtLaunch = -1;                 // the collected letters and gauges at the last launch
    int fruitlessLaunches = 0;                 // launches in a row after which they had not moved
    int plungerStill = 0;                      // frames the ball has rested on the plunger
    int pullFrames = 0, pullLength = 0;        // the plunger pull under way
    int tapFrames = 0;                         // frames left of a lane tap (pressed on the first)
    int tapFinger = -1;
    bool nudgeHeld = false;
    mutable std::map<const Hand*, float> flipperLengths;  // units
    engine::Vector3 stillAnchor{0.0f};
    double stillSince = 0.0;
};
