#pragma once
// Watches the table in play for the run's record (PlayStats) and keeps the ball in the game: after
// every physics step it notes the ball's speed, serves a ball found outside the table again, times
// how long the ball stands still, and, while no end of a ball takes a drained ball away, serves a
// ball that sits in the drain again on the plunger. After every frame it counts games started and
// over. GameLoop owns one and calls it; it reads the controller and moves only the ball.

#include <cstdint>

#include "engine/math/Types.h"

class Game;

class PlayWatch {
public:
    /// Seconds a drained ball waits in the drain before it is served again in STATE_PLAY.
    static constexpr float DRAIN_SERVE_TIME = 1.0f;

    void AfterStep(Game& game);
    void AfterFrame(Game& game);

    /// Whether the ball at position (world) is outside the table's bounds.
    static bool OutsideTable(const Game& game, const engine::Vector3& position);
    /// Whether the ball stands where it may rest: on the plunger, in the parking spot (flippers off)
    /// or on a held flipper.
    static bool MayRest(const Game& game, const engine::Vector3& position);

private:
    void Serve(Game& game, const char* why);

    std::uint8_t lastState = 0xFF;
    engine::Vector3 stillAnchor{0.0f};
    double stillSeconds = 0.0;
    float drainSeconds = 0.0f;
};
