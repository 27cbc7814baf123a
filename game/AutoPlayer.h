#pragma once
// A bot that plays the table. It sees only what a player sees (the ball's position and velocity, and
// whether it waits on the plunger) and acts only through the player's input: a touch on each half of
// the screen and the nudge key. It flips when the ball will soon be over a flipper, pulls the plunger
// for varied times and learns which pull sends the ball through the RPM lanes, nudges when the ball
// stands still too long, and, as a player does, taps a flipper to move the lit RPM or DRIFT letters
// away from the lane the rising ball is heading for. It aims the two lower flippers: it catches the ball
// on a raised flipper (a cradle), lets it roll down once it rests and flips after a delay that sets
// where along the flipper the ball is struck, choosing per shot a target (the RPM lanes or a ramp
// entry) and the delay that has reached it most often, judged by where its own shots went (the
// ball seen inside a target's zone). Its choices draw on
// the game's one random generator, so a seeded run is reproducible. The play driver calls Act once per frame,
// before the frame's input is read; a silent bot (replays) draws and decides the same but feeds nothing.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/math/Types.h"

namespace engine {
class Transform;
}

class Game;
class Hand;

class AutoPlayer {
public:
    /// Pointer sources of the bot's two fingers (far from real fingers and the mouse).
    static constexpr std::int64_t LEFT_FINGER = 0x7B07'0001, RIGHT_FINGER = 0x7B07'0002;

    explicit AutoPlayer(bool feedsNothing = false) : silent(feedsNothing) {}

    /// Decides and feeds this frame's input; now is the run's time in seconds.
    void Act(Game& game, double now, int screenWidth, int screenHeight);

private:
    struct Finger {
        bool down = false;
        double releaseAt = 0.0;  // s
        double readyAt = 0.0;    // s: no new press before
    };

    float Uniform(Game& game, float lo, float hi);
    void Press(Finger& finger, std::int64_t source, float x, float y);
    void Release(Finger& finger, std::int64_t source);
    bool BallComingTo(const Game& game, const Hand& hand, float lookAhead) const;
    bool BallOnHub(const Game& game, const Hand& hand) const;
    void Plunger(Game& game, double now, float x, float y);
    void Flippers(Game& game, double now, float width, float y);
    void ChangeLanes(Game& game, double now, float width, float y);
    void Nudge(Game& game, double now);

    /// Plunger pulls tried so far, by length, and how many sent the ball through an RPM lane.
    static constexpr int PULLS = 8;
    std::array<int, PULLS> pullTries{}, pullLanes{};
    int lastPull = -1;        // the pull whose outcome is being watched, or -1
    double lastPullAt = 0.0;  // s, when it was released
    int ChoosePull(Game& game);
    void WatchLaunch(const Game& game, double now);

    /// Aimed shots from a cradle: targets, the delays tried and what each reached.
    static constexpr int TARGETS = 6;  // RPM lanes, ramp 1 ... ramp 5 entries
    static constexpr int DELAYS = 8;
    struct Zone {
        int target;
        const engine::Transform* where;
        engine::Vector3 half;  // units
    };
    std::vector<Zone> zones;
    bool zonesFound = false;
    struct Aim {
        std::array<int, DELAYS> tries{};
        std::array<std::array<int, DELAYS>, TARGETS> hits{};
    };
    std::array<Aim, 2> aims{};  // lower left, lower right flipper
    enum class Cradle { NONE, HOLDING, ROLLING };
    struct CradleState {
        Cradle stage = Cradle::NONE;
        double since = 0.0;    // s, start of the stage
        double restAt = -1.0;  // s, since when the ball rests on the held flipper (< 0: moving)
        double flipAt = 0.0;   // s
        int delay = 0;
    };
    std::array<CradleState, 2> cradles{};
    struct Shot {
        int side = -1;  // -1: no shot watched
        int delay = 0;
        unsigned reached = 0;  // targets already counted, one bit each
        double at = 0.0;       // s
    } shot;
    void FindZones(const Game& game);
    int ZoneOfBall(const Game& game) const;
    int ChooseDelay(Game& game, int side);
    bool Aiming(Game& game, double now, int side, Finger& finger, std::int64_t source, float x, float y);
    void WatchShot(const Game& game, double now);

    bool silent = false;
    Finger left, right;
    bool nudgeHeld = false;
    mutable std::map<const Hand*, float> flipperLengths;  // units
    engine::Vector3 stillAnchor{0.0f};
    double stillSince = 0.0;
};
