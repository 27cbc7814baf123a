#pragma once
// What happened on the table during a run, for the app's --report: games, drained balls, hits per
// element, the fastest ball, escapes and the longest time the ball stood still. One record per
// process, cleared when a table scene starts (GameLoop); the elements and the play watch add to it.

#include <cstdint>
#include <map>
#include <string>

class PlayStats {
public:
    /// The process's record.
    static PlayStats& Get();
    /// Everything back to zero.
    void Clear() { *this = PlayStats(); }
    /// Counts one hit under key ("bumper:3", "sensor:HOLE", ...).
    void Hit(const std::string& key) { ++hits[key]; }

    int gamesStarted = 0;
    int gamesOver = 0;
    int ballsDrained = 0;
    int ballEscapes = 0;               ///< balls found outside the table and served again
    float maxBallSpeed = 0.0f;         ///< units/s
    double longestStillSeconds = 0.0;  ///< longest stand-still away from the plunger, cradles and parking
    std::map<std::string, std::int64_t> hits;
    bool ballInDrain = false;  ///< the ball is inside the drain sensor
};
