/*
 * After each physics step in play, updates the top speed, then checks for an escape, time in the
 * drain and standing still, in that order; serving the ball again ends the step's checks.
 * Stillness is measured from an anchor that jumps to the ball once it is a radius away. The
 * results go to the shared PlayStats record. The frame hook compares the game's state with the one
 * it saw last, so a start or an end counts once per change.
 */
#include "game/PlayWatch.h"

#include <algorithm>
#include <cstdio>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/Game.h"
#include "game/PlayStats.h"
#include "table/Ball.h"
#include "table/Hand.h"

namespace {
constexpr float BALL_RADIUS = 0.135f;      // scene units; stillness is motion under one radius
constexpr float SIDE_MARGIN = 0.2f;        // beyond the playfield's edge, units
constexpr float BELOW_MARGIN = 0.5f;       // under the playfield surface, units
constexpr float ABOVE_MARGIN = 3.0f;       // above the playfield, units (the glass is lower)
constexpr float CRADLE_REACH = 1.1f;       // ball centre to a held flipper's pivot, units
constexpr double STILL_REPORT_TIME = 5.0;  // s of standing still that are logged, once
}  // namespace

bool PlayWatch::OutsideTable(const Game& game, const engine::Vector3& position) {
    // The bounds are in the table's own space, so the position is converted first. With an upper x
    // bound of 3, a ball at 3.1 is still inside and one at 3.3 is outside.
    const engine::Vector3 local = game.table->GetTransform().InverseTransformPoint(position);
    const engine::Vector3 lo = game.tableBounds.center - game.tableBounds.extents;
    const engine::Vector3 hi = game.tableBounds.center + game.tableBounds.extents;
    return local.x < lo.x - SIDE_MARGIN || local.x > hi.x + SIDE_MARGIN || local.z < lo.z - SIDE_MARGIN ||
           local.z > hi.z + SIDE_MARGIN || local.y < lo.y - BELOW_MARGIN || local.y > hi.y + ABOVE_MARGIN;
}

bool PlayWatch::MayRest(const Game& game, const engine::Vector3& position) {
    // With the flippers off the position is not looked at: the ball may rest anywhere.
    if (!game.canMoveHands) {
        return true;
    }
    for (const Hand* hand :
         {game.leftHand, game.rightHand, game.upperLeftHand, game.upperRightHand, game.rpmHand}) {
        if (hand->touch && glm::distance(hand->GetTransform().Position(), position) < CRADLE_REACH) {
            return true;
        }
    }
    return false;
}

void PlayWatch::Serve(Game& game, const char* why) {
    const engine::Vector3 p = game.ball->body->Position();
    char line[160];
    std::snprintf(line, sizeof line, "%s at (%.2f, %.2f, %.2f), served again", why, p.x, p.y, p.z);
    engine::Log::Info(line);
    game.ResetBall();
    // The next stand-still is measured from the serving position. Zeroing the drain time gives the
    // ball a full wait again, even if the drain flag is still up at the next step.
    stillAnchor = game.ball->startPosition;
    stillSeconds = 0.0;
    drainSeconds = 0.0f;
}

void PlayWatch::AfterStep(Game& game) {
    if (game.state != Game::STATE_PLAY || game.ball == nullptr) {
        return;
    }
    PlayStats& stats = PlayStats::Get();
    const engine::Vector3 position = game.ball->body->Position();
    stats.maxBallSpeed = std::max(stats.maxBallSpeed, glm::length(game.ball->body->Velocity()));

    if (OutsideTable(game, position)) {
        ++stats.ballEscapes;
        Serve(game, "ball outside the table");
        return;
    }

    const float h = engine::Time::FixedDeltaTime();
    if (stats.ballInDrain) {
        drainSeconds += h;
        if (drainSeconds >= DRAIN_SERVE_TIME) {
            Serve(game, "ball drained");
            return;
        }
    } else {
        drainSeconds = 0.0f;
    }

    // Slow creeping adds up because the anchor stays put: at 0.05 units per step in one direction,
    // the third step reaches 0.15, past the radius of 0.135, and restarts the timer.
    if (MayRest(game, position) || glm::distance(position, stillAnchor) >= BALL_RADIUS) {
        stillAnchor = position;
        stillSeconds = 0.0;
        return;
    }
    const bool wasShort = stillSeconds < STILL_REPORT_TIME;
    stillSeconds += h;
    // True just on the step that crosses the limit, such as from 4.99 to 5.01 s, so one
    // stand-still is logged once.
    if (wasShort && stillSeconds >= STILL_REPORT_TIME) {
        char line[120];
        std::snprintf(line, sizeof line, "ball still for %.0f s at (%.2f, %.2f, %.2f)", STILL_REPORT_TIME,
                      position.x, position.y, position.z);
        engine::Log::Info(line);
    }
    stats.longestStillSeconds = std::max(stats.longestStillSeconds, stillSeconds);
}

void PlayWatch::AfterFrame(Game& game) {
    PlayStats& stats = PlayStats::Get();
    if (game.state != lastState) {
        // Entering play from another state, such as a cut scene, is the same game going on and is
        // not counted.
        if (game.state == Game::STATE_PLAY &&
            (lastState == Game::STATE_INSERT_COIN || lastState == Game::STATE_MAIN_MENU)) {
            ++stats.gamesStarted;
        }
        if (game.state == Game::STATE_GAME_OVER) {
            ++stats.gamesOver;
        }
        lastState = game.state;
    }
}
