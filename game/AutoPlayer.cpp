#include "game/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/MeshData.h"
#include "engine/scene/MeshFilter.h"
#include "game/Game.h"
#include "table/Ball.h"
#include "table/Hand.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"

namespace {
constexpr float BALL_RADIUS = 0.135f;         // units
constexpr float STILL_SPEED = 0.2f;           // units/s: the ball waits on the plunger
constexpr float NUDGE_AFTER = 2.0f;           // s of standing still before a nudge
constexpr float PREDICT_STEP = 0.01f;         // s between predicted ball positions
constexpr float ZONE_HEIGHT = 0.3f;           // units above or below the flipper that still count
constexpr float ZONE_MARGIN_DEGREES = 12.0f;  // the zone reaches this far past each end of the swing
constexpr float LANE_WATCH_Z = 2.5f;          // world z above which a rising ball is read for its lane
constexpr float LANE_REACH = 0.6f;            // units across from a lane's lamp that still pick that lane
constexpr float LANE_TAP = 0.05f;             // s a lane-change tap is held
constexpr float FLIPPER_CLEAR = 0.3f;         // s in which the tapped side's flippers must not meet the ball
constexpr float SHORTEST_PULL = 0.3f;         // s; pull k lasts SHORTEST_PULL + k * PULL_STEP
constexpr float PULL_STEP = 0.05f;            // s (the last, 0.65 s, is a full pull)
constexpr float LAUNCH_WATCH = 4.0f;          // s after a launch in which an RPM lane counts for its pull
constexpr float EXPLORE = 0.25f;              // share of pulls chosen at random

// Length of a flipper from its pivot to its tip, units: the farthest vertex of its mesh.
float FlipperLength(const Hand& hand) {
    const auto* filter = hand.GetObject().GetComponentOptional<engine::MeshFilter>();
    float length = 0.5f;
    if (filter != nullptr && filter->Mesh() != nullptr) {
        for (const engine::Vector3& p : filter->Mesh()->positions) {
            length = std::max(length, std::hypot(p.x, p.z));
        }
    }
    return length;
}
}  // namespace

float AutoPlayer::Uniform(Game& game, float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(static_cast<double>(game.random()) / 4294967296.0);
}

void AutoPlayer::Press(Finger& finger, std::int64_t source, float x, float y) {
    finger.down = true;
    if (!silent) {
        engine::Input::PointerDown(source, x, y);
    }
}

void AutoPlayer::Release(Finger& finger, std::int64_t source) {
    finger.down = false;
    if (!silent) {
        engine::Input::PointerUp(source);
    }
}

// Follows the ball's flight over the tilted playfield (walls ignored) and tells whether it passes
// through the flipper's swing within lookAhead seconds.
bool AutoPlayer::BallComingTo(const Game& game, const Hand& hand, float lookAhead) const {
    const engine::Transform* axis = hand.GetObject().Parent() != nullptr
                                        ? &hand.GetObject().Parent()->GetTransform()
                                        : &hand.GetTransform();
    const engine::Vector3 gravity = engine::PhysicsWorld::Of(game.GetObject().GetScene()).Gravity();
    engine::Vector3 along = gravity;
    along.y = 0.0f;  // the playfield carries the ball: only the slope's pull moves it
    const engine::Vector3 p = game.ball->body->Position();
    const engine::Vector3 v = game.ball->body->Velocity();
    auto known = flipperLengths.find(&hand);
    if (known == flipperLengths.end()) {
        known = flipperLengths.emplace(&hand, FlipperLength(hand)).first;
    }
    const float length = known->second;
    const float swing = std::fabs(hand.tilt);
    for (float t = 0.0f; t <= lookAhead; t += PREDICT_STEP) {
        const engine::Vector3 q = axis->InverseTransformPoint(p + v * t + along * (0.5f * t * t));
        if (std::fabs(q.y) > ZONE_HEIGHT) {
            continue;
        }
        const float d = std::hypot(q.x, q.z);
        if (d < 0.15f || d > length + BALL_RADIUS) {
            continue;
        }
        // Turning about y by phi takes the rest direction +x to (cos phi, 0, -sin phi).
        float phi = std::atan2(-q.z, q.x) * 180.0f / std::numbers::pi_v<float>;
        if (hand.side == Hand::LEFT) {
            phi = -phi;  // a LEFT flipper rises towards negative angles
        }
        if (phi > -ZONE_MARGIN_DEGREES && phi < swing + ZONE_MARGIN_DEGREES) {
            return true;
        }
    }
    return false;
}

// Mostly the pull that has sent the ball through the RPM lanes best so far (untried pulls look good),
// sometimes one at random.
int AutoPlayer::ChoosePull(Game& game) {
    const int random = std::min(PULLS - 1, static_cast<int>(Uniform(game, 0.0f, static_cast<float>(PULLS))));
    if (Uniform(game, 0.0f, 1.0f) < EXPLORE) {
        return random;
    }
    int best = random;
    float bestRate = -1.0f;
    for (int k = 0; k < PULLS; ++k) {
        const float rate = static_cast<float>(pullLanes[k] + 1) / static_cast<float>(pullTries[k] + 2);
        if (rate > bestRate) {
            bestRate = rate;
            best = k;
        }
    }
    return best;
}

// A launch counts for its pull when the ball rolls into an RPM lane soon after.
void AutoPlayer::WatchLaunch(const Game& game, double now) {
    if (lastPull < 0) {
        return;
    }
    if (game.rpmSensorCollision) {
        ++pullLanes[static_cast<std::size_t>(lastPull)];
        lastPull = -1;
    } else if (now - lastPullAt > LAUNCH_WATCH) {
        lastPull = -1;
    }
}

void AutoPlayer::Plunger(Game& game, double now, float x, float y) {
    if (right.down) {
        if (now >= right.releaseAt) {
            Release(right, RIGHT_FINGER);
            right.readyAt = now + Uniform(game, 1.0f, 2.0f);
            lastPullAt = now;
        }
        return;
    }
    if (now >= right.readyAt && glm::length(game.ball->body->Velocity()) < STILL_SPEED) {
        const int pull = ChoosePull(game);
        Press(right, RIGHT_FINGER, x, y);
        right.releaseAt = now + SHORTEST_PULL + PULL_STEP * static_cast<float>(pull);
        ++pullTries[static_cast<std::size_t>(pull)];
        lastPull = pull;
    }
}

void AutoPlayer::Flippers(Game& game, double now, float width, float y) {
    struct Side {
        Finger& finger;
        std::int64_t source;
        float x;
        std::array<const Hand*, 3> hands;
    };
    Side sides[] = {
        {left, LEFT_FINGER, width * 0.25f, {game.leftHand, game.upperLeftHand, nullptr}},
        {right, RIGHT_FINGER, width * 0.75f, {game.rightHand, game.upperRightHand, game.rpmHand}},
    };
    for (Side& side : sides) {
        if (side.finger.down) {
            if (now >= side.finger.releaseAt) {
                Release(side.finger, side.source);
                side.finger.readyAt = now + Uniform(game, 0.05f, 0.2f);
            }
            continue;
        }
        if (now < side.finger.readyAt) {
            continue;
        }
        const float lookAhead = Uniform(game, 0.01f, 0.1f);
        const bool coming = std::any_of(side.hands.begin(), side.hands.end(), [&](const Hand* hand) {
            return hand != nullptr && BallComingTo(game, *hand, lookAhead);
        });
        if (coming) {
            Press(side.finger, side.source, side.x, y);
            side.finger.releaseAt = now + Uniform(game, 0.12f, 0.3f);
        }
    }
}

// A lit letter in the lane the ball is rising towards earns nothing: one tap shifts the row (left
// half: towards index 0, right half: towards the last), and the lane then holds an unlit letter.
void AutoPlayer::ChangeLanes(Game& game, double now, float width, float y) {
    if (game.rpmSensorCollision || game.driftSensorCollision || game.indicatorsFlipped) {
        return;
    }
    const engine::Vector3 p = game.ball->body->Position();
    if (game.ball->body->Velocity().z <= 0.0f || p.z < LANE_WATCH_Z) {
        return;
    }
    TableSwitchGroup* row = nullptr;
    int lane = -1;
    float nearest = LANE_REACH;
    for (TableSwitchGroup* group : {game.rpmLights, game.driftLights}) {
        for (int i = 0; i < static_cast<int>(group->switches.size()); ++i) {
            const float across = std::fabs(group->GetSwitchPosition(i).x - p.x);
            if (across < nearest) {
                nearest = across;
                row = group;
                lane = i;
            }
        }
    }
    if (row == nullptr || row->AllSwitchedOn() || !row->switches[static_cast<std::size_t>(lane)]->switched) {
        return;
    }
    const int n = static_cast<int>(row->switches.size());
    const bool leftGives = !row->switches[static_cast<std::size_t>((lane + 1) % n)]->switched;
    const bool rightGives = !row->switches[static_cast<std::size_t>((lane + n - 1) % n)]->switched;
    auto clear = [&](std::initializer_list<const Hand*> hands) {
        return std::none_of(hands.begin(), hands.end(),
                            [&](const Hand* hand) { return BallComingTo(game, *hand, FLIPPER_CLEAR); });
    };
    if (leftGives && !left.down && now >= left.readyAt && clear({game.leftHand, game.upperLeftHand})) {
        Press(left, LEFT_FINGER, width * 0.25f, y);
        left.releaseAt = now + LANE_TAP;
    } else if (rightGives && !right.down && now >= right.readyAt &&
               clear({game.rightHand, game.upperRightHand, game.rpmHand})) {
        Press(right, RIGHT_FINGER, width * 0.75f, y);
        right.releaseAt = now + LANE_TAP;
    }
}

void AutoPlayer::Nudge(Game& game, double now) {
    if (nudgeHeld) {
        if (!silent) {
            engine::Input::KeyUp(engine::Key::N);
        }
        nudgeHeld = false;
    }
    const engine::Vector3 p = game.ball->body->Position();
    if (!game.canMoveHands || glm::distance(p, stillAnchor) >= BALL_RADIUS) {
        stillAnchor = p;
        stillSince = now;
        return;
    }
    if (now - stillSince > NUDGE_AFTER + Uniform(game, 0.0f, 0.5f)) {
        if (!silent) {
            engine::Input::KeyDown(engine::Key::N);
        }
        nudgeHeld = true;
        stillSince = now;
    }
}

void AutoPlayer::Act(Game& game, double now, int screenWidth, int screenHeight) {
    const float width = static_cast<float>(screenWidth);
    const float y = static_cast<float>(screenHeight) * 0.1f;  // low, where thumbs rest and no widget is
    if (game.state != Game::STATE_PLAY) {
        if (left.down) {
            Release(left, LEFT_FINGER);
        }
        if (right.down) {
            Release(right, RIGHT_FINGER);
        }
        return;
    }
    WatchLaunch(game, now);
    if (!game.canMoveHands) {
        if (left.down) {
            Release(left, LEFT_FINGER);
        }
        Plunger(game, now, width * 0.75f, y);
    } else {
        ChangeLanes(game, now, width, y);
        Flippers(game, now, width, y);
    }
    Nudge(game, now);
}
